/*
 * Checks GridSortOrder, which returns a column's row indices in sorted order, and the kind it
 * picks for a column. Numbers, times and date-times compare by value. Any other cell, or an empty
 * one, makes the whole column text, compared by bytes with only a to z folded. Ties keep their
 * shown order in both directions. ZipGridModel::sortColumn follows the same rule, and setEntries
 * puts the rows back in archive order.
 */
#include "zip/GridSort.h"
#include "zip/ZipGridModel.h"

#include <QDateTime>
#include <QTest>

class TestGridSort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void order_data();
    void order();
    void sortingTwiceKeepsTheOrder();
    void dateCellsSortByTimeNotText();
    void modelSortKeepsTiesInTheirShownOrderAndRefillRestoresArchiveOrder();
};

// Each expected list gives source indices in sorted order, e.g. {"10","9","100"} ascending is 9,
// 10, 100, which is {1, 0, 2}.
void TestGridSort::order_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("9 before 10") << QStringList{"10", "9", "100"} << false << QList<int>{1, 0, 2};
    QTest::newRow("numbers descending")
        << QStringList{"10", "9", "100"} << true << QList<int>{2, 0, 1};
    QTest::newRow("decimals and negatives")
        << QStringList{"1.5", "-2", "0"} << false << QList<int>{1, 2, 0};
    QTest::newRow("b.txt before C.txt")
        << QStringList{"C.txt", "b.txt", "a.txt"} << false << QList<int>{2, 1, 0};
    // Only a to z are folded; other bytes compare as they are (UTF-8).
    QTest::newRow("text by bytes")
        << QStringList{"_x", "Zeta", "alpha", "Ärger"} << false << QList<int>{2, 1, 0, 3};
    // Once the column is text, the order is by bytes: "10" < "9" < "x", so {0, 1, 2}.
    QTest::newRow("one text cell makes the column text")
        << QStringList{"10", "9", "x"} << false << QList<int>{0, 1, 2};
    // Text order puts "" first, then "1" and "2", giving {1, 2, 0}.
    QTest::newRow("an empty cell makes the column text")
        << QStringList{"2", "", "1"} << false << QList<int>{1, 2, 0};
    QTest::newRow("stable ties ascending")
        << QStringList{"a", "B", "A", "b"} << false << QList<int>{0, 2, 1, 3};
    // Descending moves the B/b group first, but each group keeps its shown order: B(1), b(3), then
    // a(0), A(2). This is not the ascending list reversed.
    QTest::newRow("stable ties descending")
        << QStringList{"a", "B", "A", "b"} << true << QList<int>{1, 3, 0, 2};
    // 5, 5.0 and 05 are equal as numbers and keep indices 0, 1, 3; 3 comes last.
    QTest::newRow("equal numbers keep their order")
        << QStringList{"5", "5.0", "3", "05"} << true << QList<int>{0, 1, 3, 2};
    // Compared as times, 09:15 < 9:30 < 13:05. Compared as text, the order would be {2, 0, 1}.
    QTest::newRow("times") << QStringList{"13:05:00", "9:30:00", "09:15:00"} << false
                           << QList<int>{2, 1, 0};
    QTest::newRow("ISO date-times")
        << QStringList{"2024-01-02 08:00:00", "2023-12-31 23:59:59", "2024-01-02 07:59:59"} << false
        << QList<int>{1, 2, 0};
    QTest::newRow("none") << QStringList{} << false << QList<int>{};
}

void TestGridSort::order() {
    QFETCH(QStringList, cells);
    QFETCH(bool, descending);
    QFETCH(QList<int>, expected);
    QCOMPARE(GridSortOrder(cells, descending), expected);
}

// Folded and stable, the first sort gives A a b B c. Sorting that list again must not move
// anything, so the result is the identity.
void TestGridSort::sortingTwiceKeepsTheOrder() {
    const QStringList cells{"b", "A", "c", "a", "B"};
    const QList<int> once = GridSortOrder(cells, false);
    QStringList sorted;
    for (int i : once)
        sorted.append(cells[i]);
    QCOMPARE(GridSortOrder(sorted, false), (QList<int>{0, 1, 2, 3, 4}));
}

void TestGridSort::dateCellsSortByTimeNotText() {
    // As the grid writes them: chronological even where the text order differs.
    const QStringList cells{GridDateTimeText(QDateTime(QDate(2021, 12, 1), QTime(9, 0))),
                            GridDateTimeText(QDateTime(QDate(2009, 2, 28), QTime(23, 0))),
                            GridDateTimeText(QDateTime(QDate(2021, 2, 1), QTime(10, 30))),
                            GridDateTimeText(QDateTime(QDate(2021, 2, 1), QTime(8, 15)))};
    QCOMPARE(GridSortKindOf(cells), GridSortKind::DateTime);
    // By time, the order is 2009, then February 2021 at 8:15, then 10:30, then December 2021.
    QCOMPARE(GridSortOrder(cells, false), (QList<int>{1, 3, 2, 0}));
    QCOMPARE(GridSortOrder(cells, true), (QList<int>{0, 2, 3, 1}));
}

// Sizes tie in pairs, so the second sort shows whether ties keep the order left by the first sort.
void TestGridSort::modelSortKeepsTiesInTheirShownOrderAndRefillRestoresArchiveOrder() {
    ZipGridModel model;
    QList<ZipDirEntry> entries;
    const QList<QPair<QString, quint32>> rows = {
        {"b.txt", 10}, {"a.txt", 9}, {"c.txt", 10}, {"d.txt", 9}};
    for (const auto& [name, size] : rows) {
        ZipDirEntry entry;
        entry.FileName = name;
        entry.CompressedSize64 = size;
        entry.DateTime = 0; // not a date: the cell stays empty
        entries.append(entry);
    }
    model.setEntries(entries);
    QCOMPARE(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Date/Time"));
    QCOMPARE(model.cell(0, 3), QString());
    const QPersistentModelIndex current = model.index(0, 0); // b.txt
    // The persistent index follows b.txt through both sorts; b.txt ends in row 3.
    model.sortColumn(0, true);                               // d c b a
    model.sortColumn(1, false);                              // 9s first, each pair in shown order
    QStringList names;
    for (int row = 0; row < 4; ++row)
        names.append(model.cell(row, 0));
    QCOMPARE(names, (QStringList{"d.txt", "a.txt", "c.txt", "b.txt"}));
    QCOMPARE(current.row(), 3);
    // Refilling drops the sort: row 0 is b.txt again, and row 1 is a.txt with size 9.
    model.setEntries(entries);
    QCOMPARE(model.cell(0, 0), QString("b.txt"));
    QCOMPARE(model.cell(1, 1), QString("9"));
}

QTEST_GUILESS_MAIN(TestGridSort)
#include "tst_gridsort.moc"
