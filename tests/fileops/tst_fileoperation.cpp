/*
 * Runs TFileOperation against real files in a TestWorld tree to check copy, move, rename and
 * delete to trash, names given as raw bytes included. Each test builds an operation with the
 * operation helper and runs Execute with a ScriptedFeedback. That feedback answers overwrite
 * questions from a script and can cancel once a set number of bytes is done. The test then checks
 * the disk and the counters Completed, Skipped, Failures and AbortByUser. init gives every test a
 * fresh world and points XDG_DATA_HOME into it, so the home trash is new each time. Tests that
 * need a second volume use SmallVolume and skip when it cannot be mounted.
 */
#include "fileops/FileOperation.h"

#include "FileOpsFixtures.h"
#include "SmallVolume.h"
#include "TestWorld.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Overwrite = TFileOpFeedback::Overwrite;

namespace {

// Sources and raw destinations are byte paths, so QString paths go through the local file name
// encoding first.
QByteArray raw(const QString& path) {
    return QFile::encodeName(path);
}

// Defaults give no destination and only fofAllowUndo; passing options replaces that flag rather
// than adding to it.
TFileOperation operation(TFileOpMode mode, const QList<QByteArray>& sources,
                         const QString& destination = {}, TFileOpFlags options = fofAllowUndo) {
    TFileOperation op;
    op.setMode(mode);
    op.setOptions(options);
    op.setSources(sources);
    op.setDestination(destination);
    return op;
}

// lstat does not follow links, and it takes the raw bytes, so names that no QString can hold are
// still seen.
bool existsRaw(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

// ::open takes the raw bytes, and QFile then owns the descriptor through AutoCloseHandle; on
// failure it gives the same "<missing>" marker as ReadBytes.
QByteArray readRaw(const QByteArray& path) {
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return "<missing>";
    return file.readAll();
}

// The names in a trash's files folder.
QStringList trashed(const QString& trash) {
    // The trash keeps trashed entries under "files" and their records under "info".
    return NamesIn(trash + "/files");
}

// mebibytes << 20 gives the byte count, so 24 makes 25165824 bytes. Every 4096th byte holds its
// block number cut to a char, so i = 8192 stores 2 and the blocks differ from each other.
QByteArray bigBytes(int mebibytes) {
    QByteArray bytes(mebibytes << 20, '\0');
    for (int i = 0; i < bytes.size(); i += 4096)
        bytes[i] = char(i / 4096);
    return bytes;
}

} // namespace

class TestFileOperation : public QObject {
    Q_OBJECT
private slots:
    void init();
    void copyKeepsContentModeAndTime();
    void copyIntoFolderWithSlash();
    void overwriteAnswers_data();
    void overwriteAnswers();
    void yesToAllAsksOnce();
    void copyOntoHardLinkLeavesTheOtherName();
    void cancelHalfwayLeavesNothing();
    void cancelKeepsOldTarget();
    void copyFolderTree();
    void copyManyFilesIntoAReadOnlyFolder();
    void copyFolderIntoItselfRefused();
    void copyOntoItselfRefused();
    void fifoRefusedOthersGoOn();
    void missingDestination();
    void renameOnCollision();
    void moveWithinVolume();
    void moveMergesFolders();
    void moveAcrossVolumes();
    void fullDiskKeepsOldTargetAndSource();
    void renameNeverReplaces();
    void deleteToTrash();
    void deleteRawName();
    void noTrashAsksBeforeDeleting_data();
    void noTrashAsksBeforeDeleting();
    void copyMoveRawNames();

private:
    // Replaced in init before each test, so no test sees another's files.
    std::unique_ptr<TestWorld> m_world;
};

void TestFileOperation::init() {
    m_world = std::make_unique<TestWorld>();
    // The trash lives inside the world, so each test starts with an empty one.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_world->path("data")));
}

// A copy must keep the data, the permission bits (0640) and the modification time, leave the
// source alone and create no extra names in the target.
void TestFileOperation::copyKeepsContentModeAndTime() {
    const QString source = m_world->file("src/a.txt", "alpha");
    ::chmod(raw(source).constData(), 0640);
    // Both access and modification time are set to 1000000000 seconds so the copy's time can be
    // compared exactly.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, raw(source).constData(), times, 0);
    const QString target = m_world->dir("dst");
    ScriptedFeedback feedback;
    TFileOperation op = operation(foCopy, {raw(source)}, target);
    QVERIFY(op.Execute(feedback));
    // dir returns its path with a trailing slash, so the file name is appended directly.
    QCOMPARE(ReadBytes(target + "a.txt"), QByteArray("alpha"));
    QCOMPARE(ReadBytes(source), QByteArray("alpha"));
    struct stat info {};
    QCOMPARE(::stat(raw(target + "a.txt").constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0640u);
    QCOMPARE(qint64(info.st_mtim.tv_sec), qint64(1000000000));
    // At least one progress report was flagged as syncing before the copy was counted complete.
    QVERIFY(feedback.sawSyncing);
    QCOMPARE(NamesIn(target), QStringList{"a.txt"});
    QCOMPARE(op.Completed(), 1);
}

void TestFileOperation::copyIntoFolderWithSlash() {
    const QString source = m_world->file("src/b.bin", "b");
    const QString target = m_world->dir("dst");
    ScriptedFeedback feedback;
    TFileOperation op;
    // setSource takes several paths joined by ';'. With no mode set, the files still land in the
    // destination even though its trailing slash was cut off.
    op.setSource(source + ";" + m_world->file("src/c.bin", "c"));
    op.setDestination(target.chopped(1));
    QVERIFY(op.Execute(feedback));
    QCOMPARE(NamesIn(target), QStringList({"b.bin", "c.bin"}));
}

// Overwrite travels as int because the data table only holds types Qt knows. No keeps the old file
// and Cancel aborts, and neither counts as a failure.
void TestFileOperation::overwriteAnswers_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("aborted");
    QTest::newRow("yes") << int(Overwrite::Yes) << QByteArray("new") << false;
    QTest::newRow("no") << int(Overwrite::No) << QByteArray("old") << false;
    QTest::newRow("cancel") << int(Overwrite::Cancel) << QByteArray("old") << true;
}

void TestFileOperation::overwriteAnswers() {
    QFETCH(int, answer);
    QFETCH(QByteArray, content);
    QFETCH(bool, aborted);
    const QString source = m_world->file("src/a.txt", "new");
    m_world->file("dst/a.txt", "old");
    ScriptedFeedback feedback;
    // One scripted answer; any further question would get Cancel.
    feedback.answers = {Overwrite(answer)};
    TFileOperation op = operation(foCopy, {raw(source)}, m_world->path("dst"));
    op.Execute(feedback);
    // Exactly one question was asked, and it named the existing target.
    QCOMPARE(feedback.askedTargets, QList<QByteArray>{raw(m_world->path("dst/a.txt"))});
    QCOMPARE(ReadBytes(m_world->path("dst/a.txt")), content);
    QCOMPARE(op.AbortByUser(), aborted);
    QVERIFY(op.Failures().isEmpty());
    QCOMPARE(NamesIn(m_world->path("dst")), QStringList{"a.txt"});
}

void TestFileOperation::yesToAllAsksOnce() {
    QList<QByteArray> sources;
    for (const char* name : {"1", "2", "3"}) {
        sources << raw(m_world->file(QString("src/") + name, "new"));
        m_world->file(QString("dst/") + name, "old");
    }
    ScriptedFeedback feedback;
    // The first question gets No and the second YesToAll, so the third file is copied without
    // asking. That makes two asked, two completed and one skipped.
    feedback.answers = {Overwrite::No, Overwrite::YesToAll};
    TFileOperation op = operation(foCopy, sources, m_world->path("dst"));
    op.Execute(feedback);
    QCOMPARE(feedback.askedTargets.size(), 2);
    QCOMPARE(ReadBytes(m_world->path("dst/1")), QByteArray("old"));
    QCOMPARE(ReadBytes(m_world->path("dst/2")), QByteArray("new"));
    QCOMPARE(ReadBytes(m_world->path("dst/3")), QByteArray("new"));
    QCOMPARE(op.Completed(), 2);
    QCOMPARE(op.Skipped(), 1);
}

// dst/a.txt is a hard link to snapshot/a.txt. After the overwrite only the dst name shows the new
// data, so the copy replaced the entry and did not write into the shared file.
void TestFileOperation::copyOntoHardLinkLeavesTheOtherName() {
    // A copy replaces the entry at its name; a save, by contrast, edits every name's content.
    const QString source = m_world->file("src/a.txt", "new");
    const QString kept = m_world->file("snapshot/a.txt", "old");
    m_world->dir("dst");
    QCOMPARE(::link(raw(kept).constData(), raw(m_world->path("dst/a.txt")).constData()), 0);
    ScriptedFeedback feedback;
    feedback.answers = {Overwrite::Yes};
    TFileOperation op = operation(foCopy, {raw(source)}, m_world->path("dst"));
    QVERIFY(op.Execute(feedback));
    QCOMPARE(ReadBytes(m_world->path("dst/a.txt")), QByteArray("new"));
    QCOMPARE(ReadBytes(kept), QByteArray("old"));
}

// The copy is cancelled once 8 << 20 = 8388608 bytes of the 24 MiB file are done. The partial copy
// is gone, the second file is never copied, no failure is recorded and the source keeps its full
// size.
void TestFileOperation::cancelHalfwayLeavesNothing() {
    const QString source = m_world->file("src/big.bin", bigBytes(24));
    const QString second = m_world->file("src/later.txt", "later");
    ScriptedFeedback feedback;
    feedback.cancelAtBytes = 8 << 20;
    TFileOperation op = operation(foCopy, {raw(source), raw(second)}, m_world->dir("dst"));
    QVERIFY(!op.Execute(feedback));
    QVERIFY(op.AbortByUser());
    QVERIFY(op.Failures().isEmpty());
    QCOMPARE(NamesIn(m_world->path("dst")), QStringList());
    QCOMPARE(QFileInfo(source).size(), qint64(24 << 20));
}

// Even after Yes to overwrite, cancelling midway leaves the old target's data and no stray name in
// dst.
void TestFileOperation::cancelKeepsOldTarget() {
    const QString source = m_world->file("src/big.bin", bigBytes(24));
    m_world->file("dst/big.bin", "the old one");
    ScriptedFeedback feedback;
    feedback.answers = {Overwrite::Yes};
    feedback.cancelAtBytes = 8 << 20;
    TFileOperation op = operation(foMove, {raw(source)}, m_world->path("dst"));
    // Across no volume a move is a rename: copy instead, to cancel inside the data.
    op.setMode(foCopy);
    op.Execute(feedback);
    QVERIFY(op.AbortByUser());
    QCOMPARE(ReadBytes(m_world->path("dst/big.bin")), QByteArray("the old one"));
    QCOMPARE(NamesIn(m_world->path("dst")), QStringList{"big.bin"});
}

// The tree holds a nested file, an empty folder and a relative symlink. The copied link resolves
// to the copied a.txt, so the relative target is kept and not rewritten toward the source.
void TestFileOperation::copyFolderTree() {
    m_world->file("src/tree/a.txt", "a");
    m_world->file("src/tree/sub/b.txt", "b");
    m_world->dir("src/tree/empty");
    ::symlink("a.txt", raw(m_world->path("src/tree/link")).constData());
    ScriptedFeedback feedback;
    TFileOperation op = operation(foCopy, {raw(m_world->path("src/tree"))}, m_world->dir("dst"));
    QVERIFY(op.Execute(feedback));
    QCOMPARE(NamesIn(m_world->path("dst/tree")), QStringList({"a.txt", "empty", "link", "sub"}));
    QCOMPARE(ReadBytes(m_world->path("dst/tree/sub/b.txt")), QByteArray("b"));
    QCOMPARE(QFileInfo(m_world->path("dst/tree/link")).symLinkTarget(),
             m_world->path("dst/tree/a.txt"));
    QCOMPARE(ReadBytes(m_world->path("src/tree/a.txt")), QByteArray("a"));
}

// More files than one sync batch: all arrive, no temporary file stays, and the folder gets
// its source's mode and time only after its files are in place.
void TestFileOperation::copyManyFilesIntoAReadOnlyFolder() {
    // Names are zero-padded to three digits (f000 to f699), so sorting by name matches creation
    // order and NamesIn can be compared with this list.
    QStringList names;
    for (int i = 0; i < 700; ++i) {
        names.append(QStringLiteral("f%1.txt").arg(i, 3, 10, QChar('0')));
        m_world->file("src/ro/" + names.last(), names.last().toUtf8());
    }
    const QByteArray folder = raw(m_world->path("src/ro"));
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, folder.constData(), times, 0), 0);
    // The source folder is made read-only only after its files exist, because they could not be
    // created later.
    QCOMPARE(::chmod(folder.constData(), 0555), 0);
    ScriptedFeedback feedback;
    TFileOperation op = operation(foCopy, {folder}, m_world->dir("dst"));
    const bool done = op.Execute(feedback);
    ::chmod(folder.constData(), 0755);
    QVERIFY(done);
    QCOMPARE(NamesIn(m_world->path("dst/ro")), names);
    QCOMPARE(ReadBytes(m_world->path("dst/ro/f699.txt")), QByteArray("f699.txt"));
    struct stat copied {};
    QCOMPARE(::stat(raw(m_world->path("dst/ro")).constData(), &copied), 0);
    // The copy ends with the source's 0555 mode and its time, which only works if they are applied
    // after its files are written.
    QCOMPARE(int(copied.st_mode & 07777), 0555);
    QCOMPARE(qint64(copied.st_mtim.tv_sec), qint64(1000000000));
    ::chmod(raw(m_world->path("dst/ro")).constData(), 0755);
}

// The destination is the source folder itself. The copy is refused with exactly one failure and
// this message, and nothing new appears inside the tree.
void TestFileOperation::copyFolderIntoItselfRefused() {
    m_world->file("src/tree/a.txt", "a");
    ScriptedFeedback feedback;
    TFileOperation op =
        operation(foCopy, {raw(m_world->path("src/tree"))}, m_world->path("src/tree/"));
    QVERIFY(!op.Execute(feedback));
    QCOMPARE(op.Failures().size(), 1);
    QCOMPARE(op.Failures().first().reason, QString("A folder cannot be copied into itself."));
    QCOMPARE(NamesIn(m_world->path("src/tree")), QStringList{"a.txt"});
}

// Copying a file into its own folder is refused even though the script answers Yes, and the file
// keeps its data.
void TestFileOperation::copyOntoItselfRefused() {
    const QString source = m_world->file("src/a.txt", "keep me");
    ScriptedFeedback feedback;
    feedback.answers = {Overwrite::Yes};
    TFileOperation op = operation(foCopy, {raw(source)}, m_world->path("src"));
    QVERIFY(!op.Execute(feedback));
    QCOMPARE(op.Failures().size(), 1);
    QCOMPARE(ReadBytes(source), QByteArray("keep me"));
    QCOMPARE(NamesIn(m_world->path("src")), QStringList{"a.txt"});
}

// The named pipe fails with its own failure naming its path, the following file is still copied,
// and Execute returns false because a failure exists.
void TestFileOperation::fifoRefusedOthersGoOn() {
    const QString fifo = m_world->path("src/pipe");
    m_world->dir("src");
    QCOMPARE(::mkfifo(raw(fifo).constData(), 0600), 0);
    const QString file = m_world->file("src/z.txt", "z");
    ScriptedFeedback feedback;
    TFileOperation op = operation(foCopy, {raw(fifo), raw(file)}, m_world->dir("dst"));
    QVERIFY(!op.Execute(feedback));
    QCOMPARE(op.Completed(), 1);
    QCOMPARE(op.Failures().size(), 1);
    QCOMPARE(op.Failures().first().path, raw(fifo));
    QVERIFY(op.Failures().first().reason.contains("named pipe"));
    QCOMPARE(NamesIn(m_world->path("dst")), QStringList{"z.txt"});
}

// A move to a folder that does not exist fails once and leaves the source in place.
void TestFileOperation::missingDestination() {
    const QString source = m_world->file("src/a.txt", "a");
    ScriptedFeedback feedback;
    TFileOperation op = operation(foMove, {raw(source)}, m_world->path("nowhere"));
    QVERIFY(!op.Execute(feedback));
    QCOMPARE(op.Failures().size(), 1);
    QVERIFY(QFileInfo::exists(source));
}

// With fofRenameOnCollision nothing is asked. The new copy is named with " (2)" before the
// extension and the old file is left alone.
void TestFileOperation::renameOnCollision() {
    const QString source = m_world->file("src/a.txt", "new");
    m_world->file("dst/a.txt", "old");
    ScriptedFeedback feedback;
    TFileOperation op =
        operation(foCopy, {raw(source)}, m_world->path("dst"), fofRenameOnCollision);
    QVERIFY(op.Execute(feedback));
    QVERIFY(feedback.askedTargets.isEmpty());
    QCOMPARE(ReadBytes(m_world->path("dst/a.txt")), QByteArray("old"));
    QCOMPARE(ReadBytes(m_world->path("dst/a (2).txt")), QByteArray("new"));
}

// Five files moved on the same volume all arrive, and the source folder is left empty.
void TestFileOperation::moveWithinVolume() {
    QList<QByteArray> sources;
    for (int i = 0; i < 5; ++i)
        sources << raw(m_world->file(QString("src/f%1").arg(i), QByteArray::number(i)));
    ScriptedFeedback feedback;
    TFileOperation op = operation(foMove, sources, m_world->dir("dst"));
    QVERIFY(op.Execute(feedback));
    QCOMPARE(NamesIn(m_world->path("src")), QStringList());
    QCOMPARE(NamesIn(m_world->path("dst")).size(), 5);
    QCOMPARE(ReadBytes(m_world->path("dst/f3")), QByteArray("3"));
}

// Existing folders are merged. The declined both.txt keeps "theirs" in dst, and Execute still
// returns false although no failure was forced.
void TestFileOperation::moveMergesFolders() {
    m_world->file("src/tree/new.txt", "new");
    m_world->file("src/tree/both.txt", "mine");
    m_world->file("dst/tree/old.txt", "old");
    m_world->file("dst/tree/both.txt", "theirs");
    ScriptedFeedback feedback;
    feedback.answers = {Overwrite::No};
    TFileOperation op = operation(foMove, {raw(m_world->path("src/tree"))}, m_world->path("dst"));
    QVERIFY(!op.Execute(feedback));
    QCOMPARE(NamesIn(m_world->path("dst/tree")), QStringList({"both.txt", "new.txt", "old.txt"}));
    QCOMPARE(ReadBytes(m_world->path("dst/tree/both.txt")), QByteArray("theirs"));
    // The file the user kept back stays where it was, with its folder.
    QCOMPARE(NamesIn(m_world->path("src/tree")), QStringList{"both.txt"});
}

// Moving a folder and a file onto another volume puts both there and empties the source folder.
void TestFileOperation::moveAcrossVolumes() {
    SmallVolume volume;
    if (!volume.mounted()) QSKIP("needs root to mount a small volume");
    m_world->file("src/tree/a.txt", "a");
    const QString file = m_world->file("src/b.txt", "b");
    ScriptedFeedback feedback;
    TFileOperation op =
        operation(foMove, {raw(m_world->path("src/tree")), raw(file)}, volume.path(""));
    QVERIFY(op.Execute(feedback));
    QCOMPARE(ReadBytes(volume.path("tree/a.txt")), QByteArray("a"));
    QCOMPARE(ReadBytes(volume.path("b.txt")), QByteArray("b"));
    QCOMPARE(NamesIn(m_world->path("src")), QStringList());
}

// A 1 MiB move onto the small volume is expected to fail with a reason. The old target keeps its
// data, no partial file is left, and the source keeps all 1 << 20 bytes.
void TestFileOperation::fullDiskKeepsOldTargetAndSource() {
    SmallVolume volume;
    if (!volume.mounted()) QSKIP("needs root to mount a small volume");
    QFile old(volume.path("big.bin"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old target");
    old.close();
    const QString source = m_world->file("src/big.bin", bigBytes(1));
    ScriptedFeedback feedback;
    feedback.answers = {Overwrite::Yes};
    TFileOperation op = operation(foMove, {raw(source)}, volume.path(""));
    QVERIFY(!op.Execute(feedback));
    QCOMPARE(op.Failures().size(), 1);
    QVERIFY(!op.Failures().first().reason.isEmpty());
    QCOMPARE(ReadBytes(volume.path("big.bin")), QByteArray("old target"));
    QCOMPARE(NamesIn(volume.path("")), QStringList{"big.bin"});
    QCOMPARE(QFileInfo(source).size(), qint64(1 << 20));
}

// A rename never replaces an existing name. The refusal quotes only the file name, and the same
// operation then succeeds once it is given a free name.
void TestFileOperation::renameNeverReplaces() {
    const QString from = m_world->file("a.txt", "a");
    const QString taken = m_world->file("b.txt", "b");
    TQuietFeedback quiet;
    TFileOperation op = operation(foRename, {raw(from)});
    op.setDestination(taken);
    QVERIFY(!op.Execute(quiet));
    QCOMPARE(op.Failures().first().reason, QString("A file named \"b.txt\" exists already."));
    QCOMPARE(ReadBytes(from), QByteArray("a"));
    QCOMPARE(ReadBytes(taken), QByteArray("b"));
    op.setDestination(m_world->path("c.txt"));
    QVERIFY(op.Execute(quiet));
    QCOMPARE(ReadBytes(m_world->path("c.txt")), QByteArray("a"));
    QVERIFY(!QFileInfo::exists(from));
}

// An older a.txt already sits in the trash, so the new one is stored as a.txt.2 with a matching
// .trashinfo file. Its Path line is percent-encoded with '/' kept, and it has a DeletionDate line.
// No question is asked because a trash exists.
void TestFileOperation::deleteToTrash() {
    const QString a = m_world->file("src/a.txt", "a");
    m_world->file("src/tree/b.txt", "b");
    m_world->file("data/Trash/files/a.txt", "an older a");
    m_world->file("data/Trash/info/a.txt.trashinfo", "[Trash Info]\n");
    ScriptedFeedback feedback;
    TFileOperation op = operation(foDelete, {raw(a), raw(m_world->path("src/tree"))}, {},
                                  fofAllowUndo | fofNoConfirmation);
    QVERIFY(op.Execute(feedback));
    QCOMPARE(NamesIn(m_world->path("src")), QStringList());
    const QString trash = m_world->path("data/Trash");
    // The folder is trashed as one entry and its contents are not split up.
    QCOMPARE(trashed(trash), QStringList({"a.txt", "a.txt.2", "tree"}));
    QCOMPARE(ReadBytes(trash + "/files/a.txt.2"), QByteArray("a"));
    const QByteArray info = ReadBytes(trash + "/info/a.txt.2.trashinfo");
    QVERIFY(info.startsWith("[Trash Info]\nPath=" + raw(a).toPercentEncoding("/") + "\n"));
    QVERIFY(info.contains("\nDeletionDate="));
    QVERIFY(feedback.askedPermanently.isEmpty());
}

// The name exists only as bytes; the trash keeps those bytes as the stored name, and the info file
// percent-encodes the non-ASCII byte.
void TestFileOperation::deleteRawName() {
    const QByteArray path = m_world->rawNameFile("src", "caf\xe9.txt", "latin-1 name");
    ScriptedFeedback feedback;
    TFileOperation op = operation(foDelete, {path}, {}, fofAllowUndo | fofNoConfirmation);
    QVERIFY(op.Execute(feedback));
    QVERIFY(!existsRaw(path));
    const QByteArray trash = raw(m_world->path("data/Trash/"));
    QCOMPARE(readRaw(trash + "files/caf\xe9.txt"), QByteArray("latin-1 name"));
    QVERIFY(readRaw(trash + "info/caf\xe9.txt.trashinfo").contains("/caf%E9.txt\n"));
}

void TestFileOperation::noTrashAsksBeforeDeleting_data() {
    QTest::addColumn<bool>("permanently");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// With no trash available, the operation asks once, naming the file. Execute's result follows the
// answer, and declining is not recorded as a failure.
void TestFileOperation::noTrashAsksBeforeDeleting() {
    QFETCH(bool, permanently);
    SmallVolume volume;
    if (!volume.mounted()) QSKIP("needs root to mount a small volume");
    // A file where the volume's trash folder would go leaves the volume without a trash.
    QFile blocker(volume.path(".Trash-" + QString::number(::getuid())));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QFile doomed(volume.path("doomed.txt"));
    QVERIFY(doomed.open(QIODevice::WriteOnly));
    doomed.close();
    ScriptedFeedback feedback;
    feedback.deletePermanently = permanently;
    TFileOperation op =
        operation(foDelete, {raw(volume.path("doomed.txt"))}, {}, fofAllowUndo | fofNoConfirmation);
    QCOMPARE(op.Execute(feedback), permanently);
    QCOMPARE(feedback.askedPermanently, QList<QByteArray>{raw(volume.path("doomed.txt"))});
    QCOMPARE(QFileInfo::exists(volume.path("doomed.txt")), !permanently);
    QVERIFY(op.Failures().isEmpty());
    // Both files are removed before the volume goes out of scope.
    blocker.remove();
    doomed.remove();
}

// Copy, rename and move all carry byte names through unchanged.
void TestFileOperation::copyMoveRawNames() {
    const QByteArray path = m_world->rawNameFile("src", "na\xefve\xff", "raw bytes");
    const QByteArray copied = raw(m_world->dir("copied")) + "na\xefve\xff";
    ScriptedFeedback feedback;
    TFileOperation copy = operation(foCopy, {path}, m_world->path("copied"));
    QVERIFY(copy.Execute(feedback));
    QCOMPARE(readRaw(copied), QByteArray("raw bytes"));

    const QByteArray renamed = raw(m_world->path("copied/")) + "renamed\xfe";
    TFileOperation rename = operation(foRename, {copied});
    // setRawDestination hands the new name over as bytes, so it never passes through a QString.
    rename.setRawDestination(renamed);
    QVERIFY(rename.Execute(feedback));
    QCOMPARE(readRaw(renamed), QByteArray("raw bytes"));
    QVERIFY(!existsRaw(copied));

    // The original raw-named source is moved as well, so it must be gone afterwards.
    TFileOperation move = operation(foMove, {path}, m_world->dir("moved"));
    QVERIFY(move.Execute(feedback));
    QCOMPARE(readRaw(raw(m_world->path("moved/")) + "na\xefve\xff"), QByteArray("raw bytes"));
    QVERIFY(!existsRaw(path));
}

QTEST_GUILESS_MAIN(TestFileOperation)
#include "tst_fileoperation.moc"
