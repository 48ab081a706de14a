/*
 * Qt test cases that drive THexDocument through loading, saving, its read-only state and its
 * display properties, each inside a fresh TestWorld that supplies throwaway folders. A document
 * keeps a private working copy. Loading copies the named file into it, edits change only that
 * copy, and SaveToFile writes it back to the named file, optionally keeping the old contents as a
 * ".bak". Results are checked through the document's getters, through readFile on disk and through
 * QSignalSpy on OnStateChanged, which edits deliver through the event loop. Tests that need holes,
 * root or unwritable paths skip themselves where the platform cannot provide them.
 */
#include "hex/HexDocument.h"

#include "base/KorError.h"

#include "HexFixtures.h"
#include "SmallVolume.h"
#include "SparseFile.h"
#include "TestWorld.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

namespace {
// Returns the permission bits of path, such as 0600 for owner read and write, or -1 when stat
// fails, so a missing file never matches an expected mode.
int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
} // namespace

// Loading, saving, the working copy and the document's properties.
class TestHexDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initialState();
    void workingCopyIsPrivateAndRemoved();
    void workingCopyOfSparseFileStaysSparse();
    void abandonedWorkingCopiesAreRemoved();
    void loadsAFile();
    void loadFailures_data();
    void loadFailures();
    void refusesTwoGigabytes();
    void unwritableFileLoadsReadOnly();
    void editsNeverTouchTheOriginal();
    void saveBackup_data();
    void saveBackup();
    void backupsNeverTakeAnotherFile();
    void saveReplacesOnlyWhenComplete();
    void unwritableFolderSavesInPlace();
    void saveKeepsPermissions();
    void saveUnnamedFails();
    void markReadOnly();
    void bufferFromFile();
    void bytesPerLineArgument();
    void readWindowFollowsRows();
    void cellTexts();
    void stateChangedIsDeferred();
};

// A fresh document is empty yet still has one row, and 51 columns at 16 bytes per line. That is 3
// × 16 + 3: an address, a spacer, two nibble cells per byte, a second spacer and one text cell per
// byte.
void TestHexDocument::initialState() {
    TestWorld world;
    THexDocument doc;
    QCOMPARE(doc.DataSize(), 0);
    QVERIFY(!doc.Modified());
    // With no file loaded the document counts as read-only; loadFailures expects the same state
    // after a failed load.
    QVERIFY(doc.ReadOnlyFile());
    QVERIFY(!doc.CanUndo());
    QCOMPARE(doc.UndoDescription(), QString("No Undo"));
    // -1 in all three selection fields means no selection, which SelCount reports as 0.
    QCOMPARE(doc.SelAnchor(), -1);
    QCOMPARE(doc.SelStart(), -1);
    QCOMPARE(doc.SelEnd(), -1);
    QCOMPARE(doc.SelCount(), 0);
    QCOMPARE(doc.CaretPosition(), 0);
    QVERIFY(doc.CreateBackup());
    QCOMPARE(doc.BackupExtension(), QString(".bak"));
    QCOMPARE(doc.BytesPerLine(), 16);
    QVERIFY(!doc.OEMTranslate());
    QVERIFY(doc.FileName().isEmpty());
    QCOMPARE(doc.rowCount(), 1);
    QCOMPARE(doc.columnCount(), 51);
    for (int digit = 0; digit < 10; ++digit)
        QCOMPARE(doc.bookmark(digit), -1);
}

// Each document creates its own working copy at construction, before any load, and deletes it when
// destroyed.
void TestHexDocument::workingCopyIsPrivateAndRemoved() {
    TestWorld world;
    QString first, second;
    {
        THexDocument a;
        THexDocument b;
        first = a.WorkingCopyName();
        second = b.WorkingCopyName();
        QVERIFY(first != second);
        // Names are eight uppercase hex digits plus .HEXW, kept in the world's temporary folder
        // and readable only by the owner (0600).
        const QRegularExpression pattern("^[0-9A-F]{8}\\.HEXW$");
        for (const QString& name : {first, second}) {
            QCOMPARE(QFileInfo(name).absolutePath() + '/', world.paths.temp);
            QVERIFY2(pattern.match(QFileInfo(name).fileName()).hasMatch(), qPrintable(name));
            QVERIFY(QFileInfo::exists(name));
            QCOMPARE(modeOf(name), 0600);
        }
        a.setFileName(world.file("x.bin", "abc"));
        QVERIFY(a.LoadFromFile());
        // Loading copies the file's bytes into that same document's working copy.
        QCOMPARE(readFile(first), QByteArray("abc"));
    }
    // Both copies are gone once the inner block ends and the two documents are destroyed.
    QVERIFY(!QFileInfo::exists(first));
    QVERIFY(!QFileInfo::exists(second));
}

void TestHexDocument::workingCopyOfSparseFileStaysSparse() {
    TestWorld world;
    const QString path = world.path("disk.img");
    // A negative block count means the file system filled in the holes; otherwise copyFault checks
    // the working copy against that count and returns an empty string when it finds nothing wrong.
    const qint64 blocks = SparseFile::make(path);
    if (blocks < 0) QSKIP("the file system here keeps no holes");
    THexDocument doc;
    doc.setFileName(path);
    QVERIFY(doc.LoadFromFile());
    QCOMPARE(doc.DataSize(), SparseFile::kSize);
    const QString fault = SparseFile::copyFault(doc.WorkingCopyName(), blocks);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestHexDocument::abandonedWorkingCopiesAreRemoved() {
    TestWorld world;
    THexDocument running; // holds its copy's lock, as another instance would
    const QString left = world.file("cache/Kor2Temp/0000ABCD.HEXW", "x");
    const QString fresh = world.paths.temp + "0000ABCE.HEXW";
    QFile::copy(left, fresh);
    // Copies of a moment ago may still be taking their lock; only older ones are judged.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-60);
    for (const QString& name : {left, running.WorkingCopyName()}) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadWrite) &&
                file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Only left is both older than a minute and unlocked. fresh was copied before left was aged,
    // so it is still recent, and the running document's copy is old but locked, so the count is 1.
    QCOMPARE(THexWorkingCopy::RemoveAbandoned(world.paths.temp), 1);
    QVERIFY(!QFileInfo::exists(left));
    QVERIFY(QFileInfo::exists(fresh));
    QVERIFY(QFileInfo::exists(running.WorkingCopyName()));
}

void TestHexDocument::loadsAFile() {
    TestWorld world;
    THexDocument doc;
    const QByteArray bytes = countingBytes(300);
    doc.setFileName(world.file("data.bin", bytes));
    QVERIFY(doc.LoadFromFile());
    QCOMPARE(doc.DataSize(), 300);
    QCOMPARE(contents(doc), bytes);
    QVERIFY(!doc.Modified());
    QVERIFY(!doc.ReadOnlyFile());
    QVERIFY(!doc.CanUndo());
    // After loading, the caret sits on cell {2, 0}, the high nibble of byte 0. 300 bytes at 16 per
    // line need 19 rows: 18 full rows and one of 12 bytes.
    QCOMPARE(doc.caret(), (hexgrid::Cell{2, 0}));
    QCOMPARE(doc.rowCount(), 19);
    QCOMPARE(doc.FileName(), world.path("data.bin"));
}

// Each row names a path that cannot be loaded: an absent file, a folder, a named pipe, or an empty
// name.
void TestHexDocument::loadFailures_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("missing") << "missing";
    QTest::newRow("directory") << "directory";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("no name") << "none";
}

void TestHexDocument::loadFailures() {
    QFETCH(QString, what);
    TestWorld world;
    THexDocument doc;
    // A first successful load gives the test state to lose: 5 bytes, a name and a writable file.
    doc.setFileName(world.file("before.bin", "12345"));
    QVERIFY(doc.LoadFromFile());
    QString name;
    if (what == "missing") name = world.path("nothing.bin");
    if (what == "directory") name = world.dir("folder");
    if (what == "fifo") {
        name = world.path("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    }
    doc.setFileName(name);
    // A failed load does not keep the previous file; the document ends up empty, unnamed,
    // unmodified and read-only.
    QVERIFY(!doc.LoadFromFile());
    QCOMPARE(doc.DataSize(), 0);
    QVERIFY(doc.FileName().isEmpty());
    QVERIFY(!doc.Modified());
    QVERIFY(!doc.CanUndo());
    QVERIFY(doc.ReadOnlyFile());
}

// 2 GiB is 1 << 31 = 2147483648 bytes. The refusal comes as a thrown KorError rather than a false
// return.
void TestHexDocument::refusesTwoGigabytes() {
    TestWorld world;
    const QString big = world.path("big.bin");
    {
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(1) << 31)); // sparse: costs no disk
    }
    THexDocument doc;
    doc.setFileName(big);
    try {
        doc.LoadFromFile();
        QFAIL("a 2 GiB file was accepted");
    } catch (const KorError& error) {
        // The message puts CR LF between the sentence and the path.
        QCOMPARE(error.text(), "Cannot edit files of 2 GB or more\r\n" + big);
    }
    QCOMPARE(doc.DataSize(), 0);
    // Nothing was copied: the working copy stays empty and the original keeps its size.
    QCOMPARE(QFileInfo(doc.WorkingCopyName()).size(), 0);
    QCOMPARE(QFileInfo(big).size(), qint64(1) << 31);
}

// A file the user cannot write still loads and can be edited in memory; only saving it fails.
void TestHexDocument::unwritableFileLoadsReadOnly() {
    TestWorld world;
    const QString file = world.file("locked.bin", "locked");
    Unwritable lock(file);
    if (!lock.ok()) QSKIP("cannot make a file unwritable here");
    THexDocument doc;
    doc.setFileName(file);
    QVERIFY(doc.LoadFromFile());
    QVERIFY(doc.ReadOnlyFile());
    doc.ChangeByte('l', 'L', 0, 2, 0);
    QVERIFY(doc.Modified()); // the indicator refuses nothing
    // The failed save keeps the edit, its undo record and the untouched file on disk.
    QVERIFY(!doc.SaveToFile());
    QVERIFY(doc.Modified());
    QVERIFY(doc.CanUndo());
    QCOMPARE(contents(doc), QByteArray("Locked"));
    QCOMPARE(readFile(file), QByteArray("locked"));
}

// Every edit lands only in the working copy: 'o' becomes 'O', "++" goes in at byte 3 and "!" is
// appended. The delete then removes the appended byte, as the final "Ori++ginal" shows. The
// original changes only on save.
void TestHexDocument::editsNeverTouchTheOriginal() {
    TestWorld world;
    const QString file = world.file("orig.bin", "original");
    THexDocument doc;
    doc.setFileName(file);
    QVERIFY(doc.LoadFromFile());
    doc.ChangeByte('o', 'O', 0, 2, 0);
    doc.InsertBuffer("++", 2, 3);
    doc.AppendBuffer("!", 1);
    doc.DeleteSelection();
    QCOMPARE(readFile(file), QByteArray("original"));
    QVERIFY(doc.SaveToFile());
    QCOMPARE(readFile(file), QByteArray("Ori++ginal"));
}

// Each row sets the target name, whether that file exists, whether the data was edited and whether
// backups are on. backup names the expected copy of the old file, which is the whole name plus
// .bak, even for a hidden name or one with several dots.
void TestHexDocument::saveBackup_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("modify");
    QTest::addColumn<bool>("createBackup");
    QTest::addColumn<QString>("backup"); // "" = none expected
    QTest::newRow("modified existing") << "doc.txt" << true << true << true << "doc.txt.bak";
    QTest::newRow("no extension") << "README" << true << true << true << "README.bak";
    QTest::newRow("hidden name") << ".profile" << true << true << true << ".profile.bak";
    QTest::newRow("whole name") << "a.tar.gz" << true << true << true << "a.tar.gz.bak";
    QTest::newRow("unmodified") << "doc.txt" << true << false << true << "";
    QTest::newRow("new name") << "new.txt" << false << true << true << "";
    QTest::newRow("backups off") << "doc.txt" << true << true << false << "";
}

void TestHexDocument::saveBackup() {
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(bool, modify);
    QFETCH(bool, createBackup);
    QFETCH(QString, backup);
    TestWorld world;
    const QString source = world.file("source.bin", "old contents");
    THexDocument doc;
    doc.setFileName(source);
    QVERIFY(doc.LoadFromFile());
    // The document is saved under a second name, so target either already holds the same old
    // contents or does not exist yet.
    const QString target = exists ? world.file(name, "old contents") : world.path(name);
    if (modify) doc.ChangeByte('o', 'O', 0, 2, 0);
    doc.setCreateBackup(createBackup);
    doc.setFileName(target);
    // A backup appears only when the target existed, the data was modified and backups are on.
    QVERIFY(doc.SaveToFile());
    QCOMPARE(readFile(target), modify ? QByteArray("Old contents") : QByteArray("old contents"));
    // A successful save resets the modified flag and the read-only state, and empties the undo
    // log.
    QVERIFY(!doc.Modified());
    QVERIFY(!doc.ReadOnlyFile());
    QVERIFY(!doc.CanUndo());
    QCOMPARE(doc.UndoDescription(), QString("No Undo"));
    QStringList expected = {"source.bin", name};
    if (!backup.isEmpty()) {
        QCOMPARE(readFile(world.path(backup)), QByteArray("old contents"));
        expected.append(backup);
    }
    // Hidden files are listed too, so a leftover temporary whose name starts with a dot would also
    // be caught.
    QStringList found = QDir(world.path()).entryList(QDir::Files | QDir::Hidden);
    expected.sort();
    found.sort();
    QCOMPARE(found, expected); // no temporary file left behind
}

void TestHexDocument::backupsNeverTakeAnotherFile() {
    // A user's own r.bak, and two files whose names differ only in their extension.
    TestWorld world;
    world.file("r.bak", "the user's");
    const struct {
        QString name;
        QByteArray old;
    } saved[] = {{"r.bin", "old r"}, {"t1.txt", "old text"}, {"t1.bin", "old bin"}};
    for (const auto& file : saved) {
        THexDocument doc;
        doc.setFileName(world.file(file.name, file.old));
        QVERIFY(doc.LoadFromFile());
        doc.ChangeByte('o', 'O', 0, 2, 0);
        QVERIFY2(doc.SaveToFile(), qPrintable(doc.LastError()));
    }
    // The user's r.bak survives because r.bin backs up to r.bin.bak, and t1.txt and t1.bin each
    // keep a backup of their own.
    QCOMPARE(readFile(world.path("r.bak")), QByteArray("the user's"));
    for (const auto& file : saved) {
        QCOMPARE(readFile(world.path(file.name)), "O" + file.old.mid(1));
        QCOMPARE(readFile(world.path(file.name + ".bak")), file.old);
    }
}

// The small volume cannot hold the 30 KiB original together with the new 40 KiB version. The save
// must fail without replacing the original or leaving a partial file behind.
void TestHexDocument::saveReplacesOnlyWhenComplete() {
    SmallVolume volume;
    if (!volume.mounted()) QSKIP("needs root to mount a small file system");
    const QString file = volume.path("doc.bin");
    const QByteArray original(30 << 10, 'k');
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(original) == original.size());
    }
    TestWorld world;
    THexDocument doc;
    doc.setFileName(file);
    QVERIFY(doc.LoadFromFile());
    const QByteArray more(10 << 10, 'x');
    doc.AppendBuffer(more.constData(), more.size());
    QVERIFY(!doc.SaveToFile());
    // LastError carries the system's text for a full device.
    QCOMPARE(doc.LastError(), QString("No space left on device"));
    QVERIFY(doc.Modified());
    QVERIFY(doc.CanUndo());
    QCOMPARE(readFile(file), original);
    // Only doc.bin remains: no temporary or backup file is left on the volume.
    QCOMPARE(QDir(volume.path({})).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.bin"});
}

void TestHexDocument::unwritableFolderSavesInPlace() {
    TestWorld world;
    const QString folder = world.dir("locked");
    const QString file = world.file("locked/doc.bin", "keep me");
    THexDocument doc;
    doc.setFileName(file);
    QVERIFY(doc.LoadFromFile());
    doc.ChangeByte('k', 'K', 0, 2, 0);
    doc.setCreateBackup(false);
    // The folder is locked only after loading, so the save cannot create any new file beside
    // doc.bin and must overwrite it in place. Backups are off since a backup would also be a new
    // file in that folder.
    Unwritable lock(folder);
    if (!lock.ok()) QSKIP("cannot make a folder unwritable here");
    QVERIFY2(doc.SaveToFile(), qPrintable(doc.LastError()));
    QVERIFY(!doc.Modified());
    QCOMPARE(readFile(file), QByteArray("Keep me"));
    // No stray file was created in the locked folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.bin"});
}

// Owner-only 0600 permissions survive the save, both on the file and on its .bak.
void TestHexDocument::saveKeepsPermissions() {
    TestWorld world;
    const QString file = world.file("private.bin", "secret");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    THexDocument doc;
    doc.setFileName(file);
    QVERIFY(doc.LoadFromFile());
    doc.ChangeByte('s', 'S', 0, 2, 0);
    QVERIFY(doc.SaveToFile());
    QCOMPARE(modeOf(file), 0600);
    QCOMPARE(modeOf(world.path("private.bin.bak")), 0600);
}

// With no file name the save fails, and the appended byte stays a pending modification.
void TestHexDocument::saveUnnamedFails() {
    TestWorld world;
    THexDocument doc;
    doc.AppendBuffer("x", 1);
    QVERIFY(!doc.SaveToFile());
    QVERIFY(doc.Modified());
}

// MarkReadOnly only switches read-only on. Passing false after true changes nothing, and only a
// real change queues an OnStateChanged.
void TestHexDocument::markReadOnly() {
    TestWorld world;
    THexDocument doc;
    doc.setFileName(world.file("rw.bin", "rw"));
    QVERIFY(doc.LoadFromFile());
    QVERIFY(!doc.ReadOnlyFile());
    doc.MarkReadOnly(false);
    QVERIFY(!doc.ReadOnlyFile());
    // Flushes the notifications queued by the load before the spy starts counting.
    QCoreApplication::processEvents();
    QSignalSpy spy(&doc, &THexDocument::OnStateChanged);
    doc.MarkReadOnly(true);
    QVERIFY(doc.ReadOnlyFile());
    // QTRY_COMPARE spins the event loop because the notification is queued.
    QTRY_COMPARE(spy.count(), 1);
    doc.MarkReadOnly(true); // no change, no notification
    doc.MarkReadOnly(false);
    QVERIFY(doc.ReadOnlyFile());
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
}

// count works both ways: the requested length goes in, and the length actually read comes back,
// clipped at the end of the data.
void TestHexDocument::bufferFromFile() {
    TestWorld world;
    THexDocument doc;
    int count = 1;
    QVERIFY_THROWS_EXCEPTION(KorError, doc.BufferFromFile(0, count)); // empty document
    doc.setFileName(world.file("b.bin", "0123456789"));
    QVERIFY(doc.LoadFromFile());
    count = 3;
    QCOMPARE(doc.BufferFromFile(2, count), QByteArray("234"));
    QCOMPARE(count, 3);
    count = 100;
    // From byte 7 of 10 only 3 bytes exist, so a request for 100 returns "789" and sets count to
    // 3.
    QCOMPARE(doc.BufferFromFile(7, count), QByteArray("789"));
    QCOMPARE(count, 3);
    // Position 10 equals the size and is refused like -1 and 11; a read can start only at 0 to
    // size - 1.
    for (int position : {-1, 10, 11}) {
        count = 1;
        try {
            doc.BufferFromFile(position, count);
            QFAIL("accepted a position outside the data");
        } catch (const KorError& error) {
            QCOMPARE(error.text(), QString("Invalid BufferFromFile argument"));
        }
    }
}

// Widths outside 1..256 throw and leave the old width of 16 in place.
void TestHexDocument::bytesPerLineArgument() {
    TestWorld world;
    THexDocument doc;
    for (int bad : {0, -1, 257}) {
        try {
            doc.setBytesPerLine(bad);
            QFAIL("accepted a bad width");
        } catch (const KorError& error) {
            QCOMPARE(error.text(), QString("Invalid BytesPerLine argument"));
        }
        QCOMPARE(doc.BytesPerLine(), 16);
    }
    // Columns follow 3 × width + 3: 6 for one byte per line, 771 for 256.
    doc.setBytesPerLine(1);
    QCOMPARE(doc.columnCount(), 6);
    doc.setBytesPerLine(256);
    QCOMPARE(doc.columnCount(), 771);
}

void TestHexDocument::readWindowFollowsRows() {
    TestWorld world;
    // Far larger than the read window, with bytes that tell their position.
    QByteArray bytes(300000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xFF);
    THexDocument doc;
    doc.setFileName(world.file("wide.bin", bytes));
    QVERIFY(doc.LoadFromFile());
    // Rows jump forwards and back, including the last row, so the window must move both ways.
    // 300000 / 16 gives 18750 rows, and the last one is full.
    for (int row : {0, doc.rowCount() - 1, 2000, 17000, 4100, 18000, 1}) {
        int count = 0;
        const uchar* data = doc.rowBytes(row, count);
        QVERIFY(data);
        // The expected count is the bytes left from the row's start, capped at 16.
        QCOMPARE(count, std::min(16, int(bytes.size()) - row * 16));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(data), count),
                 bytes.mid(row * 16, count));
    }
    const int far = 290000;
    const uchar flipped = uchar(bytes[far]) ^ 0xFF;
    QCOMPARE(doc.byteAt(far), uchar(bytes[far])); // loads the window around it
    // Column 2 is the high nibble cell, on row far / 16 = 18125.
    doc.ChangeByte(uchar(bytes[far]), flipped, far / 16, 2, far);
    QCOMPARE(doc.byteAt(far), flipped);       // the window saw the write
    QCOMPARE(doc.byteAt(0), uchar(bytes[0])); // moves the window away
    QCOMPARE(doc.byteAt(far), flipped);       // and the file has it too
}

void TestHexDocument::cellTexts() {
    TestWorld world;
    THexDocument doc;
    // On an empty document only the address column has text; hex and text cells give empty
    // strings.
    QCOMPARE(doc.cellText(0, 0), QString("00000000:"));
    QCOMPARE(doc.cellText(2, 0), QString());
    QCOMPARE(doc.cellText(35, 0), QString());
    QByteArray bytes = countingBytes(17);
    bytes[0] = char(0xA5);
    bytes[1] = 'A';
    bytes[16] = char(0x80);
    doc.setFileName(world.file("t.bin", bytes));
    QVERIFY(doc.LoadFromFile());
    // Row 1 starts at byte 16, shown as 10 in eight hex digits.
    QCOMPARE(doc.cellText(0, 1), QString("00000010:"));
    // At 16 bytes per line, columns 1 and 34 are the spacers on either side of the hex cells.
    QCOMPARE(doc.cellText(1, 0), QString(" "));
    QCOMPARE(doc.cellText(34, 0), QString(" "));
    QCOMPARE(doc.cellText(2, 0), QString("A"));
    // Columns 2 and 3 hold the high and low nibble of byte 0, which is 0xA5.
    QCOMPARE(doc.cellText(3, 0), QString("5"));
    QCOMPARE(doc.cellText(35, 0), QString(QChar(0xA5)));
    QCOMPARE(doc.cellText(36, 0), QString("A"));
    QCOMPARE(doc.cellText(37, 0), QString("."));           // byte 2, below 32
    QCOMPARE(doc.cellText(35, 1), QString(QChar(0x20AC))); // 0x80 in the ANSI page
    // Column 36 on row 1 is byte 17, past the 17 bytes loaded.
    QCOMPARE(doc.cellText(36, 1), QString());              // beyond the data
    // Column 4 on row 1 is the high nibble of that same missing byte 17.
    QCOMPARE(doc.cellText(4, 1), QString());
    // Switches the code page used by text cells; bytes below 32 still show as '.'.
    doc.setOEMTranslate(true);
    QCOMPARE(doc.cellText(35, 1), QString(QChar(0x00C7))); // 0x80 in the OEM page
    QCOMPARE(doc.cellText(37, 0), QString("."));
    doc.setBytesPerLine(32);
    // At 32 bytes per line, row 1 starts at address 20.
    QCOMPARE(doc.cellText(0, 1), QString("00000020:"));
}

// Edits queue OnStateChanged and deliver one signal per edit once the event loop runs, while Clear
// resets the undo log and emits at once.
void TestHexDocument::stateChangedIsDeferred() {
    TestWorld world;
    THexDocument doc;
    doc.setFileName(world.file("s.bin", "abcdef"));
    QVERIFY(doc.LoadFromFile());
    QCoreApplication::processEvents();
    QSignalSpy spy(&doc, &THexDocument::OnStateChanged);
    doc.ChangeByte('a', 'b', 0, 2, 0);
    doc.ChangeByte('b', 'c', 0, 4, 1);
    QCOMPARE(spy.count(), 0); // queued, not called
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 2); // one call for each notification
    spy.clear();
    doc.Clear(); // resetting the undo log calls at once
    QVERIFY(spy.count() >= 1);
}

QTEST_GUILESS_MAIN(TestHexDocument)
#include "tst_hexdocument.moc"
