/*
 * Table-driven checks of the helpers behind the file operations: extension completion on rename,
 * shortening of long folder paths for display, size and date text for the properties dialog,
 * file-name refusal and the listing of floppy devices from a block-device folder. Each _data
 * function supplies named rows, and its paired function fetches one row and compares a single
 * call.
 */
#include "fileops/FileOpsRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFileOpsRules : public QObject {
    Q_OBJECT
private slots:
    void renameTarget_data();
    void renameTarget();
    void folderPath_data();
    void folderPath();
    void size_data();
    void size();
    void sizeFollowsLocale();
    void unknownDate();
    void nameRefusal_data();
    void nameRefusal();
    void floppies();
};

// If the new name has no extension, the old one is appended in upper case and cut, so "page.html"
// gives ".HTM". A typed extension is kept. A name without an old extension, or an empty new name,
// stays as typed.
void TestFileOpsRules::renameTarget_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("result");
    QTest::newRow("doc") << "report.doc"
                         << "report2"
                         << "report2.DOC";
    QTest::newRow("txt") << "notes.txt"
                         << "memo"
                         << "memo.TXT";
    QTest::newRow("key cut to four") << "page.html"
                                     << "index"
                                     << "index.HTM";
    QTest::newRow("new extension kept") << "notes.txt"
                                        << "memo.md"
                                        << "memo.md";
    QTest::newRow("old without extension") << "Makefile"
                                           << "Rules"
                                           << "Rules";
    QTest::newRow("empty stays empty") << "notes.txt"
                                       << ""
                                       << "";
}

void TestFileOpsRules::renameTarget() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, result);
    QCOMPARE(CompleteRenameTarget(from, to), result);
}

// Paths of up to 35 characters are shown unchanged. Longer ones have their second part replaced by
// "..." and further leading parts dropped until the path fits. For example, the 45-character
// project path becomes "/.../korvane/src/fileops/tests" at 30 characters, while keeping "projects"
// would need 39. A single part stays long, and the "..." with the last part is the shortest form.
void TestFileOpsRules::folderPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short") << "/home/a"
                           << "/home/a";
    QTest::newRow("exactly 35") << "/home/abcdefghij/klmnopqrst/uvwxyz1"
                                << "/home/abcdefghij/klmnopqrst/uvwxyz1";
    QTest::newRow("second part replaced") << "/home/abcdefghij/klmnopqrst/uvwxyz12"
                                          << "/.../abcdefghij/klmnopqrst/uvwxyz12";
    QTest::newRow("third parts dropped") << "/home/user/projects/korvane/src/fileops/tests"
                                         << "/.../korvane/src/fileops/tests";
    QTest::newRow("two parts stay long") << "/a-single-folder-name-that-is-very-long"
                                         << "/a-single-folder-name-that-is-very-long";
    QTest::newRow("three parts least") << "/home/a-last-folder-name-that-is-far-too-long"
                                       << "/.../a-last-folder-name-that-is-far-too-long";
}

void TestFileOpsRules::folderPath() {
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(ShortenFolderPath(path), shown);
}

// Below 1024 the plain count is shown. Below 1048576 the size is shown in KB with two decimals, so
// 1048575 reads "1,024.00 KB". Larger sizes use MB: 3000000 / 1048576 = 2.86. The parentheses
// always hold the exact count with group separators.
void TestFileOpsRules::size_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0 bytes (0 bytes)";
    QTest::newRow("800") << qint64(800) << "800 bytes (800 bytes)";
    QTest::newRow("1023") << qint64(1023) << "1023 bytes (1,023 bytes)";
    QTest::newRow("1024") << qint64(1024) << "1.00 KB (1,024 bytes)";
    QTest::newRow("1536") << qint64(1536) << "1.50 KB (1,536 bytes)";
    QTest::newRow("below a MB") << qint64(1048575) << "1,024.00 KB (1,048,575 bytes)";
    QTest::newRow("a MB") << qint64(1048576) << "1.00 MB (1,048,576 bytes)";
    QTest::newRow("3,000,000") << qint64(3000000) << "2.86 MB (3,000,000 bytes)";
}

void TestFileOpsRules::size() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(FormatPropertiesSize(bytes, QLocale(QLocale::English, QLocale::UnitedStates)), text);
}

// German swaps the decimal and group separators, while "KB" and "bytes" stay as they are.
void TestFileOpsRules::sizeFollowsLocale() {
    QCOMPARE(FormatPropertiesSize(1536, QLocale(QLocale::German, QLocale::Germany)),
             QString("1,50 KB (1.536 bytes)"));
}

// An invalid QDateTime gives "(unknown)".
void TestFileOpsRules::unknownDate() {
    QCOMPARE(FormatPropertiesDate(QDateTime()), QString("(unknown)"));
}

// A slash, a NUL character or ".." is refused; a leading dot is allowed.
void TestFileOpsRules::nameRefusal_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain") << "memo.txt" << false;
    QTest::newRow("slash") << "a/b" << true;
    QTest::newRow("nul") << QString("a") + QChar(0) + "b" << true;
    QTest::newRow("dot dot") << ".." << true;
    QTest::newRow("leading dot") << ".hidden" << false;
}

void TestFileOpsRules::nameRefusal() {
    QFETCH(QString, name);
    QFETCH(bool, refused);
    // NameRefusal returns empty text for an accepted name and a reason otherwise.
    QCOMPARE(!NameRefusal(name).isEmpty(), refused);
}

// Only fd entries count, sorted and mapped to /dev paths; sda and loop0 are ignored, and the list
// is empty once the fd entries are gone.
void TestFileOpsRules::floppies() {
    QTemporaryDir block;
    for (const char* name : {"sda", "fd1", "loop0", "fd0"})
        QDir(block.path()).mkdir(name);
    QCOMPARE(FloppyDevices(block.path()), QStringList({"/dev/fd0", "/dev/fd1"}));
    QDir(block.path()).rmdir("fd0");
    QDir(block.path()).rmdir("fd1");
    QVERIFY(FloppyDevices(block.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestFileOpsRules)
#include "tst_fileopsrules.moc"
