/*
 * Checks the table of viewer pages. It covers how a file name becomes a ViewerSheet through
 * ExtensionKey and SheetForKey, the fixed order and captions of the rows, and that no key or menu
 * name is claimed by two rows. It also checks the menu bar's own order and that each row's mask
 * button names a FileMaskChoice whose status matches the row.
 */
#include "base/ExtensionKey.h"
#include "browser/MaskTable.h"
#include "core/PageRows.h"

#include <QSet>
#include <QTest>

// Needed so QTest::addColumn and QFETCH can hold ViewerSheet values.
Q_DECLARE_METATYPE(ViewerSheet)

class TestPageRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sheetForName_data();
    void sheetForName();
    void everySheetHasOneRow();
    void keysAndMenusBelongToOneRow();
    void menuBarOrder();
    void sheetMasksAreMaskButtons();
};

// Matching ignores case, as in "JPE" and "Tga", and only the last extension counts, so "zip.bak"
// and "page.htm.txt" fall to TextEdit. A name with no extension or a bare trailing dot also gets
// TextEdit, tiff stays text, exe and dll go to IconView, and "zipx" still expects Zip.
void TestPageRows::sheetForName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<ViewerSheet>("sheet");
    QTest::newRow("jpeg") << "photo.jpeg" << ViewerSheet::ImageView;
    QTest::newRow("JPE") << "photo.JPE" << ViewerSheet::ImageView;
    QTest::newRow("gif") << "anim.gif" << ViewerSheet::ImageView;
    QTest::newRow("tga") << "shot.Tga" << ViewerSheet::ImageView;
    QTest::newRow("emf") << "chart.emf" << ViewerSheet::ImageView;
    QTest::newRow("html") << "page.html" << ViewerSheet::Html;
    QTest::newRow("HTM") << "page.HTM" << ViewerSheet::Html;
    QTest::newRow("tiff is text") << "scan.tiff" << ViewerSheet::TextEdit;
    QTest::newRow("no extension") << "Makefile" << ViewerSheet::TextEdit;
    QTest::newRow("zip.bak") << "archive.zip.bak" << ViewerSheet::TextEdit;
    QTest::newRow("zip") << "archive.ZIP" << ViewerSheet::Zip;
    QTest::newRow("zipx cut to .ZIP") << "archive.zipx" << ViewerSheet::Zip;
    QTest::newRow("CUR") << "cursor.CUR" << ViewerSheet::IconView;
    QTest::newRow("icl") << "library.icl" << ViewerSheet::IconView;
    QTest::newRow("NIL") << "x.NIL" << ViewerSheet::IconView;
    QTest::newRow("exe goes to icons") << "setup.exe" << ViewerSheet::IconView;
    QTest::newRow("dll") << "lib.dll" << ViewerSheet::IconView;
    QTest::newRow("bare dot") << "odd." << ViewerSheet::TextEdit;
    QTest::newRow("htm inside name") << "page.htm.txt" << ViewerSheet::TextEdit;
    // The characters before the dot must not change the result; only the extension decides.
    QTest::newRow("bytes that are not UTF-8 before the dot")
        << QString::fromUtf8("caf\xef\xbf\xbd.jpg") << ViewerSheet::ImageView;
}

void TestPageRows::sheetForName() {
    QFETCH(QString, name);
    QFETCH(ViewerSheet, sheet);
    // The name is first reduced to its key, then the key picks the sheet, which is the same path
    // the viewer takes.
    QCOMPARE(SheetForKey(ExtensionKey(name)), sheet);
}

void TestPageRows::everySheetHasOneRow() {
    QList<ViewerSheet> sheets;
    for (const PageRow& row : PageRows())
        sheets << row.sheet;
    // Eight rows in this exact order; adding or reordering a row must update this list.
    QCOMPARE(sheets,
             (QList<ViewerSheet>{ViewerSheet::TextEdit, ViewerSheet::Html, ViewerSheet::ImageView,
                                 ViewerSheet::Thumbs, ViewerSheet::IconView, ViewerSheet::Zip,
                                 ViewerSheet::HexEdit, ViewerSheet::ClipView}));
    QStringList captions;
    for (const PageRow& row : PageRows())
        captions << row.caption;
    // Captions match the sheet names one for one and in the same order.
    QCOMPARE(captions, (QStringList{"TextEdit", "Html", "ImageView", "Thumbs", "IconView", "Zip",
                                    "HexEdit", "ClipView"}));
}

void TestPageRows::keysAndMenusBelongToOneRow() {
    QSet<QString> keys, menus;
    for (const PageRow& row : PageRows()) {
        for (const QString& key : row.keys) {
            // A key in two rows would make the lookup ambiguous, so each key may appear only once
            // across all rows.
            QVERIFY2(!keys.contains(key), qPrintable(key));
            keys << key;
            // Ties the lookup to the table, so every listed key maps back to the row that lists
            // it.
            QCOMPARE(SheetForKey(key), row.sheet);
        }
        for (const PageMenuRow& menu : row.menus) {
            QVERIFY2(!menus.contains(menu.name), menu.name);
            menus << menu.name;
        }
    }
    // An empty key falls back to TextEdit, the same sheet used for unknown extensions.
    QCOMPARE(SheetForKey({}), ViewerSheet::TextEdit);
}

void TestPageRows::menuBarOrder() {
    QStringList names, captions;
    // Menus come as menu and sheet pairs; only the menu is checked, and its order differs from the
    // row order.
    for (const auto& [menu, sheet] : PageMenusInBarOrder()) {
        names << menu.name;
        captions << menu.caption;
    }
    QCOMPARE(names,
             (QStringList{"TextMenu", "HexFileMenu", "HSFileMenu", "EditTextMenu", "EditPicMenu",
                          "HSEditMenu", "HexEditMenu", "Zip1", "TextFormatMenu"}));
    // Captions are compared as written, ampersand mnemonics included, so "&File" and "File" are
    // different entries.
    QCOMPARE(captions, (QStringList{"&File", "File", "&File", "&Edit", "&Edit", "&Edit", "Edit",
                                    "Zip", "Format"}));
}

void TestPageRows::sheetMasksAreMaskButtons() {
    QStringList masked;
    for (const PageRow& row : PageRows()) {
        // Rows with no mask button take no part in the check.
        if (!row.maskButton) continue;
        masked << row.caption;
        const auto choice = FileMaskChoice(row.maskButton);
        // Every mask button a row names must be known to FileMaskChoice.
        QVERIFY2(choice, row.maskButton);
        // The status text is "File mask = " followed by the row's maskStatus read as Latin-1.
        QCOMPARE(choice->status, "File mask = " + QString::fromLatin1(row.maskStatus));
    }
    // Exactly these three rows carry a mask button.
    QCOMPARE(masked, (QStringList{"ImageView", "Thumbs", "IconView"}));
}

QTEST_GUILESS_MAIN(TestPageRows)
#include "tst_pagerows.moc"
