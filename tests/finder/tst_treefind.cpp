/*
 * Runs the tree search directly, without a window, over files in a scratch volume and checks what
 * ends up in Results. A scan is set up through Options bits, a FileSpec made of a root path plus a
 * mask, and optional callbacks. OnRunning reports start and end, OnScan reports each directory or
 * archive entered, and StopRequested is asked whether to stop. A result line is raw bytes: a path
 * for a file, or an inner name, a tab and the archive path for a zip match. The tests cover masks,
 * drive choice, attribute filtering, what is not entered or followed, damaged input, order,
 * stopping and errors.
 */
#include "finder/TreeFind.h"

#include "TestWorld.h"
#include "ZipFixtures.h"
#include "base/KorError.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// A world whose one volume is its folder vol/, away from the world's own settings folders.
class FindWorld {
public:
    // The world's first volume is pointed at vol/, so drive-based scans see only this folder.
    // Every helper prefixes vol/ to the path it is given.
    FindWorld() { m_world.volumes.volumes[0].rootPath = m_world.dir("vol"); }
    QString path(const QString& relative = {}) const { return m_world.path("vol/" + relative); }
    QString file(const QString& relative, const QByteArray& bytes = {}) {
        return m_world.file("vol/" + relative, bytes);
    }
    QString dir(const QString& relative) { return m_world.dir("vol/" + relative); }
    QByteArray rawNameFile(const QString& folder, const QByteArray& name) {
        return m_world.rawNameFile("vol/" + folder, name);
    }
    QList<platform::VolumeInfo>& volumes() { return m_world.volumes.volumes; }

private:
    TestWorld m_world;
};

QByteArray raw(const QString& path) {
    return QFile::encodeName(path);
}

// Sorts a copy, for comparisons where the walk order is not being tested.
QByteArrayList sorted(QByteArrayList lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Runs a scan of the world's volume for the mask with the options given.
QByteArrayList scan(const FindWorld& world, const QByteArray& mask, quint16 options) {
    TTreeFind find;
    find.Options = options;
    find.FileSpec = raw(world.path()) + mask;
    find.Execute();
    return find.Results;
}

// All three attribute bits are set so that no file is filtered out by attributes; attributesFilter
// drops one bit at a time.
constexpr quint16 kAllAttributes = 0x0007;

} // namespace

class TestTreeFind : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsByMask_data();
    void findsByMask();
    void currentDrive();
    void noDriveChosen();
    void fixedDrivesOnly();
    void dotDirectoriesNotEntered();
    void attributesFilter();
    void linkedDirectoriesNotFollowed();
    void archivesIncluded();
    void archivesOnly();
    void damagedArchiveSkippedAlone();
    void unreadableDirectorySkippedAlone();
    void depthFirstOrder();
    void stopPartway();
    void stopBeforeStart();
    void rawNamesKept();
    void missingRootIsAnError();
};

// Masks match names case-insensitively across subfolders. An empty mask acts as *.*, which needs a
// dot, so README is left out. [n-r]* is a letter range that catches NOTES.TXT, README and read.me.
void TestTreeFind::findsByMask_data() {
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("txt") << QByteArray("*.txt") << QStringList{"NOTES.TXT", "docs/a.txt"};
    QTest::newRow("empty means *.*")
        << QByteArray() << QStringList{"NOTES.TXT", "docs/a.txt", "docs/read.me", "docs/zz.bin"};
    QTest::newRow("prefix") << QByteArray("read*") << QStringList{"README", "docs/read.me"};
    QTest::newRow("set") << QByteArray("[n-r]*")
                         << QStringList{"NOTES.TXT", "README", "docs/read.me"};
}

void TestTreeFind::findsByMask() {
    QFETCH(QByteArray, mask);
    QFETCH(QStringList, found);
    FindWorld world;
    world.file("NOTES.TXT");
    world.file("README");
    world.file("docs/a.txt");
    world.file("docs/read.me");
    world.file("docs/zz.bin");
    TTreeFind find;
    find.Options = kAllAttributes;
    // An empty FileSpec together with CurrentDrive makes the search start from the root of the
    // volume holding the current directory, here docs inside vol.
    find.FileSpec = mask.isEmpty() ? QByteArray() : raw(world.path()) + mask;
    if (mask.isEmpty()) {
        // An empty FileSpec needs a drive: the current one.
        find.Options |= TTreeFind::CurrentDrive;
        QDir::setCurrent(world.path("docs"));
    }
    find.Execute();
    // Moved back to the temp folder so later tests do not start inside this world's folder.
    QDir::setCurrent(QDir::tempPath());
    QByteArrayList expected;
    for (const QString& name : found)
        expected << raw(world.path(name));
    QCOMPARE(sorted(find.Results), sorted(expected));
}

// From deep/down the search still covers the whole volume and leaves the current directory where
// it was. The CurrentDrive bit is cleared from Options once the search is done.
void TestTreeFind::currentDrive() {
    FindWorld world;
    world.file("top.txt");
    world.file("deep/down/low.txt");
    QVERIFY(QDir::setCurrent(world.path("deep/down")));
    TTreeFind find;
    find.Options = TTreeFind::CurrentDrive | kAllAttributes;
    find.FileSpec = "*.TXT";
    find.Execute();
    QCOMPARE(QDir::currentPath() + '/', world.path("deep/down/"));
    QDir::setCurrent(QDir::tempPath());
    QCOMPARE(sorted(find.Results),
             sorted({raw(world.path("top.txt")), raw(world.path("deep/down/low.txt"))}));
    QCOMPARE(find.Options, kAllAttributes);
}

// With no drive flag and a FileSpec without a root, nothing runs: the old Results are cleared and
// neither callback fires.
void TestTreeFind::noDriveChosen() {
    FindWorld world;
    world.file("top.txt");
    QDir::setCurrent(world.path());
    TTreeFind find;
    find.Options = kAllAttributes | TTreeFind::IncludeZip;
    find.FileSpec = "*.txt";
    find.Results = {"old line"};
    int notices = 0;
    find.OnRunning = [&](bool) { ++notices; };
    find.OnScan = [&](TTreeFind&, const QString&) { ++notices; };
    find.Execute();
    QDir::setCurrent(QDir::tempPath());
    QVERIFY(find.Results.isEmpty());
    QCOMPARE(notices, 0);
}

// Adds a Removable and a Network volume inside vol/. FixedDrives alone finds only fixed.txt, so
// files on the other volumes are skipped even though their folders lie under the fixed root.
// Adding RemovableDrives adds the USB file but not the network one.
void TestTreeFind::fixedDrivesOnly() {
    FindWorld world;
    world.file("fixed.txt");
    world.file("usb/stick.txt");
    world.file("share/remote.txt");
    platform::VolumeInfo usb;
    usb.rootPath = world.path("usb/");
    usb.type = platform::VolumeType::Removable;
    usb.totalBytes = 1000;
    platform::VolumeInfo share = usb;
    share.rootPath = world.path("share/");
    share.type = platform::VolumeType::Network;
    world.volumes() << usb << share;

    TTreeFind find;
    find.Options = TTreeFind::FixedDrives | kAllAttributes;
    find.FileSpec = "*.txt";
    find.Execute();
    QCOMPARE(find.Results, QByteArrayList{raw(world.path("fixed.txt"))});

    find.Options = TTreeFind::FixedDrives | TTreeFind::RemovableDrives | kAllAttributes;
    find.Execute();
    QCOMPARE(find.Results,
             QByteArrayList({raw(world.path("fixed.txt")), raw(world.path("usb/stick.txt"))}));
}

// Directories whose names start with a dot are not entered, ..two included, while a file whose
// name starts with a dot is still found.
void TestTreeFind::dotDirectoriesNotEntered() {
    FindWorld world;
    world.file(".config/inside.txt");
    world.file("..two/inside.txt");
    world.file(".profile.txt");
    world.file("plain/visible.txt");
    QCOMPARE(sorted(scan(world, "*.txt", kAllAttributes)),
             sorted({raw(world.path(".profile.txt")), raw(world.path("plain/visible.txt"))}));
}

// Each scan drops one bit from kAllAttributes, and the expected lists show which files leave.
// 0x0005 drops the hidden dot-file and 0x0006 the read-only file. 0x0003 drops both the file
// marked through user.DOSATTRIB and the file in the marked directory.
void TestTreeFind::attributesFilter() {
    FindWorld world;
    world.file(".hidden.txt");
    const QString locked = world.file("locked.txt");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup);
    world.file("normal.txt");
    const QString marked = world.file("marked.txt");
    const bool hasXattr = ::setxattr(raw(marked).constData(), "user.DOSATTRIB", "0x4", 3, 0) == 0;
    world.file("sysdir/in-system-dir.txt");
    if (hasXattr) ::setxattr(raw(world.path("sysdir")).constData(), "user.DOSATTRIB", "0x4", 3, 0);

    QByteArrayList all = {raw(world.path(".hidden.txt")), raw(locked), raw(marked),
                          raw(world.path("normal.txt")),
                          raw(world.path("sysdir/in-system-dir.txt"))};
    QCOMPARE(sorted(scan(world, "*.txt", kAllAttributes)), sorted(all));
    QByteArrayList noHidden = all;
    noHidden.removeAt(0);
    QCOMPARE(sorted(scan(world, "*.txt", 0x0005)), sorted(noHidden));
    QByteArrayList noReadOnly = all;
    noReadOnly.removeAt(1);
    QCOMPARE(sorted(scan(world, "*.txt", 0x0006)), sorted(noReadOnly));
    // The last check needs the DOSATTRIB marks, so it is skipped when setxattr failed.
    if (!hasXattr) QSKIP("the file system keeps no user attributes");
    QCOMPARE(sorted(scan(world, "*.txt", 0x0003)),
             sorted({raw(world.path(".hidden.txt")), raw(locked), raw(world.path("normal.txt"))}));
}

// Symbolic links to directories are not entered, whether they point outside the tree or loop back
// into it. A link to a file is reported like a file.
void TestTreeFind::linkedDirectoriesNotFollowed() {
    FindWorld world;
    world.file("outside/far.txt");
    world.file("tree/near.txt");
    QVERIFY(QFile::link(world.path("outside"), world.path("tree/link-out")));
    QVERIFY(QFile::link(world.path("tree"), world.path("tree/loop")));
    QVERIFY(QFile::link(world.path("tree/near.txt"), world.path("tree/alias.txt")));
    TTreeFind find;
    find.Options = kAllAttributes;
    find.FileSpec = raw(world.path("tree/")) + "*";
    find.Execute();
    QCOMPARE(sorted(find.Results),
             sorted({raw(world.path("tree/near.txt")), raw(world.path("tree/alias.txt"))}));
}

// Inner names are matched without their folders and reported in lower case, so Docs/Read.Me gives
// read.me; src/main.c does not match. OnScan reports each directory, then each archive opened, and
// passes the scanner itself as sender.
void TestTreeFind::archivesIncluded() {
    FindWorld world;
    const QString tools =
        world.file("down/TOOLS.ZIP",
                   zipfixture::archive({{"Docs/Read.Me"}, {"docs/readme.txt"}, {"src/main.c"}}));
    world.file("down/readme.txt");
    QStringList scanned;
    TTreeFind find;
    find.Options = TTreeFind::IncludeZip | kAllAttributes;
    find.FileSpec = raw(world.path()) + "read*";
    find.OnScan = [&](TTreeFind& sender, const QString& text) {
        QCOMPARE(&sender, &find);
        scanned << text;
    };
    find.Execute();
    QCOMPARE(sorted(find.Results), sorted({raw(world.path("down/readme.txt")),
                                           "read.me\t" + raw(tools), "readme.txt\t" + raw(tools)}));
    QCOMPARE(scanned, QStringList({world.path(), world.path("down/"), tools}));

    // An archive whose own name fits is a plain line too.
    QCOMPARE(sorted(scan(world, "*.zip", TTreeFind::IncludeZip | kAllAttributes)),
             QByteArrayList{raw(tools)});
    // Without IncludeZip, the contents of archives are not searched, so *.c finds nothing.
    QCOMPARE(sorted(scan(world, "*.c", kAllAttributes)), QByteArrayList());
}

// ZipOnly reports only matches inside archives, so a/notes.txt on disk is left out, and OnScan
// names just the archive, not the directories.
void TestTreeFind::archivesOnly() {
    FindWorld world;
    const QString pack = world.file("a/pack.zip", zipfixture::archive({{"x/notes.txt"}}));
    world.file("a/notes.txt");
    QStringList scanned;
    TTreeFind find;
    find.Options = TTreeFind::ZipOnly | kAllAttributes;
    find.FileSpec = raw(world.path()) + "*";
    find.OnScan = [&](TTreeFind&, const QString& text) { scanned << text; };
    find.Execute();
    QCOMPARE(find.Results, QByteArrayList{"notes.txt\t" + raw(pack)});
    QCOMPARE(scanned, QStringList{pack});
}

// A fake end record and a cut-off archive are each skipped on their own. The good archive, the
// rest of the folder and its subfolder are still searched.
void TestTreeFind::damagedArchiveSkippedAlone() {
    FindWorld world;
    world.file("dir/bad.zip", "PK\5\6 not really an archive");
    world.file("dir/truncated.zip", zipfixture::archive({{"lost.txt"}}).left(40));
    const QString good = world.file("dir/good.zip", zipfixture::archive({{"kept.txt"}}));
    world.file("dir/after.txt");
    world.file("dir/sub/below.txt");
    QCOMPARE(sorted(scan(world, "*.txt", TTreeFind::IncludeZip | kAllAttributes)),
             sorted({raw(world.path("dir/after.txt")), raw(world.path("dir/sub/below.txt")),
                     "kept.txt\t" + raw(good)}));
}

void TestTreeFind::unreadableDirectorySkippedAlone() {
    // Root is not stopped by permission bits, so the test would prove nothing as root.
    if (::geteuid() == 0) QSKIP("permissions do not stop root");
    FindWorld world;
    world.file("a/closed/secret.txt");
    world.file("a/open1/one.txt");
    world.file("a/open2/two.txt");
    // Mode 0 makes closed unreadable, and the scan must skip it and carry on. The mode is restored
    // before any comparison, since a failed QCOMPARE returns at once.
    QFile::setPermissions(world.path("a/closed"), QFileDevice::Permissions());
    const QByteArrayList found = scan(world, "*.txt", kAllAttributes);
    QFile::setPermissions(world.path("a/closed"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(sorted(found),
             sorted({raw(world.path("a/open1/one.txt")), raw(world.path("a/open2/two.txt"))}));
}

void TestTreeFind::depthFirstOrder() {
    FindWorld world;
    for (const char* name :
         {"x/x.txt", "x/deep/x2.txt", "x/deep/er/x3.txt", "y/y.txt", "y/deep/y2.txt", "top.txt"})
        world.file(name);
    const QByteArrayList found = scan(world, "*.txt", kAllAttributes);
    // Only relative order is checked, because the order of sibling directories is left open.
    // top.txt, in the root, must come first.
    QCOMPARE(found.size(), 6);
    QCOMPARE(found.first(), raw(world.path("top.txt")));
    // Each directory comes before what lies below it, and each subtree is found whole
    // before its sibling's.
    const auto at = [&](const char* name) { return found.indexOf(raw(world.path(name))); };
    QVERIFY(at("x/x.txt") < at("x/deep/x2.txt") && at("x/deep/x2.txt") < at("x/deep/er/x3.txt"));
    QVERIFY(at("y/y.txt") < at("y/deep/y2.txt"));
    // Either all of x is found before y.txt, or all of y is found before x.txt.
    QVERIFY(at("x/deep/er/x3.txt") < at("y/y.txt") || at("y/deep/y2.txt") < at("x/x.txt"));
}

// The stop is raised inside the fourth OnScan call, covering the root and three subdirectories.
// The walk must end before a fifth directory is announced, and OnRunning must still report the end
// after the start.
void TestTreeFind::stopPartway() {
    FindWorld world;
    for (int i = 0; i < 20; ++i)
        world.file(QStringLiteral("d%1/f.txt").arg(i));
    world.file("a.txt");
    bool stop = false;
    int directories = 0;
    QList<bool> running;
    TTreeFind find;
    find.Options = kAllAttributes;
    find.FileSpec = raw(world.path()) + "*.txt";
    find.StopRequested = [&] { return stop; };
    find.OnRunning = [&](bool on) { running << on; };
    find.OnScan = [&](TTreeFind&, const QString&) {
        if (++directories == 4) stop = true;
    };
    find.Execute();
    QCOMPARE(directories, 4);
    QCOMPARE(find.Results.size(), 4); // a.txt and the files of three subdirectories
    QCOMPARE(find.Results.first(), raw(world.path("a.txt")));
    QCOMPARE(running, QList<bool>({true, false}));
}

// When a stop is already requested, the scan returns before starting: Results keep their old lines
// and OnRunning never fires.
void TestTreeFind::stopBeforeStart() {
    FindWorld world;
    world.file("a.txt");
    TTreeFind find;
    find.Options = kAllAttributes;
    find.FileSpec = raw(world.path()) + "*";
    find.Results = {"kept"};
    bool ran = false;
    find.OnRunning = [&](bool) { ran = true; };
    find.StopRequested = [] { return true; };
    find.Execute();
    QCOMPARE(find.Results, QByteArrayList{"kept"});
    QVERIFY(!ran);
}

// Name bytes that are not UTF-8 reach the results unchanged, both on disk and inside archives. In
// the inner name the \xFF byte is kept while TXT becomes txt.
void TestTreeFind::rawNamesKept() {
    FindWorld world;
    const QByteArray name = world.rawNameFile("odd", "caf\xE9.txt");
    const QString pack = world.file("odd/pack.zip", zipfixture::archive({{"d/\xFF.TXT"}}));
    QCOMPARE(sorted(scan(world, "*.txt", TTreeFind::IncludeZip | kAllAttributes)),
             sorted({name, "\xFF.txt\t" + raw(pack)}));
}

// A root that does not exist throws a KorError naming the path. OnRunning still reports false
// after true, so a listener sees the run end even on error.
void TestTreeFind::missingRootIsAnError() {
    FindWorld world;
    QList<bool> running;
    TTreeFind find;
    find.Options = kAllAttributes;
    find.FileSpec = raw(world.path("gone/")) + "*";
    find.OnRunning = [&](bool on) { running << on; };
    try {
        find.Execute();
        QFAIL("no error");
    } catch (const KorError& error) {
        QVERIFY(error.text().contains(world.path("gone/")));
    }
    QCOMPARE(running, QList<bool>({true, false}));
}

QTEST_GUILESS_MAIN(TestTreeFind)
#include "tst_treefind.moc"
