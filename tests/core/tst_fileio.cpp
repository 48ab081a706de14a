/*
 * These tests exercise the file layer on real temporary folders. Replace and ReplaceKeepingBackup
 * must either leave the new content in place or leave the old file, its permissions, inode, links
 * and backup untouched. Failures must come back as KorError messages built from errno, and no
 * temporary files may remain. A writer callback receives the open descriptor and reports success.
 * The failing writers set errno and return false to imitate an interrupted save. Other tests cover
 * refusing non-regular files, a size limit on reads, names that are not UTF-8, stamps of directory
 * entries, mapping a chosen display path back to known raw bytes, and a two-step stage-then-commit
 * inside an open folder descriptor.
 */
#include "base/FileIo.h"

#include "SmallVolume.h"
#include "SparseFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path) {
    // Paths go to the file layer as local 8-bit bytes, the form the kernel sees. This is why a
    // non-UTF-8 name can be passed as it is.
    return QFile::encodeName(path);
}

fileio::Writer writing(const QByteArray& bytes) {
    // The bytes are captured by value, so the Writer stays valid after the caller's array is gone.
    return [bytes](int fd) { return fileio::WriteAll(fd, bytes.constData(), bytes.size()); };
}

fileio::Writer failingAfter(const QByteArray& part) {
    return [part](int fd) {
        // The partial write puts real bytes on disk before the failure. A later content check
        // proves those bytes did not replace the original.
        fileio::WriteAll(fd, part.constData(), part.size());
        // The file layer builds its message from errno. EIO therefore shows up as "Input/output
        // error" in the expected texts.
        errno = EIO;
        return false;
    };
}

// Unlike ReadWhole, a missing file is a failed comparison, not an exception.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

struct stat statOf(const QString& path) {
    // A failed stat leaves the zeroed struct, so a missing file reads as inode 0 and mode 0 and
    // fails a comparison instead of the test.
    struct stat info {};
    ::stat(native(path).constData(), &info);
    return info;
}

QStringList entriesOf(const QTemporaryDir& dir) {
    // QDir::Hidden makes leftover temporary files that start with a dot visible to the
    // comparisons.
    QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

QString errorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const KorError& error) {
        return error.text();
    }
    return {};
}

} // namespace

class TestFileIo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replaceKeepsPermissionsAndLeavesNoTemporary();
    void replaceFollowsSymbolicLinks();
    void replaceRefusesReadOnlyFile();
    void replaceIntoMissingFolderFails();
    void fullVolumeKeepsTheOriginal();
    void unwritableFolderIsWrittenInPlace();
    void failedStreamingWriteKeepsTheOriginal();
    void hardLinkedFileKeepsItsLinks();
    void backupTakesTheWholeName_data();
    void backupTakesTheWholeName();
    void failedSaveKeepsFileAndBackup();
    void backupOfSparseFileStaysSparse();
    void readRefusesWhatIsNotAFile();
    void readLimit();
    void nameThatIsNotUtf8();
    void stampOfEntries();
    void chosenPathKeepsKnownBytes_data();
    void chosenPathKeepsKnownBytes();
    void stagedInAnOpenFolder_data();
    void stagedInAnOpenFolder();
};

void TestFileIo::replaceKeepsPermissionsAndLeavesNoTemporary() {
    QTemporaryDir dir;
    const QByteArray path = native(dir.filePath("doc.txt"));
    fileio::Replace(path, QByteArray("first"));
    QCOMPARE(fileio::ReadWhole(path, 100), QByteArray("first"));
    // The mode is changed between the two writes, so the second Replace has to carry 0640 over
    // from the existing file.
    QVERIFY(::chmod(path.constData(), 0640) == 0);
    fileio::Replace(path, QByteArray("second"));
    QCOMPARE(fileio::ReadWhole(path, 100), QByteArray("second"));
    struct stat info {};
    QVERIFY(::stat(path.constData(), &info) == 0);
    QCOMPARE(int(info.st_mode & 0777), 0640);
    // Exactly one entry remains, so the replacement leaves no temporary file behind, not even a
    // hidden one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.txt"});
}

void TestFileIo::replaceFollowsSymbolicLinks() {
    QTemporaryDir dir;
    const QString real = dir.filePath("real.txt");
    const QString link = dir.filePath("link.txt");
    fileio::Replace(native(real), QByteArray("old"));
    QVERIFY(QFile::link(real, link));
    // Writing through the link must change the target and leave the link as a link, not replace it
    // with a regular file.
    fileio::Replace(native(link), QByteArray("new"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fileio::ReadWhole(native(real), 100), QByteArray("new"));
}

void TestFileIo::replaceRefusesReadOnlyFile() {
    // Root ignores the 0444 mode, so the refusal cannot be observed.
    if (::geteuid() == 0) QSKIP("root may write any file");
    QTemporaryDir dir;
    const QByteArray path = native(dir.filePath("locked.txt"));
    fileio::Replace(path, QByteArray("keep"));
    QVERIFY(::chmod(path.constData(), 0444) == 0);
    QVERIFY(errorOf([&] {
                fileio::Replace(path, QByteArray("lost"));
            }).startsWith("Cannot create file \""));
    QCOMPARE(fileio::ReadWhole(path, 100), QByteArray("keep"));
}

void TestFileIo::replaceIntoMissingFolderFails() {
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/doc.txt");
    QCOMPARE(errorOf([&] { fileio::Replace(native(path), QByteArray("x")); }),
             QString("Cannot create file \"%1\". No such file or directory").arg(path));
}

void TestFileIo::fullVolumeKeepsTheOriginal() {
    SmallVolume volume;
    // Mounting a small file system needs root, so without it the test is skipped.
    if (!volume.mounted()) QSKIP("needs root to mount a small file system");
    const QByteArray path = native(volume.path("doc.txt"));
    const QByteArray original(40 << 10, 'a');
    fileio::Replace(path, original);
    // A second write of the same size must fail with ENOSPC. The 40 KiB original stays readable
    // and whole, and no temporary is left in the volume.
    const QString error = errorOf([&] { fileio::Replace(path, QByteArray(40 << 10, 'b')); });
    QCOMPARE(
        error,
        QString("Cannot create file \"%1\". No space left on device").arg(QFile::decodeName(path)));
    QCOMPARE(fileio::ReadWhole(path, 1 << 20), original);
    QCOMPARE(QDir(volume.path({})).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.txt"});
}

void TestFileIo::unwritableFolderIsWrittenInPlace() {
    // A folder nobody may add to, holding a file that may be written: an immutable folder
    // refuses new names even to root.
    QTemporaryDir dir;
    const QString folder = dir.filePath("shut");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray path = native(folder + "/doc.txt");
    fileio::Replace(path, QByteArray("old content"));
    QVERIFY(::chmod(path.constData(), 0666) == 0);
    // chattr +i forbids new names in the folder even to root, while the file inside can still be
    // written. Only if chattr fails does mode 0555 stand in, and that only stops non-root users.
    const bool immutable = RunQuietly("chattr", {"+i", folder});
    if (!immutable && ::geteuid() == 0) QSKIP("the file system refuses immutable folders");
    if (!immutable) QVERIFY(::chmod(native(folder).constData(), 0555) == 0);
    // The guard lifts the immutable flag and restores the mode, so QTemporaryDir can delete the
    // folder at the end.
    const auto reopen = qScopeGuard([&] {
        if (immutable) RunQuietly("chattr", {"-i", folder});
        ::chmod(native(folder).constData(), 0755);
    });

    fileio::Replace(path, QByteArray("new"));
    QCOMPARE(fileio::ReadWhole(path, 100), QByteArray("new"));
    struct stat info {};
    QVERIFY(::stat(path.constData(), &info) == 0);
    // The mode 0666 survives because the file is rewritten in place rather than replaced by a new
    // name.
    QCOMPARE(int(info.st_mode & 0777), 0666);
    // The copy of the old content is gone once the write succeeded.
    QCOMPARE(QDir(fileio::PrivateTempDir()).entryList({"kor-old-*"}, QDir::Files), QStringList());

    const QString error = errorOf([&] {
        // This failing in-place write must leave "new" readable again afterwards, and the error
        // must still name ENOSPC.
        fileio::Replace(path, [](int fd) {
            ::write(fd, "partial", 7);
            errno = ENOSPC;
            return false;
        });
    });
    QVERIFY2(error.endsWith("No space left on device"), qPrintable(error));
    QCOMPARE(fileio::ReadWhole(path, 100), QByteArray("new"));
}

void TestFileIo::failedStreamingWriteKeepsTheOriginal() {
    QTemporaryDir dir;
    const QByteArray path = native(dir.filePath("doc.bin"));
    fileio::Replace(path, QByteArray("keep me"));
    const QString error = errorOf([&] {
        fileio::Replace(path, [](int fd) {
            ::write(fd, "half", 4);
            errno = EIO;
            return false;
        });
    });
    QCOMPARE(error,
             QString("Cannot create file \"%1\". Input/output error").arg(QFile::decodeName(path)));
    QCOMPARE(fileio::ReadWhole(path, 100), QByteArray("keep me"));
    // Only the original name remains, so the half-written temporary was removed after the failure.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.bin"});
}

void TestFileIo::hardLinkedFileKeepsItsLinks() {
    QTemporaryDir dir;
    const QString target = dir.filePath("target.txt");
    const QString hard = dir.filePath("hard.txt");
    fileio::Replace(native(target), QByteArray("old"));
    QVERIFY(::link(native(target).constData(), native(hard).constData()) == 0);
    // The inode is recorded so the test can tell a write in place from a rename of a new file over
    // the name. A rename would give the target a new inode and cut off hard.txt.
    const ino_t inode = statOf(target).st_ino;

    fileio::Replace(native(target), QByteArray("new content"));
    QCOMPARE(contentOf(hard), QByteArray("new content"));
    QCOMPARE(statOf(target).st_ino, inode);
    QCOMPARE(statOf(hard).st_ino, inode);

    // A failed write through the second name must not damage the content both names share.
    QVERIFY(!errorOf([&] { fileio::Replace(native(hard), failingAfter("half")); }).isEmpty());
    QCOMPARE(contentOf(target), QByteArray("new content"));

    // The backup is taken before the file is written in place.
    fileio::ReplaceKeepingBackup(native(target), writing("newer"), ".bak");
    QCOMPARE(contentOf(hard), QByteArray("newer"));
    QCOMPARE(contentOf(target + ".bak"), QByteArray("new content"));
    QCOMPARE(statOf(target).st_ino, inode);
    // The link count stays 2. Together with the separate .bak content, this shows the backup is a
    // new file holding a copy, not a third link.
    QCOMPARE(statOf(target).st_nlink, nlink_t(2));
    QCOMPARE(entriesOf(dir), (QStringList{"hard.txt", "target.txt", "target.txt.bak"}));
    // No kor-old-* copies remain after the backup save either.
    QCOMPARE(QDir(fileio::PrivateTempDir()).entryList({"kor-old-*"}, QDir::Files), QStringList());
}

void TestFileIo::backupTakesTheWholeName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("neighbour"); // a file of the user's that must stay
    QTest::addColumn<QString>("backup");
    // In every row the backup appends the suffix to the full name and never replaces an extension.
    // A neighbour that already uses the shorter name must survive unchanged.
    QTest::newRow("the user's own .bak") << "r.bin"
                                         << "r.bak"
                                         << "r.bin.bak";
    QTest::newRow("a sibling's backup") << "t1.bin"
                                        << "t1.txt.bak"
                                        << "t1.bin.bak";
    QTest::newRow("last extension only") << "a.tar.gz"
                                         << "a.tar.bak"
                                         << "a.tar.gz.bak";
    QTest::newRow("no extension") << "doc"
                                  << "doc.txt"
                                  << "doc.bak";
    QTest::newRow("hidden name") << ".profile"
                                 << ".bashrc.bak"
                                 << ".profile.bak";
}

void TestFileIo::backupTakesTheWholeName() {
    QFETCH(QString, name);
    QFETCH(QString, neighbour);
    QFETCH(QString, backup);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    fileio::Replace(native(path), QByteArray("old"));
    QVERIFY(::chmod(native(path).constData(), 0640) == 0);
    fileio::Replace(native(dir.filePath(neighbour)), QByteArray("the user's"));

    fileio::ReplaceKeepingBackup(native(path), writing("new"), ".bak");
    QCOMPARE(contentOf(path), QByteArray("new"));
    QCOMPARE(contentOf(dir.filePath(backup)), QByteArray("old"));
    // The backup carries the original file's mode, not a default one.
    QCOMPARE(int(statOf(dir.filePath(backup)).st_mode & 0777), 0640);
    QCOMPARE(contentOf(dir.filePath(neighbour)), QByteArray("the user's"));
    QStringList expected = {name, neighbour, backup};
    expected.sort();
    // The folder must hold exactly these three names, so no stray temporary or extra backup is
    // left.
    QCOMPARE(entriesOf(dir), expected);
}

void TestFileIo::failedSaveKeepsFileAndBackup() {
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.bin");
    fileio::Replace(native(path), QByteArray("current"));
    fileio::Replace(native(path + ".bak"), QByteArray("earlier backup"));
    // The failing writer writes "ha" and reports EIO. The existing backup must keep its earlier
    // content, so the old backup is not replaced before the save succeeds.
    const QString error =
        errorOf([&] { fileio::ReplaceKeepingBackup(native(path), failingAfter("ha"), ".bak"); });
    QCOMPARE(error, QString("Cannot create file \"%1\". Input/output error").arg(path));
    QCOMPARE(contentOf(path), QByteArray("current"));
    QCOMPARE(contentOf(path + ".bak"), QByteArray("earlier backup"));
    QCOMPARE(entriesOf(dir), (QStringList{"doc.bin", "doc.bin.bak"}));
}

void TestFileIo::backupOfSparseFileStaysSparse() {
    QTemporaryDir dir;
    const QString path = dir.filePath("sparse.img");
    // make returns the number of blocks the sparse file uses, or a negative value when the file
    // system keeps no holes.
    const qint64 blocks = SparseFile::make(path);
    if (blocks < 0) QSKIP("the file system here keeps no holes");
    fileio::ReplaceKeepingBackup(native(path), writing("new"), ".bak");
    // copyFault returns an empty string when the backup kept the holes, and otherwise a
    // description for the failure message.
    const QString fault = SparseFile::copyFault(path + ".bak", blocks);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestFileIo::readRefusesWhatIsNotAFile() {
    QTemporaryDir dir;
    const QString missing = dir.filePath("none.txt");
    const QString fifo = dir.filePath("pipe");
    QVERIFY(::mkfifo(native(fifo).constData(), 0600) == 0);
    const QString socketPath = dir.filePath("sock");
    // The socket must be bound so that an entry of type socket exists at the path. The guard
    // closes it after the test.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, native(socketPath).constData(), sizeof address.sun_path);
    QVERIFY(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    const auto closeSocket = qScopeGuard([&] { ::close(sock); });

    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {missing, "No such file or directory"}, {dir.path(), "It is a folder."},
        {fifo, "It is a named pipe (FIFO)."},   {socketPath, "It is a socket."},
        {"/dev/zero", "It is a device."},
    };
    for (const auto& item : cases) {
        // Opening a FIFO for reading blocks until a writer appears. The one-second limit therefore
        // proves that each kind of file is refused before a blocking open.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(errorOf([&] { fileio::OpenForReading(native(item.path)); }),
                 QString("Cannot open file \"%1\". %2").arg(item.path, item.reason));
        QVERIFY(timer.elapsed() < 1000);
    }
    // ReadWhole and Replace report the same FIFO reason, each with its own opening phrase.
    QCOMPARE(errorOf([&] { fileio::ReadWhole(native(fifo), 100); }),
             QString("Failed to Load Stream \"%1\". It is a named pipe (FIFO).").arg(fifo));
    QCOMPARE(errorOf([&] { fileio::Replace(native(fifo), QByteArray("x")); }),
             QString("Cannot create file \"%1\". It is a named pipe (FIFO).").arg(fifo));
}

void TestFileIo::readLimit() {
    QTemporaryDir dir;
    const QString big = dir.filePath("big.txt");
    fileio::Replace(native(big), QByteArray(3 << 20, 'x'));
    // A limit equal to the size, 3 MiB, succeeds, so the bound is inclusive. At 2 MiB, the message
    // gives both sizes in MB.
    QCOMPARE(fileio::ReadWhole(native(big), 3 << 20).size(), 3 << 20);
    QCOMPARE(errorOf([&] { fileio::ReadWhole(native(big), 2 << 20); }),
             QString("\"%1\" is too large to load: 3 MB, more than 2 MB.").arg(big));
}

void TestFileIo::nameThatIsNotUtf8() {
    QTemporaryDir dir;
    const QByteArray path = native(dir.path()) + "/caf\xe9.txt";
    // QTemporaryDir cannot remove a name that is not UTF-8.
    const auto cleanUp = qScopeGuard([&] { ::unlink(path.constData()); });
    fileio::Replace(path, QByteArray("bytes"));
    QCOMPARE(fileio::ReadWhole(path, 100), QByteArray("bytes"));
    QVERIFY(::access(path.constData(), F_OK) == 0);
}

void TestFileIo::stampOfEntries() {
    QTemporaryDir dir;
    const QByteArray raw = native(dir.path()) + "/na\xefve\xff";
    const QByteArray dangling = native(dir.path()) + "/gone-link";
    const auto cleanUp = qScopeGuard([&] { ::unlink(raw.constData()); });
    fileio::Replace(raw, QByteArray("seven b"));
    QVERIFY(::symlink("nowhere", dangling.constData()) == 0);
    struct stat info {};
    QVERIFY(::stat(raw.constData(), &info) == 0);
    const fileio::EntryStamp stamp = fileio::Stamp(raw);
    QCOMPARE(stamp.size, 7);
    // modifiedNs joins seconds and nanoseconds into one count. For example, 5 s and 42 ns give
    // 5000000042.
    QCOMPARE(stamp.modifiedNs, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec);
    // For a symbolic link whose target is missing, the size is the length of the link text. The
    // stamp describes the link itself and does not follow it.
    QCOMPARE(fileio::Stamp(dangling).size, qint64(std::strlen("nowhere")));
    QVERIFY(!fileio::Stamp(native(dir.path()) + "/none").exists());
    // Both a missing name and an empty path give a stamp that reports no entry.
    QVERIFY(!fileio::Stamp({}).exists());
}

void TestFileIo::chosenPathKeepsKnownBytes_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QByteArray>("known");
    QTest::addColumn<QByteArray>("path");
    // The folder's raw bytes, decoded for display, are what the user sees. Each row gives a
    // display path and the known raw path it may lie under.
    const QString shownFolder = QFile::decodeName("/w/d\xff\xfe/");
    QTest::newRow("the known file as shown")
        << QFile::decodeName("/w/caf\xe9.bmp") << QByteArray("/w/caf\xe9.bmp")
        << QByteArray("/w/caf\xe9.bmp");
    // The known file's folder keeps its raw bytes and only the new name is taken from the display
    // text.
    QTest::newRow("beside it in its folder")
        << shownFolder + "new.bmp" << QByteArray("/w/d\xff\xfe/old\xe9.bmp")
        << QByteArray("/w/d\xff\xfe/new.bmp");
    QTest::newRow("below its folder") << shownFolder + "sub/x.zip" << QByteArray("/w/d\xff\xfe/")
                                      << QByteArray("/w/d\xff\xfe/sub/x.zip");
    QTest::newRow("a known folder itself")
        << shownFolder << QByteArray("/w/d\xff\xfe/") << QByteArray("/w/d\xff\xfe/");
    // Outside any known path, the chosen display path is encoded on its own.
    QTest::newRow("elsewhere") << QString::fromUtf8("/other/caf\xc3\xa9.bmp")
                               << QByteArray("/w/d\xff\xfe/a.bmp")
                               << QByteArray("/other/caf\xc3\xa9.bmp");
    QTest::newRow("nothing known")
        << QStringLiteral("/w/a.bmp") << QByteArray() << QByteArray("/w/a.bmp");
}

void TestFileIo::chosenPathKeepsKnownBytes() {
    QFETCH(QString, chosen);
    QFETCH(QByteArray, known);
    QFETCH(QByteArray, path);
    QCOMPARE(fileio::ChosenPath(chosen, known), path);
}

void TestFileIo::stagedInAnOpenFolder_data() {
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("writes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new name") << QByteArray() << false << true << 0 << QByteArray("new");
    QTest::newRow("existing, kept")
        << QByteArray("old") << false << true << EEXIST << QByteArray("old");
    QTest::newRow("existing, replaced")
        << QByteArray("old") << true << true << 0 << QByteArray("new");
    QTest::newRow("failed write") << QByteArray("old") << true << false << -1 << QByteArray("old");
}

void TestFileIo::stagedInAnOpenFolder() {
    QFETCH(QByteArray, old);
    QFETCH(bool, replace);
    QFETCH(bool, writes);
    QFETCH(int, code);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QByteArray path = native(dir.filePath("out.txt"));
    if (!old.isNull()) fileio::Replace(path, old);
    // The folder descriptor stays open for both staging and committing, and UniqueFd closes it at
    // the end.
    fileio::UniqueFd folder(::open(native(dir.path()).constData(), O_RDONLY | O_DIRECTORY));
    const QByteArray temp = fileio::StageAt(
        folder.get(),
        [writes](int fd) {
            // errno is set before the writer decides. When the writer fails without writing, the
            // test checks that StageAt leaves this errno for the caller.
            errno = ENOSPC;
            return writes && fileio::WriteAll(fd, "new", 3);
        },
        0644);
    // StageAt returns the temporary name on success and an empty name when the writer fails.
    QCOMPARE(temp.isEmpty(), !writes);
    // Until the commit the name keeps what it had.
    QCOMPARE(QFile::exists(dir.filePath("out.txt")), !old.isNull());
    // Each commit entry gives the folder, the temporary, the final name and whether an existing
    // name may be replaced. It yields one code per entry: 0 when the rename took place, or EEXIST
    // when the name existed and replace was false.
    if (writes)
        QCOMPARE(fileio::CommitStagedAt({{folder.get(), temp, "out.txt", replace}}),
                 std::vector<int>{code});
    else
        QCOMPARE(errno, ENOSPC);
    QCOMPARE(fileio::ReadWhole(path, 100), after);
    // Only out.txt remains in every row, so the temporary is gone whether the commit renamed it,
    // refused with EEXIST, or the write failed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"});
}

QTEST_GUILESS_MAIN(TestFileIo)
#include "tst_fileio.moc"
