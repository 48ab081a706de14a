/*
 * Tests the directory tree alone: DirTreeModel directly, and the Tdirtree view built on it,
 * against a TestWorld whose volume list each test replaces or extends. pathList() gives each
 * node's path with a leading state letter: "u" before the node has been read, "i" after. An unread
 * volume root shows a placeholder child, " " or "u**", until readNode or expandNode reads it.
 * Tdirtree's Directory() is the selected folder ending in "/", or "?" when nothing is selected.
 * setDirectory, setRawDirectory, goToDrive, refresh and reload each change or reset that
 * selection, and OnChange reports the changes.
 */
#include "browser/DirTreeModel.h"
#include "browser/dirtree.h"

#include "ScriptedPrompter.h"
#include "TestWorld.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using platform::VolumeInfo;
using platform::VolumeType;

// Registers VolumeType so it can be a QTest data column.
Q_DECLARE_METATYPE(VolumeType)

namespace {

// Bytes default to 1 << 30. Tests pass -1 to stand for a volume with no media.
VolumeInfo volume(const QString& root, const QString& caption, VolumeType type,
                  qint64 bytes = 1 << 30) {
    VolumeInfo v;
    v.rootPath = root;
    v.caption = caption;
    v.type = type;
    v.totalBytes = bytes;
    return v;
}

// Collects the captions of the parent's direct children, column 0 only, in model row order.
QStringList childCaptions(const QAbstractItemModel& model, const QModelIndex& parent) {
    QStringList captions;
    for (int row = 0; row < model.rowCount(parent); ++row)
        captions.append(model.index(row, 0, parent).data().toString());
    return captions;
}

} // namespace

class TestDirTree : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeholdersByVolumeType_data();
    void placeholdersByVolumeType();
    void readingIsLazyAndSorted();
    void goToPaths_data();
    void goToPaths();
    void hiddenLevelsFollowDirType();
    void recycleBinFilter();
    void addDirHandlerVetoes();
    void networkVolumesCanBeLeftOut();
    void refreshAfterCurrentDirectoryDeleted();
    void refreshWithNothingSelected();
    void drivesRememberTheirDirectory();
    void nestedVolumesOwnTheirPaths();
    void symlinkLoopsEndTheBranch();
    void nonUtf8DirectoryIsReachable();
    void badVolumesStayQuiet();
    void expandingInTheView();
    void awaitedSubdirectoriesAreSuppliedOrRead();
};

// Fixed and RAM volumes are looked into up front: " " when a subfolder exists, no child when the
// volume holds only files. Removable, CD-ROM, unknown, network and any volume whose size is -1 get
// "u**" unprobed, and only those count as untouched.
void TestDirTree::placeholdersByVolumeType_data() {
    QTest::addColumn<VolumeType>("type");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("withSubdir");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("fixed with a folder") << VolumeType::Fixed << qint64(1 << 30) << true << " ";
    QTest::newRow("fixed, files only") << VolumeType::Fixed << qint64(1 << 30) << false << "";
    QTest::newRow("ram disk probed") << VolumeType::Ram << qint64(1 << 20) << true << " ";
    QTest::newRow("removable not probed")
        << VolumeType::Removable << qint64(1 << 30) << true << "u**";
    QTest::newRow("cd-rom not probed") << VolumeType::CdRom << qint64(1 << 30) << true << "u**";
    QTest::newRow("unknown not probed") << VolumeType::Unknown << qint64(1 << 30) << true << "u**";
    QTest::newRow("network not probed") << VolumeType::Network << qint64(1 << 30) << true << "u**";
    QTest::newRow("no media") << VolumeType::Fixed << qint64(-1) << true << "u**";
}

void TestDirTree::placeholdersByVolumeType() {
    QFETCH(VolumeType, type);
    QFETCH(qint64, bytes);
    QFETCH(bool, withSubdir);
    QFETCH(QString, placeholder);
    TestWorld world;
    const QString root = world.dir("vol");
    world.file("vol/file.txt", "x");
    if (withSubdir) world.dir("vol/folder");
    world.volumes.volumes = {volume(root, "vol", type, bytes)};
    DirTreeModel model;
    model.reload();
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex rootIndex = model.index(0, 0);
    QCOMPARE(rootIndex.data().toString(), QString("vol"));
    // Even a probed root is "u" until it is read.
    QCOMPARE(model.pathList(), QStringList{"u" + root});
    QCOMPARE(childCaptions(model, rootIndex),
             placeholder.isEmpty() ? QStringList{} : QStringList{placeholder});
    QCOMPARE(model.isUntouched(rootIndex), placeholder == "u**");

    // Reading the root turns its "u" into "i" and replaces the placeholder with the real
    // subfolders; files never show.
    model.readNode(rootIndex);
    QCOMPARE(model.pathList().first(), "i" + root);
    QCOMPARE(childCaptions(model, rootIndex), withSubdir ? QStringList{"folder"} : QStringList{});
}

void TestDirTree::readingIsLazyAndSorted() {
    TestWorld world;
    for (const char* dir : {"Docs/sub", "docs", "alpha/deep/deeper", "Beta", ".hidden/inner"})
        world.dir(QString("vol/") + dir);
    world.file("vol/Docs/file.txt", "x");
    world.volumes.volumes = {volume(world.path("vol/"), "vol", VolumeType::Fixed)};
    DirTreeModel model;
    model.reload();
    const QModelIndex root = model.index(0, 0);
    QCOMPARE(childCaptions(model, root), QStringList{" "});

    // Expanding reads the root's children, which become "i", and puts their own children in as
    // "u". For example alpha gets "deep", but deep's "deeper" is not there yet.
    model.expandNode(root);
    // Case-insensitive order; equal names in bytes order.
    QCOMPARE(childCaptions(model, root), (QStringList{".hidden", "alpha", "Beta", "Docs", "docs"}));
    const QString base = world.path("vol/");
    QStringList expected{"i" + base};
    for (const char* dir : {".hidden/", "alpha/", "Beta/", "Docs/", "docs/"})
        expected.append("i" + base + dir);
    for (const char* dir : {".hidden/inner/", "alpha/deep/", "Docs/sub/"})
        expected.append("u" + base + dir);
    QCOMPARE(model.pathList(), expected);
    const QModelIndex alpha = model.index(1, 0, root);
    // pathOf gives the node's path as encoded bytes with a trailing "/".
    QCOMPARE(model.pathOf(alpha), QFile::encodeName(base + "alpha/"));
    QCOMPARE(childCaptions(model, alpha), QStringList{"deep"});
    QCOMPARE(model.rowCount(model.index(0, 0, alpha)), 0); // not read yet
}

void TestDirTree::goToPaths_data() {
    QTest::addColumn<QString>("target");
    // An empty selected value means the world's root itself.
    QTest::addColumn<QString>("selected"); // relative to the world, "?" for none
    QTest::newRow("exact case") << "docs"
                                << "docs/";
    QTest::newRow("the capitalised sibling") << "Docs/sub"
                                             << "Docs/sub/";
    // Matching is case-sensitive: "DOCS" matches neither "Docs" nor "docs", so nothing is
    // selected.
    QTest::newRow("another letter case matches nothing") << "DOCS"
                                                         << "?";
    QTest::newRow("trailing slash added") << "alpha/deep"
                                          << "alpha/deep/";
    // Doubled slashes, "." and ".." are resolved first, so this path ends at alpha/deep/.
    QTest::newRow("cleaned") << "alpha//deep/./../deep/"
                             << "alpha/deep/";
    QTest::newRow("root") << ""
                          << "";
    QTest::newRow("missing") << "alpha/none"
                             << "?";
    QTest::newRow("a file") << "alpha/file.txt"
                            << "?";
    QTest::newRow("below a hidden folder") << ".hidden/inner"
                                           << ".hidden/inner/";
}

// The tree starts with "?". A setDirectory that reaches a folder emits OnChange once; one that
// fails leaves "?" and emits nothing. Afterwards "?" and a relative path are both ignored: the
// selection and the signal count stay as they were.
void TestDirTree::goToPaths() {
    QFETCH(QString, target);
    QFETCH(QString, selected);
    TestWorld world;
    for (const char* dir : {"Docs/sub", "docs", "alpha/deep", ".hidden/inner"})
        world.dir(dir);
    world.file("alpha/file.txt", "x");
    Tdirtree tree;
    QSignalSpy changes(&tree, &Tdirtree::OnChange);
    QCOMPARE(tree.Directory(), QString("?"));
    tree.setDirectory(world.path(target));
    QCOMPARE(tree.Directory(), selected == "?" ? selected : world.path(selected));
    QCOMPARE(changes.count(), selected == "?" ? 0 : 1);
    tree.setDirectory("?");
    QCOMPARE(tree.Directory(), selected == "?" ? selected : world.path(selected));
    tree.setDirectory("relative/path");
    QCOMPARE(changes.count(), selected == "?" ? 0 : 1);
}

void TestDirTree::hiddenLevelsFollowDirType() {
    TestWorld world;
    world.dir(".hidden/inner");
    world.dir("shown");
    Tdirtree tree;
    // The default type includes dtAll, which reaches the hidden folder; setDirType(dtNormal) then
    // reloads, drops the selection and hides it.
    QCOMPARE(tree.DirType(), TDirTypes(dtNormal | dtAll));
    tree.setDirectory(world.path(".hidden/inner"));
    QCOMPARE(tree.Directory(), world.path(".hidden/inner/"));

    tree.setDirType(dtNormal);
    QCOMPARE(tree.Directory(), QString("?")); // a reload drops the selection
    tree.setDirectory(world.path(".hidden/inner"));
    QCOMPARE(tree.Directory(), QString("?"));
    tree.setDirectory(world.path("shown"));
    QCOMPARE(tree.Directory(), world.path("shown/"));
    tree.setDirType(dtNormal | dtHidden);
    tree.setDirectory(world.path(".hidden/inner"));
    QCOMPARE(tree.Directory(), world.path(".hidden/inner/"));
}

void TestDirTree::recycleBinFilter() {
    TestWorld world;
    world.dir(".Trash-1000/files/old");
    world.dir(".Trash/1000/files");
    world.dir("Trash-like/inner");
    // Points XDG_DATA_HOME into the world, so the user trash under it belongs to this test; the
    // scope guard puts the old value back on any exit.
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(world.path("data")));
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", oldDataHome); });
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QCOMPARE(dataHome, world.path("data"));
    QVERIFY(QDir().mkpath(dataHome + "/Trash/files/gone"));
    world.volumes.volumes.append(volume(dataHome + "/", "data", VolumeType::Fixed));

    Tdirtree tree;
    QVERIFY(tree.GoBelowRecycleBin());
    tree.setDirectory(world.path(".Trash-1000/files/old"));
    QCOMPARE(tree.Directory(), world.path(".Trash-1000/files/old/"));

    // With this off, a trash folder itself can still be selected, but a path below one leaves the
    // previous folder selected, and the bin's node shows no children. ".Trash/1000" is refused the
    // same way, while "Trash-like" is an ordinary folder.
    tree.setGoBelowRecycleBin(false);
    tree.setDirectory(world.path(".Trash-1000"));
    QCOMPARE(tree.Directory(), world.path(".Trash-1000/")); // the bin itself stays
    tree.setDirectory(world.path(".Trash-1000/files"));
    QCOMPARE(tree.Directory(), world.path(".Trash-1000/"));
    QCOMPARE(tree.model()->rowCount(tree.currentIndex()), 0);
    tree.setDirectory(world.path(".Trash/1000"));
    QCOMPARE(tree.Directory(), world.path(".Trash-1000/"));
    tree.setDirectory(world.path("Trash-like/inner"));
    QCOMPARE(tree.Directory(), world.path("Trash-like/inner/"));
    tree.setDirectory(dataHome + "/Trash");
    QCOMPARE(tree.Directory(), dataHome + "/Trash/");
    tree.setDirectory(dataHome + "/Trash/files/gone");
    QCOMPARE(tree.Directory(), dataHome + "/Trash/");
}

void TestDirTree::addDirHandlerVetoes() {
    TestWorld world;
    world.dir("keep/inner");
    world.dir("drop/inner");
    Tdirtree tree;
    QStringList asked;
    // The handler receives each folder path with a trailing "/", the world root included.
    // Returning false for ".../drop/" leaves drop out of the tree, so drop/inner cannot be
    // selected.
    tree.setOnAddDir([&](const QString& path) {
        asked.append(path);
        return !path.endsWith("/drop/");
    });
    tree.reload();
    tree.setDirectory(world.path("drop/inner"));
    QCOMPARE(tree.Directory(), QString("?"));
    tree.setDirectory(world.path("keep/inner"));
    QCOMPARE(tree.Directory(), world.path("keep/inner/"));
    QVERIFY(asked.contains(world.path("drop/")));
    QVERIFY(asked.contains(world.path()));
}

void TestDirTree::networkVolumesCanBeLeftOut() {
    TestWorld world;
    world.volumes.volumes.append(volume(world.dir("net"), "net", VolumeType::Network));
    Tdirtree tree;
    // Two roots: the default "/" and the added network volume. Disallowing network leaves only
    // "/".
    QCOMPARE(tree.model()->rowCount(), 2);
    QVERIFY(tree.AllowNetwork());
    tree.setAllowNetwork(false);
    QCOMPARE(tree.model()->rowCount(), 1);
    QCOMPARE(tree.model()->index(0, 0).data().toString(), QString("/"));
}

void TestDirTree::refreshAfterCurrentDirectoryDeleted() {
    TestWorld world;
    world.dir("alpha/deep");
    world.dir("beta");
    Tdirtree tree;
    tree.setDirectory(world.path("beta"));
    tree.refresh();
    QCOMPARE(tree.Directory(), world.path("beta/"));

    tree.setDirectory(world.path("alpha/deep"));
    QVERIFY(QDir(world.path("alpha/deep")).removeRecursively());
    QSignalSpy changes(&tree, &Tdirtree::OnChange);
    // The selected folder is gone, so refresh selects the world root and emits OnChange at least
    // once.
    tree.refresh();
    QCOMPARE(tree.Directory(), world.path());
    QVERIFY(changes.count() >= 1);
}

void TestDirTree::refreshWithNothingSelected() {
    TestWorld world;
    const QString usb = world.dir("usb");
    const QString disk = world.dir("disk");
    world.dir("disk/work");
    world.volumes.volumes = {volume(usb, "usb", VolumeType::Removable),
                             volume(disk, "disk", VolumeType::Fixed)};
    Tdirtree tree;
    tree.setDirectory(disk + "work");
    tree.reload();
    // The reload dropped the selection. refresh then skips the removable usb volume, which is not
    // probed, and takes disk at its remembered "work".
    QCOMPARE(tree.Directory(), QString("?"));
    tree.refresh(); // the first volume that was probed, at its remembered directory
    QCOMPARE(tree.Directory(), disk + "work/");

    // When that directory cannot be opened any more, the volume's node itself is selected.
    world.dir("usb/stick");
    world.volumes.volumes = {volume(usb, "usb", VolumeType::Removable)};
    tree.reload();
    tree.setDirectory(usb + "stick");
    QCOMPARE(tree.Directory(), usb + "stick/");
    QVERIFY(QDir(usb + "stick").removeRecursively());
    tree.reload();
    tree.refresh();
    // Here usb is the only volume, and its remembered folder has been deleted, so refresh selects
    // the usb root itself.
    QCOMPARE(tree.Directory(), usb);
}

void TestDirTree::drivesRememberTheirDirectory() {
    TestWorld world;
    const QString a = world.dir("volA");
    const QString b = world.dir("volB");
    world.dir("volA/x/y");
    world.dir("volB/one");
    world.dir("volB/two");
    world.volumes.volumes = {volume(a, "volA", VolumeType::Fixed),
                             volume(b, "volB", VolumeType::Fixed)};
    Tdirtree tree;
    // chopped(1) removes the root's trailing "/"; the path still resolves to the volume root b.
    tree.setDirectory(b.chopped(1)); // a volume root named without its "/"
    QCOMPARE(tree.Directory(), b);
    tree.setDirectory(a + "x/y");
    QCOMPARE(tree.currentDrive(), a);
    // goToDrive returns to each volume's last selected folder, and to the root when none was
    // chosen yet.
    tree.goToDrive(b);
    QCOMPARE(tree.Directory(), b);
    tree.setDirectory(b + "two");
    tree.goToDrive(a);
    QCOMPARE(tree.Directory(), a + "x/y/");
    tree.goToDrive(b);
    QCOMPARE(tree.Directory(), b + "two/");

    QSignalSpy changes(&tree, &Tdirtree::OnChange);
    tree.goToDrive(b); // the current volume: nothing happens
    QCOMPARE(tree.Directory(), b + "two/");
    QCOMPARE(changes.count(), 0);

    tree.goToDrive(a);
    tree.setDirectory(b + "one");
    QVERIFY(QDir(a + "x").removeRecursively());
    // Volume a remembered x/y, which was deleted, so the root is selected. After refresh, b still
    // goes back to "one".
    tree.goToDrive(a); // the remembered one is gone: the root
    QCOMPARE(tree.Directory(), a);
    tree.refresh(); // remembered directories survive a reload
    tree.goToDrive(b);
    QCOMPARE(tree.Directory(), b + "one/");
}

void TestDirTree::nestedVolumesOwnTheirPaths() {
    TestWorld world;
    const QString inner = world.dir("mnt/usb");
    world.dir("mnt/usb/photos");
    world.volumes.volumes.append(volume(inner, "usb", VolumeType::Fixed));
    Tdirtree tree;
    tree.setDirectory(inner + "photos");
    QCOMPARE(tree.Directory(), inner + "photos/");
    QCOMPARE(tree.currentDrive(), inner);
    // The folder under the inner mount hangs below the "usb" volume's node, while "mnt" itself
    // belongs to the root volume at the world's path.
    QCOMPARE(tree.currentIndex().parent().data().toString(), QString("usb"));
    tree.setDirectory(world.path("mnt"));
    QCOMPARE(tree.currentDrive(), world.path());
}

void TestDirTree::symlinkLoopsEndTheBranch() {
    TestWorld world;
    const QString top = world.dir("top");
    world.dir("top/child");
    world.dir("other");
    // Links: child/up and self point at top, toOther points at other, and other/back points back
    // at top.
    QVERIFY(QFile::link(top, top + "child/up"));
    QVERIFY(QFile::link(top, top + "self"));
    QVERIFY(QFile::link(world.path("other"), top + "toOther"));
    QVERIFY(QFile::link(top, world.path("other/back")));
    Tdirtree tree;
    tree.setDirectory(top + "child/up");
    QCOMPARE(tree.Directory(), top + "child/up/");
    DirTreeModel* model = tree.pathModel();
    const QModelIndex up = tree.currentIndex();
    model->expandNode(up);
    // The link target is an ancestor on the branch, so the node stays empty and the path below it
    // stops at up/.
    QCOMPARE(model->rowCount(up), 0); // a link to a folder above it is not opened
    tree.setDirectory(top + "child/up/child");
    QCOMPARE(tree.Directory(), top + "child/up/");

    // A cycle over two links ends where it meets a folder already on the branch.
    tree.setDirectory(top + "toOther/back");
    QCOMPARE(tree.Directory(), top + "toOther/back/");
    model->expandNode(tree.currentIndex());
    QCOMPARE(model->rowCount(tree.currentIndex()), 0);
    // self/, a link to top met directly under top, is still listed as read.
    QVERIFY(model->pathList().contains("i" + top + "self/"));
}

void TestDirTree::nonUtf8DirectoryIsReachable() {
    TestWorld world;
    const QByteArray odd = QFile::encodeName(world.path()) + "caf\xe9";
    QVERIFY(QDir().mkpath(world.path("plain")));
    QVERIFY(::mkdir(odd.constData(), 0755) == 0);
    QVERIFY(::mkdir((odd + "/inside").constData(), 0755) == 0);
    Tdirtree tree;
    // The raw path gets a trailing "/". The QString view of it contains U+FFFD, the replacement
    // character, because the bytes do not decode as UTF-8.
    tree.setRawDirectory(odd + "/inside");
    QCOMPARE(tree.rawDirectory(), odd + "/inside/");
    QVERIFY(tree.Directory().contains(QChar(QChar::ReplacementCharacter)));
    tree.setDirectory(world.path("plain"));
    QCOMPARE(tree.Directory(), world.path("plain/"));
}

void TestDirTree::badVolumesStayQuiet() {
    TestWorld world;
    ScriptedPrompter prompter;
    const QString gone = world.path("gone/");
    const QString empty = world.dir("floppy");
    world.volumes.volumes.append(volume(gone, "gone", VolumeType::Fixed));
    world.volumes.volumes.append(volume(empty, "fd0", VolumeType::Floppy, -1));
    world.volumes.volumes.append(volume(QString(), "fd1", VolumeType::Floppy, -1));
    Tdirtree tree;
    DirTreeModel* model = tree.pathModel();
    // Three rows: the default root, "gone" and fd0. fd1 has an empty root path and gets no node.
    QCOMPARE(model->rowCount(), 3); // a floppy entry without a mount has no node
    const QModelIndex goneRoot = model->rootIndexOf(QFile::encodeName(gone));
    // gone's root does not exist, so it has no children, even after expanding.
    QCOMPARE(model->rowCount(goneRoot), 0);
    model->expandNode(goneRoot);
    QCOMPARE(model->rowCount(goneRoot), 0);
    const QModelIndex floppy = model->rootIndexOf(QFile::encodeName(empty));
    // fd0, size -1, starts unprobed with "u**" and is empty once expanded.
    QCOMPARE(childCaptions(*model, floppy), QStringList{"u**"});
    model->expandNode(floppy);
    QCOMPARE(model->rowCount(floppy), 0);
    tree.setDirectory(gone + "x");
    QCOMPARE(tree.Directory(), QString("?"));
    tree.goToDrive(gone); // its node is selected and simply stays empty
    QCOMPARE(tree.Directory(), gone);
    QCOMPARE(model->rowCount(tree.currentIndex()), 0);

    const QString locked = world.dir("locked/inner");
    // Permissions are cleared. As root, reading would still succeed, so the row check runs only
    // for other users; the permissions are restored afterwards.
    QVERIFY(QFile::setPermissions(world.path("locked"), QFileDevice::Permissions()));
    tree.refresh();
    tree.setDirectory(world.path("locked"));
    if (::geteuid() != 0) QCOMPARE(tree.model()->rowCount(tree.currentIndex()), 0);
    QFile::setPermissions(world.path("locked"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // None of these bad volumes or unreadable folders produced a message.
    QVERIFY(prompter.messages.isEmpty());
}

void TestDirTree::expandingInTheView() {
    TestWorld world;
    world.dir("vol/a/b/c");
    world.dir("vol/z");
    world.volumes.volumes = {volume(world.path("vol/"), "vol", VolumeType::Fixed)};
    Tdirtree tree;
    tree.resize(300, 400);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    const QModelIndex root = tree.model()->index(0, 0);
    // Expanding in the shown view reads a and z, and one level below a ("b"), but not c.
    // hasChildren is true for a and false for z.
    tree.expand(root);
    QCOMPARE(childCaptions(*tree.model(), root), (QStringList{"a", "z"}));
    const QModelIndex a = tree.model()->index(0, 0, root);
    QCOMPARE(childCaptions(*tree.model(), a), QStringList{"b"}); // one level further read
    QVERIFY(tree.model()->hasChildren(a));
    QVERIFY(!tree.model()->hasChildren(tree.model()->index(1, 0, root)));

    QSignalSpy changes(&tree, &Tdirtree::OnChange);
    // Selecting through the view emits OnChange once and updates Directory(). The tree is
    // read-only, with no edit triggers.
    tree.setCurrentIndex(a);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(tree.Directory(), world.path("vol/a/"));
    QVERIFY(tree.Readonly());
    QCOMPARE(tree.editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestDirTree::awaitedSubdirectoriesAreSuppliedOrRead() {
    TestWorld world;
    for (const char* dir : {"vol/home/Sub", "vol/home/b", "vol/home/.dot", "vol/o/other/x",
                            "vol/t/third/y"})
        world.dir(dir);
    world.volumes.volumes = {volume(world.path("vol/"), "vol", VolumeType::Fixed)};
    Tdirtree tree;
    DirTreeModel& model = *tree.pathModel();
    // With awaitTargets set, setRawDirectory leaves the target unread ("u", no rows) and records
    // it in awaited().
    model.awaitTargets = true;
    const QByteArray home = QFile::encodeName(world.path("vol/home/"));
    tree.setRawDirectory(home);
    QCOMPARE(model.awaited(), home);
    QCOMPARE(model.rowCount(tree.currentIndex()), 0);
    QVERIFY(model.pathList().contains("u" + world.path("vol/home/")));

    // Entries as a file list reads them: unsorted, with the dot entries and files.
    const auto entry = [](const char* name, bool isDir) {
        DirEntry e;
        e.name = name;
        e.isDir = isDir;
        return e;
    };
    model.supplySubdirectories(home, {entry(".", true), entry("..", true), entry("b", true),
                                      entry("f.txt", false), entry("Sub", true),
                                      entry(".dot", true)});
    // ".", ".." and the file are dropped, and the rest is sorted with case ignored: ".dot", then
    // "b", then "Sub". Supplying the awaited folder clears awaited() and marks the node as read.
    QCOMPARE(childCaptions(model, tree.currentIndex()), (QStringList{".dot", "b", "Sub"}));
    QVERIFY(model.awaited().isEmpty());
    QVERIFY(model.pathList().contains("i" + world.path("vol/home/")));

    // Left before anything supplied it, the awaited folder reads its subdirectories itself.
    tree.setDirectory(world.path("vol/o/other"));
    const QModelIndex other = tree.currentIndex();
    QCOMPARE(model.rowCount(other), 0);
    tree.setDirectory(world.path("vol/home"));
    // Leaving other before anything was supplied makes the tree read it itself, so "x" appears and
    // nothing stays awaited.
    QCOMPARE(childCaptions(model, other), QStringList{"x"});
    QVERIFY(model.awaited().isEmpty());
    // Going to the folder already selected lists nothing anew: the tree reads it.
    tree.setDirectory(world.path("vol/t/third"));
    // The second call names the folder already selected, so the tree reads it itself and "y"
    // appears.
    tree.setDirectory(world.path("vol/t/third"));
    QCOMPARE(childCaptions(model, tree.currentIndex()), QStringList{"y"});
}

QTEST_MAIN(TestDirTree)
#include "tst_dirtree.moc"
