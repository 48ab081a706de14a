/*
 * Qt Test suite for TQuickFileList that mostly builds a throwaway folder tree with TestWorld,
 * points a fresh list at it through setDirectory, and then checks the captions, row order,
 * selection, signals or view settings that result. The helpers in the anonymous namespace set file
 * times, gather captions in row order, read a file by its byte path and click a header section.
 * Tests that click or type show the widget and wait for it to be exposed first, so that views have
 * real geometry. Others call listModel() directly to sort, read cells or control the listing. The
 * large-folder tests set the yield interval to 0 and wait on OnListed or isListing, because their
 * listing goes on after setDirectory returns.
 */
#include "browser/FileList.h"

#include "ScriptedPrompter.h"
#include "TestWorld.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// Lets TSortColumn travel through QVariant, so it can be a QTest data column in sortRules_data and
// be read back from QSignalSpy arguments with value<TSortColumn>().
Q_DECLARE_METATYPE(TSortColumn)

namespace {

// Sets both the access and the modification time to the same whole second, with nanoseconds zero,
// so date sorting and the date column see exact values; the QVERIFY only returns from this helper
// on failure, and the calling test carries on.
void setModified(const QString& path, qint64 secondsSinceEpoch) {
    const struct timespec times[2] = {{time_t(secondsSinceEpoch), 0},
                                      {time_t(secondsSinceEpoch), 0}};
    // A flags argument of 0 makes utimensat follow a symbolic link and stamp its target.
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

// Row order matters: comparing the result with an expected list checks filtering and sorting in
// one step.
QStringList captions(const TQuickFileList& list) {
    QStringList result;
    for (int i = 0; i < list.itemCount(); ++i)
        result.append(list.itemCaption(i));
    return result;
}

// Uses POSIX open on the byte path, so a name that is not valid in any text encoding is reached
// without passing through QString; it returns at most 64 bytes, which covers the short contents
// written by the tests.
QByteArray readRaw(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY);
    // A readable marker instead of an empty result makes a failed open show up clearly in the
    // QCOMPARE message.
    if (fd < 0) return "<cannot open>";
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    // A failed read, where n is -1, gives an empty array rather than a negative length.
    return QByteArray(buffer, n < 0 ? 0 : int(n));
}

// Clicks the middle of the section as it is placed in the viewport, so the click goes through the
// header's own mouse handling; section numbers match TSortColumn values, as header(3) being
// "Modified" shows.
void clickHeader(TQuickFileList& list, int section) {
    QHeaderView* header = list.reportView()->header();
    const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

} // namespace

// QTest runs each private slot as a test, in order of declaration; a slot ending in _data supplies
// the rows for the slot of the same name.
class TestFileList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults();
    void maskSelectsFiles_data();
    void maskSelectsFiles();
    void attributeFilter();
    void unreadableFolderSaysWhy();
    void displayNamesHandOutStoredNames();
    void sortRules_data();
    void sortRules();
    void headerClicksToggleDirection();
    void directoriesFirstInBothDirections();
    void hugeSparseFileSortsBySize();
    void columnsOfReport();
    void sameDirectoryIsNotReread();
    void badInputGivesQuietList();
    void nonUtf8NameIsReachable();
    void symlinkLoopsDoNotHang();
    void newListingSupersedesRunningOne();
    void largeListingSortedAwayFromTheWindow();
    void viewStylesShareSelection();
    void iconStylesShowWholeCaptions();
    void selectionQueries();
    void mouseAndKeySignals();
};

// Pins the values of a list that was just built and has no folder: mask "*.*", archive and
// read-only types, name sort ascending with a sign, report view, single and read-only selection,
// top icon arrangement with wrapping, and no items.
void TestFileList::defaults() {
    TQuickFileList list;
    QCOMPARE(list.Mask(), QString("*.*"));
    QCOMPARE(list.FileTypes(), TFileTypes(ftArchive | ftReadonly));
    QVERIFY(!list.DisplayDirectory());
    QVERIFY(!list.DisplayParentDir());
    QCOMPARE(list.SortColumn(), clName);
    QVERIFY(!list.SortReversed());
    QVERIFY(list.DrawSortSign());
    QCOMPARE(list.ViewStyle(), vsReport);
    QVERIFY(!list.MultiSelect());
    QVERIFY(list.ReadOnly());
    QVERIFY(!list.HideSelection());
    QVERIFY(list.ColumnClick());
    QVERIFY(list.ShowColumnHeaders());
    QCOMPARE(list.IconOptions().arrangement, TIconOptions::iaTop);
    QVERIFY(!list.IconOptions().autoArrange);
    QVERIFY(list.IconOptions().wrapText);
    QCOMPARE(list.directory(), QString());
    QCOMPARE(list.itemCount(), 0);
}

// The rows set out the mask rules as the list applies them: "*.*" needs a dot, so README is left
// out; ';' separates patterns; '?' stands for one character and case is ignored, so "*.?pg"
// matches Photo.JPG; a bare word "TXT" matches both names ending in .txt; an empty mask lists
// every file. Captions show README recased as "Readme".
void TestFileList::maskSelectsFiles_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("star dot star hides README")
        << "*.*" << QStringList{"a.txt", "a.txt.txt", "index.htm", "page.html", "Photo.JPG"};
    QTest::newRow("txt") << "*.txt" << QStringList{"a.txt"};
    QTest::newRow("html preset") << "*.htm; *.html" << QStringList{"index.htm", "page.html"};
    QTest::newRow("empty mask lists all")
        << "" << QStringList{"a.txt", "a.txt.txt", "index.htm", "page.html", "Photo.JPG", "Readme"};
    QTest::newRow("bare word") << "TXT" << QStringList{"a.txt", "a.txt.txt"};
    QTest::newRow("question mark") << "*.?pg" << QStringList{"Photo.JPG"};
    QTest::newRow("nothing matches") << "*.<>" << QStringList{};
}

// The folder sub.txt matches several masks but never appears, because DisplayDirectory is off by
// default.
void TestFileList::maskSelectsFiles() {
    QFETCH(QString, mask);
    QFETCH(QStringList, listed);
    TestWorld world;
    for (const char* name : {"a.txt", "a.txt.txt", "index.htm", "page.html", "Photo.JPG", "README"})
        world.file(QString("files/") + name, "x");
    world.dir("files/sub.txt");
    TQuickFileList list;
    list.setDirectory(world.path("files"));
    list.setMask(mask);
    QCOMPARE(captions(list), listed);
}

// After the folder is deleted, reread still emits OnListed (a count of 2 with the first listing),
// clears the old items and stores a message holding the folder path with its final '/' and the
// system's error text.
void TestFileList::unreadableFolderSaysWhy() {
    TestWorld world;
    world.file("d/a.txt", "x");
    TQuickFileList list;
    QSignalSpy listed(&list, &TQuickFileList::OnListed);
    list.setDirectory(world.path("d"));
    QVERIFY(list.readError().isEmpty());
    QVERIFY(QDir(world.path("d")).removeRecursively());
    list.reread();
    QCOMPARE(listed.count(), 2);
    QCOMPARE(
        list.readError(),
        QString("Cannot read the folder \"%1\". No such file or directory").arg(world.path("d/")));
    QVERIFY(captions(list).isEmpty());
}

// A file readable only by its owner counts as read-only, and a name starting with '.' counts as
// hidden; the extended attribute on system.txt, when it can be written, keeps that file out of
// every filter here that lacks ftAll.
void TestFileList::attributeFilter() {
    TestWorld world;
    world.file("d/plain.txt", "x");
    const QString locked = world.file("d/locked.txt", "x");
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner));
    world.file("d/.hidden.txt", "x");
    const QString system = world.file("d/system.txt", "x");
    // setxattr fails on file systems without user attributes; the expected lists then include
    // system.txt as an ordinary file.
    const bool haveXattr =
        ::setxattr(QFile::encodeName(system).constData(), "user.DOSATTRIB", "0x4", 3, 0) == 0;

    TQuickFileList list;
    list.setDirectory(world.path("d"));
    QStringList expected{"locked.txt", "plain.txt"};
    if (!haveXattr) expected.append("system.txt");
    QCOMPARE(captions(list), expected);

    // Adding ftAll brings back the hidden and attributed files next to the default ones.
    list.setFileTypes(ftArchive | ftReadonly | ftAll);
    QCOMPARE(captions(list), (QStringList{".hidden.txt", "locked.txt", "plain.txt", "system.txt"}));

    // Without ftReadonly, locked.txt drops out while the hidden file comes in.
    list.setFileTypes(ftArchive | ftHidden);
    expected = QStringList{".hidden.txt", "plain.txt"};
    if (!haveXattr) expected.append("system.txt");
    QCOMPARE(captions(list), expected);
}

// Three names that differ only in case live side by side; the all-capitals name gets the caption
// "Readme.txt", while itemName and itemPath keep the stored name, so opening by path reaches the
// right file.
void TestFileList::displayNamesHandOutStoredNames() {
    TestWorld world;
    world.file("d/README.TXT", "upper");
    world.file("d/readme.txt", "lower");
    world.file("d/ReadMe.TXT", "mixed");
    TQuickFileList list;
    list.setDirectory(world.path("d"));
    QCOMPARE(list.itemCount(), 3);
    QHash<QString, QString> contentByCaption;
    for (int i = 0; i < list.itemCount(); ++i) {
        QFile file(list.itemPath(i));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(list.itemPath(i)));
        // Caption and name are joined as the key, because captions alone do not show which stored
        // file a row came from.
        contentByCaption.insert(list.itemCaption(i) + "|" + list.itemName(i), file.readAll());
    }
    QCOMPARE(contentByCaption.value("Readme.txt|README.TXT"), QString("upper"));
    QCOMPARE(contentByCaption.value("readme.txt|readme.txt"), QString("lower"));
    QCOMPARE(contentByCaption.value("ReadMe.TXT|ReadMe.TXT"), QString("mixed"));
}

// The orders follow the table in sortRules: by size 1, 20, 40 and 300 bytes give zeta, _a, c, b;
// by date the offsets 4000, 3000, 2000 and 1000 seconds give c, b, _a, zeta, newest first.
void TestFileList::sortRules_data() {
    QTest::addColumn<TSortColumn>("column");
    QTest::addColumn<QStringList>("order");
    // Names compare upper-cased: "Z" (0x5A) comes before "_" (0x5F), unlike a lower-case order.
    QTest::newRow("name") << clName << QStringList{"b.txt", "c.dat", "zeta.txt", "_a.txt"};
    QTest::newRow("size") << clSize << QStringList{"zeta.txt", "_a.txt", "c.dat", "b.txt"};
    QTest::newRow("modified, newest first")
        << clDate << QStringList{"c.dat", "b.txt", "_a.txt", "zeta.txt"};
    // The type row has no fixed order, because the type names are checked by their relation only.
    QTest::newRow("type") << clType << QStringList{};
}

// Each column is sorted once, then a columnClick on that same column must give exactly the reverse
// order.
void TestFileList::sortRules() {
    QFETCH(TSortColumn, column);
    QFETCH(QStringList, order);
    TestWorld world;
    // Sizes and time offsets are all distinct, so every sort has a single correct answer.
    const struct {
        const char* name;
        int size;
        qint64 modified;
    } files[] = {
        {"_a.txt", 20, 2000}, {"b.txt", 300, 3000}, {"zeta.txt", 1, 1000}, {"c.dat", 40, 4000}};
    for (const auto& f : files) {
        const QString path = world.file(QString("d/") + f.name, QByteArray(f.size, 'x'));
        setModified(path, 1'600'000'000 + f.modified);
    }
    TQuickFileList list;
    list.setDirectory(world.path("d"));
    list.setSortColumn(column);
    // The types must not fall, and after the click they must not rise; first and last must differ,
    // or both checks would pass on a list of equal types.
    if (column == clType) {
        // Type names come from the MIME database: check the rule, not its words.
        const auto typeAt = [&](int i) { return list.listModel()->typeName(i); };
        for (int i = 1; i < list.itemCount(); ++i)
            QVERIFY2(QString::compare(typeAt(i - 1), typeAt(i)) <= 0, qPrintable(typeAt(i)));
        list.listModel()->columnClick(column);
        for (int i = 1; i < list.itemCount(); ++i)
            QVERIFY2(QString::compare(typeAt(i - 1), typeAt(i)) >= 0, qPrintable(typeAt(i)));
        QVERIFY(typeAt(0) != typeAt(list.itemCount() - 1));
        return;
    }
    QCOMPARE(captions(list), order);
    list.listModel()->columnClick(column);
    std::reverse(order.begin(), order.end());
    QCOMPARE(captions(list), order);
}

// Drives sorting through real header clicks: the active column's caption gets '+' or '-', the
// first click on Modified gives newest first with '+', and a second click reverses the order and
// shows '-'.
void TestFileList::headerClicksToggleDirection() {
    TestWorld world;
    const QString old = world.file("d/old.txt", "x");
    const QString recent = world.file("d/new.txt", "x");
    setModified(old, 1'000'000'000);
    setModified(recent, 1'700'000'000);
    TQuickFileList list;
    // The window has to be shown and exposed so the header sections have positions for
    // clickHeader.
    list.resize(600, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setDirectory(world.path("d"));
    QAbstractItemModel* model = list.reportView()->model();
    const auto header = [&](int s) { return model->headerData(s, Qt::Horizontal).toString(); };
    QCOMPARE(header(0), QString("Name+"));
    QCOMPARE(header(3), QString("Modified"));
    // The spy is made after the listing, so only the two clicks below are counted.
    QSignalSpy sorted(&list, &TQuickFileList::OnSort);

    clickHeader(list, clDate);
    QCOMPARE(captions(list), (QStringList{"new.txt", "old.txt"}));
    QCOMPARE(header(3), QString("Modified+"));
    QCOMPARE(header(0), QString("Name"));
    clickHeader(list, clDate);
    QCOMPARE(captions(list), (QStringList{"old.txt", "new.txt"}));
    QCOMPARE(header(3), QString("Modified-"));
    QCOMPARE(sorted.count(), 2);
    QCOMPARE(sorted.last().at(0).value<TSortColumn>(), clDate);

    // Another column keeps the reversed direction.
    clickHeader(list, clName);
    QCOMPARE(header(0), QString("Name-"));
    QCOMPARE(captions(list), (QStringList{"old.txt", "new.txt"}));

    // The direction survives a re-read.
    list.reread();
    QCOMPARE(captions(list), (QStringList{"old.txt", "new.txt"}));

    // With no sort sign the caption is plain, and with ColumnClick off a click on Size leaves the
    // sort column at Name.
    list.setDrawSortSign(false);
    QCOMPARE(header(0), QString("Name"));
    list.setColumnClick(false);
    clickHeader(list, clSize);
    QCOMPARE(list.SortColumn(), clName);
}

// The ".." entry stays first and folders stay ahead of files in both directions; only the names
// within each group swap when the order is reversed.
void TestFileList::directoriesFirstInBothDirections() {
    TestWorld world;
    world.file("d/a.txt", "x");
    world.file("d/z.txt", "x");
    world.dir("d/m-folder");
    world.dir("d/b-folder");
    TQuickFileList list;
    list.setDisplayDirectory(true);
    list.setDisplayParentDir(true);
    list.setMask("*");
    list.setDirectory(world.path("d"));
    QCOMPARE(captions(list), (QStringList{"..", "b-folder", "m-folder", "a.txt", "z.txt"}));
    list.listModel()->columnClick(clName);
    QCOMPARE(captions(list), (QStringList{"..", "m-folder", "b-folder", "z.txt", "a.txt"}));
    // Row 1 is a folder, and its size cell is empty.
    QCOMPARE(list.listModel()->data(list.listModel()->index(1, clSize), Qt::DisplayRole).toString(),
             QString());

    // Turning off the parent entry moves m-folder to row 0; turning off folders leaves only the
    // files, still in reversed order.
    list.setDisplayParentDir(false);
    QCOMPARE(list.itemCaption(0), QString("m-folder"));
    list.setDisplayDirectory(false);
    QCOMPARE(captions(list), (QStringList{"z.txt", "a.txt"}));
}

// Files of 5,000,000,000, 1,000,000,000 and 10 bytes must sort and show by their full 64-bit
// sizes.
void TestFileList::hugeSparseFileSortsBySize() {
    TestWorld world;
    const struct {
        const char* name;
        qint64 size;
    } files[] = {{"huge.bin", 5'000'000'000LL}, {"big.bin", 1'000'000'000LL}, {"small.bin", 10}};
    for (const auto& f : files) {
        const QString path = world.file(QString("d/") + f.name);
        // truncate stretches the empty file to the length asked for without writing data, so the
        // big sizes take almost no disk space.
        QVERIFY(::truncate(QFile::encodeName(path).constData(), off_t(f.size)) == 0);
    }
    TQuickFileList list;
    list.setDirectory(world.path("d"));
    list.setSortColumn(clSize);
    // Cut to 32 bits, 5,000,000,000 would be 705,032,704 and sort before big.bin.
    QCOMPARE(captions(list), (QStringList{"small.bin", "big.bin", "huge.bin"}));
    QCOMPARE(list.listModel()->item(2).size, 5'000'000'000LL);
    const QAbstractItemModel* model = list.listModel();
    QCOMPARE(model->data(model->index(2, clSize), Qt::DisplayRole).toString(),
             QString("5000000000"));
    // The size text is padded to ten characters: "10" gets eight leading spaces, while 5000000000
    // already fills all ten.
    QCOMPARE(model->data(model->index(0, clSize), Qt::DisplayRole).toString(),
             QString("        10"));
}

// Checks the report layout: default widths 150, 60, 130 and 100, the size header and cells aligned
// right, names aligned left, a type text that is not empty, and a date cell built from the
// locale's short date, two spaces, then a time.
void TestFileList::columnsOfReport() {
    TestWorld world;
    const QString file = world.file("d/notes.txt", "hello");
    setModified(file, 1'600'000'000);
    TQuickFileList list;
    list.setDirectory(world.path("d"));
    QHeaderView* header = list.reportView()->header();
    const int widths[] = {150, 60, 130, 100};
    for (int column = 0; column < 4; ++column)
        QCOMPARE(header->sectionSize(column), widths[column]);
    const QAbstractItemModel* model = list.listModel();
    QCOMPARE(model->columnCount(), 4);
    QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
             int(Qt::AlignRight));
    QCOMPARE(model->data(model->index(0, clSize), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
             int(Qt::AlignRight));
    QCOMPARE(model->data(model->index(0, clName), Qt::TextAlignmentRole).toInt() & Qt::AlignLeft,
             int(Qt::AlignLeft));
    QCOMPARE(model->data(model->index(0, clName), Qt::DisplayRole).toString(),
             QString("notes.txt"));
    QVERIFY(!model->data(model->index(0, clType), Qt::DisplayRole).toString().isEmpty());
    const QString modified = model->data(model->index(0, clDate), Qt::DisplayRole).toString();
    // 1,600,000,000 mod 60 is 40, so a time with seconds would hold ":40"; the check after this
    // rules that out.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(1'600'000'000).toLocalTime();
    const QString date = QLocale().toString(local.date(), QLocale::ShortFormat) + "  ";
    QVERIFY2(modified.startsWith(date), qPrintable(modified));
    QVERIFY2(!modified.mid(date.size()).isEmpty(), qPrintable(modified));
    QVERIFY2(!modified.mid(date.size()).contains(":40"), qPrintable(modified)); // no seconds
    // formatModified takes milliseconds, so 1,600,000,000,000 is the same moment as the file's
    // time in seconds.
    QCOMPARE(modified, FileListModel::formatModified(1'600'000'000'000LL));
}

void TestFileList::sameDirectoryIsNotReread() {
    TestWorld world;
    world.file("d/one.txt", "x");
    TQuickFileList list;
    list.setDirectory(world.path("d")); // without the final "/"
    QCOMPARE(list.directory(), world.path("d/"));
    world.file("d/two.txt", "x");
    list.setDirectory(world.path("d/"));
    QCOMPARE(list.itemCount(), 1);
    list.reread();
    QCOMPARE(list.itemCount(), 2);
    // The string "?" clears the directory and the items instead of listing some other folder.
    list.setDirectory("?"); // nothing selected in the tree: nothing listed, not the root
    QCOMPARE(list.directory(), QString());
    QCOMPARE(list.itemCount(), 0);
}

// A deleted folder, a folder that never existed, a plain file and a folder with no permissions
// each give an empty list, with no message shown.
void TestFileList::badInputGivesQuietList() {
    TestWorld world;
    // The prompter captures any message the list would show; the last check needs it to stay
    // empty.
    ScriptedPrompter prompter;
    TQuickFileList list;

    world.file("gone/a.txt", "x");
    list.setDirectory(world.path("gone"));
    QCOMPARE(list.itemCount(), 1);
    QVERIFY(QDir(world.path("gone")).removeRecursively());
    list.reread();
    QCOMPARE(list.itemCount(), 0);

    list.setDirectory(world.path("never-there"));
    QCOMPARE(list.itemCount(), 0);
    list.setDirectory(world.file("plain.txt", "x"));
    QCOMPARE(list.itemCount(), 0);

    const QString locked = world.dir("locked");
    world.file("locked/a.txt", "x");
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    list.setDirectory(locked);
    // Owner access is taken away completely, but the root user can still read the folder, so the
    // count is checked only for other users.
    if (::geteuid() != 0) QCOMPARE(list.itemCount(), 0); // root reads it regardless
    // Owner access is given back after the check.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(prompter.messages.isEmpty());
}

// The file name's bytes are not valid UTF-8; itemRawName keeps them exactly, the caption only has
// to keep its readable ends, and the raw path of the selection must open the very same file.
void TestFileList::nonUtf8NameIsReachable() {
    TestWorld world;
    const QByteArray raw = world.rawNameFile("d", "caf\xe9.txt", "latin-1 name");
    world.file("d/plain.txt", "plain");
    TQuickFileList list;
    list.setDirectory(world.path("d"));
    QCOMPARE(list.itemCount(), 2);
    int odd = -1;
    for (int i = 0; i < list.itemCount(); ++i)
        if (list.itemRawName(i) == "caf\xe9.txt") odd = i;
    QVERIFY(odd >= 0);
    QVERIFY(list.itemCaption(odd).startsWith("caf"));
    QVERIFY(list.itemCaption(odd).endsWith(".txt"));
    list.setItemSelected(odd, true);
    QCOMPARE(list.firstSelectedItem(), odd);
    QCOMPARE(list.firstSelectedRawPath(), raw);
    QCOMPARE(readRaw(list.firstSelectedRawPath()), QByteArray("latin-1 name"));
}

// Covers a link to itself, two links pointing at each other, a link to its own folder and a link
// to a file: listing must finish with no message, and links whose targets cannot be resolved still
// appear as entries.
void TestFileList::symlinkLoopsDoNotHang() {
    TestWorld world;
    ScriptedPrompter prompter;
    const QString dir = world.dir("d");
    world.file("d/real.txt", "x");
    QVERIFY(QFile::link(dir + "self.lnk", dir + "self.lnk"));
    QVERIFY(QFile::link(dir + "b.lnk", dir + "a.lnk"));
    QVERIFY(QFile::link(dir + "a.lnk", dir + "b.lnk"));
    QVERIFY(QFile::link(dir, dir + "up"));
    QVERIFY(QFile::link(dir + "real.txt", dir + "alias.txt"));
    TQuickFileList list;
    list.setMask("*");
    list.setDirectory(dir);
    QCOMPARE(captions(list), (QStringList{"a.lnk", "alias.txt", "b.lnk", "real.txt", "self.lnk"}));
    // Row 1 is alias.txt, and its size of 1 byte is that of real.txt.
    QCOMPARE(list.listModel()->item(1).size, 1); // the link shows its target's facts
    list.setDisplayDirectory(true);
    QVERIFY(captions(list).contains("up"));
    // Going through "up" three times resolves to the same folder, giving the five entries above
    // plus "up" itself: 6.
    list.setDirectory(dir + "up/up/up/");
    QCOMPARE(list.itemCount(), 6);
    QVERIFY(prompter.messages.isEmpty());
}

// A folder large enough to be sorted on a worker: the list comes in whole and in order, and
// a sort chosen while the worker runs is the order that shows.
void TestFileList::largeListingSortedAwayFromTheWindow() {
    // Files are made in reverse name order with sizes i % 7 (0 to 6 bytes), so creation order and
    // name order differ.
    TestWorld world;
    for (int i = 0; i < 6000; ++i)
        world.file(QString("big/f%1.txt").arg(5999 - i, 4, 10, QChar('0')), QByteArray(i % 7, 'x'));
    TQuickFileList list;
    list.listModel()->setYieldInterval(0); // read on the worker, kept as sorted runs
    QSignalSpy listed(&list, &TQuickFileList::OnListed);
    list.setDirectory(world.path("big"));
    // QTRY_COMPARE turns the event loop until the worker's result arrives.
    QTRY_COMPARE(listed.count(), 1);
    QCOMPARE(list.itemCount(), 6000);
    // Row n must hold the zero-padded name of n, so f0000.txt comes first.
    for (int row = 0; row < list.itemCount(); ++row)
        QCOMPARE(list.itemName(row), QString("f%1.txt").arg(row, 4, 10, QChar('0')));

    // reread starts a new listing on the worker, and the sort column is changed while it runs; the
    // result must arrive already sorted by size.
    list.reread();
    QVERIFY(list.listModel()->isListing());
    list.setSortColumn(clSize);
    QTRY_COMPARE(listed.count(), 2);
    QCOMPARE(list.SortColumn(), clSize);
    QCOMPARE(list.itemCount(), 6000);
    // With only seven distinct sizes there are many ties, so the check is for sizes that never
    // fall.
    for (int row = 1; row < list.itemCount(); ++row)
        QVERIFY(list.listModel()->item(row - 1).size <= list.listModel()->item(row).size);
}

// 3000 empty files make the first listing long; switching to a small folder must finish at once
// and cancel it, so events pumped later cannot bring back the big folder's rows or a second
// OnListed.
void TestFileList::newListingSupersedesRunningOne() {
    TestWorld world;
    for (int i = 0; i < 3000; ++i)
        world.file(QString("big/f%1.txt").arg(i), {});
    world.file("small/only.txt", "x");
    TQuickFileList list;
    list.listModel()->setYieldInterval(0);
    QSignalSpy continues(&list, &TQuickFileList::OnListingContinues);
    QSignalSpy listed(&list, &TQuickFileList::OnListed);
    list.setDirectory(world.path("big"));
    // The long listing goes on from the event loop; until it ends the list shows nothing.
    QCOMPARE(continues.count(), 1);
    QVERIFY(list.listModel()->isListing());
    QCOMPARE(list.itemCount(), 0);
    QCoreApplication::processEvents();
    QVERIFY(list.listModel()->isListing());
    // The small folder lists within setDirectory itself: listed is 1 straight away, and isListing
    // is false.
    list.setDirectory(world.path("small"));
    QCOMPARE(listed.count(), 1);
    QVERIFY(!list.listModel()->isListing());
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(list.directory(), world.path("small/"));
    QCOMPARE(captions(list), QStringList{"only.txt"});
    QCOMPARE(listed.count(), 1); // the superseded listing never completes

    list.setDirectory(world.path("big"));
    QTRY_VERIFY(!list.listModel()->isListing());
    QCOMPARE(list.itemCount(), 3000);
    // f1.txt comes before f10.txt because '.' (0x2E) sorts below '0' (0x30).
    QCOMPARE(list.itemName(0), QString("f0.txt"));
    QCOMPARE(list.itemName(1), QString("f1.txt"));
}

// The icon, small icon and list styles all use the one QListView, changing its mode, flow and icon
// size, while the report style uses the QTreeView; row 1 stays selected through every switch.
void TestFileList::viewStylesShareSelection() {
    TestWorld world;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        world.file(QString("d/") + name, "x");
    TQuickFileList list;
    list.setMultiSelect(true);
    list.resize(400, 300);
    list.show();
    list.setDirectory(world.path("d"));
    list.setItemSelected(1, true);

    const struct {
        TViewStyle style;
        QListView::ViewMode mode;
        QListView::Flow flow;
        int icon;
    } styles[] = {{vsIcon, QListView::IconMode, QListView::LeftToRight, 32},
                  {vsSmallIcon, QListView::ListMode, QListView::LeftToRight, 16},
                  {vsList, QListView::ListMode, QListView::TopToBottom, 16}};
    for (const auto& s : styles) {
        list.setViewStyle(s.style);
        QCOMPARE(list.currentView(), static_cast<QAbstractItemView*>(list.iconView()));
        QVERIFY(list.iconView()->isVisible());
        QVERIFY(!list.reportView()->isVisible());
        QCOMPARE(list.iconView()->viewMode(), s.mode);
        QCOMPARE(list.iconView()->flow(), s.flow);
        QCOMPARE(list.iconView()->iconSize(), QSize(s.icon, s.icon));
        QCOMPARE(list.selectedItems(), QList<int>{1});
    }
    // Left arrangement turns into top-to-bottom flow, autoArrange into Adjust resizing, and
    // wrapText false into no word wrap; the options take effect when vsIcon is set after them.
    TIconOptions left;
    left.arrangement = TIconOptions::iaLeft;
    left.autoArrange = true;
    left.wrapText = false;
    list.setIconOptions(left);
    list.setViewStyle(vsIcon);
    QCOMPARE(list.iconView()->flow(), QListView::TopToBottom);
    QCOMPARE(list.iconView()->resizeMode(), QListView::Adjust);
    QVERIFY(!list.iconView()->wordWrap());

    list.setViewStyle(vsReport);
    QVERIFY(list.reportView()->isVisible());
    QCOMPARE(list.selectedItems(), QList<int>{1});
    QCOMPARE(list.firstSelectedName(), QString("b.txt"));
}

// The list is filled before it is first shown; in each list style, and again after going back to
// small icons, every cell must be wider than the long name's text, so no caption is cut short.
void TestFileList::iconStylesShowWholeCaptions() {
    TestWorld world;
    const QString longName = "a-rather-long-file-name-for-one-column.txt";
    for (const QString& name : {QString("a.txt"), longName, QString("b.txt")})
        world.file("d/" + name, "x");
    TQuickFileList list;
    list.setViewStyle(vsSmallIcon);
    list.setDirectory(world.path("d")); // listed before it is ever shown
    list.resize(600, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    for (const TViewStyle style : {vsSmallIcon, vsList, vsSmallIcon}) {
        list.setViewStyle(style);
        // Processing events lets the view lay out its items before their rectangles are measured.
        QCoreApplication::processEvents();
        QListView* view = list.iconView();
        const int needed = view->fontMetrics().horizontalAdvance(longName);
        for (int row = 0; row < list.itemCount(); ++row)
            QVERIFY2(view->visualRect(list.listModel()->index(row, 0)).width() > needed,
                     qPrintable(list.itemCaption(row)));
    }
}

// Single selection replaces the selected row, multiple selection adds to it, and firstSelectedName
// follows row order; a rename updates the name, the recased caption and the path, and reread drops
// the selection.
void TestFileList::selectionQueries() {
    TestWorld world;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        world.file(QString("d/") + name, "x");
    TQuickFileList list;
    list.setDirectory(world.path("d"));
    QCOMPARE(list.firstSelectedName(), QString());
    QCOMPARE(list.firstSelectedItem(), -1);

    list.setItemSelected(2, true);
    list.setItemSelected(1, true); // single selection: replaces
    QCOMPARE(list.selectedItems(), QList<int>{1});

    list.setMultiSelect(true);
    list.setItemSelected(3, true);
    list.setItemSelected(0, true);
    QVERIFY(list.isItemSelected(0) && list.isItemSelected(1) && list.isItemSelected(3));
    QVERIFY(!list.isItemSelected(2));
    QCOMPARE(list.firstSelectedName(), QString("a.txt")); // list order, not selection order

    list.replaceFirstSelectedName("NEW.TXT");
    QCOMPARE(list.itemName(0), QString("NEW.TXT"));
    QCOMPARE(list.itemCaption(0), QString("New.txt"));
    QCOMPARE(list.itemPath(0), world.path("d/NEW.TXT"));

    list.reread(); // the selection does not survive a rebuild
    QCOMPARE(list.selectedItems(), QList<int>{});
}

// OnClick is emitted after the selection has changed, as the lambda's record shows; empty space
// clears the selection, a right click emits no OnClick, and Up emits OnKeyUp with its key code and
// selects a.txt.
void TestFileList::mouseAndKeySignals() {
    TestWorld world;
    for (const char* name : {"a.txt", "b.txt"})
        world.file(QString("d/") + name, "x");
    TQuickFileList list;
    list.setMultiSelect(true);
    list.resize(400, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setDirectory(world.path("d"));
    QSignalSpy clicks(&list, &TQuickFileList::OnClick);
    QSignalSpy doubles(&list, &TQuickFileList::OnDblClick);
    QSignalSpy keys(&list, &TQuickFileList::OnKeyUp);
    QSignalSpy changes(&list, &TQuickFileList::OnChange);

    QTreeView* view = list.reportView();
    QStringList selectedAtClick;
    // The slot reads the selection at the moment OnClick is emitted, which shows what handlers
    // see.
    connect(&list, &TQuickFileList::OnClick, this,
            [&] { selectedAtClick.append(list.firstSelectedName()); });
    // The centre of row 1 in the name column, used for the single, double and right clicks.
    const QPoint second = view->visualRect(list.listModel()->index(1, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(selectedAtClick, QStringList{"b.txt"});
    QVERIFY(changes.count() >= 1);

    // A point 5 pixels from the bottom-left corner lies below the two rows in the 300-pixel-high
    // window.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(5, view->viewport()->height() - 5));
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(selectedAtClick.last(), QString()); // empty space clears the selection

    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(doubles.count(), 1);

    const int leftClicks = int(clicks.count());
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, second);
    QCOMPARE(clicks.count(), leftClicks);

    view->setFocus();
    view->setCurrentIndex(list.listModel()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(keys.count(), 1);
    QCOMPARE(keys.last().at(0).toInt(), int(Qt::Key_Up));
    QCOMPARE(list.firstSelectedName(), QString("a.txt"));
}

QTEST_MAIN(TestFileList)
#include "tst_filelist.moc"
