/*
 * Tests the tables behind the system and utility panels, and the program lookup and start helpers.
 * SystemFiles maps each button to a caption, a menu item and a path, with one path under the given
 * home. Utilities lists the utility buttons, each with candidate program names or an own page.
 * FindUtility searches folders for those candidates and reports Found, NotExecutable, NotFound or
 * OwnPage, and UtilityToolTip shows the same result as text. StartDetached returns an errno-style
 * code that StartFailedMessage turns into text, and makeProgram writes throwaway script files so
 * the lookups can run in temporary folders.
 */
#include "system/DetachedStart.h"
#include "system/SystemFiles.h"
#include "system/Utilities.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSystemTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void systemFiles();
    void winIniIsTheHomeProfile();
    void utilitiesInButtonOrder();
    void menuOrder();
    void findsFirstExecutableCandidate();
    void notExecutable();
    void notFound();
    void clipboardViewerIsOwnPage();
    void explorerOpensHome();
    void startFailedMessage();
    void startsDetached();
    void startReportsTheError();

private:
    QString makeProgram(const QString& dir, const QString& name, bool executable);
};

// Returns the full path of the new file, or an empty string if it cannot be opened. The content is
// a single shebang line, so only the permission bits decide whether lookup treats the file as
// executable.
QString TestSystemTables::makeProgram(const QString& dir, const QString& name, bool executable) {
    QFile file(dir + "/" + name);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("#!/bin/sh\n");
    file.close();
    // Only owner bits are set: read and write always, execute only when asked. Group and others
    // get none.
    file.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                   : QFile::ReadOwner | QFile::WriteOwner);
    return file.fileName();
}

void TestSystemTables::systemFiles() {
    // Only the Win.ini row depends on the home argument; every other row expects a fixed path.
    const QList<SystemFile> files = SystemFiles("/home/u");
    QStringList rows;
    for (const SystemFile& f : files)
        rows << f.button + "|" + f.caption + "|" + f.menuItem + "|" + f.path;
    // Joining the four fields with "|" checks every field and the table order in a single
    // comparison.
    QCOMPARE(rows, (QStringList{"SysCSBut|Config Sys|Config.sys|/etc/fstab",
                                "SysABBut|Autoexec.bat|Autoexec.bat|/etc/profile",
                                "SysSIBut|System.ini|System.ini|/etc/sysctl.conf",
                                "SysWIBut|Win.ini|Win.ini|/home/u/.profile",
                                "SysPIBut|Protocol.ini|Protocol.ini|/etc/hosts",
                                "SysCIBut|Control.ini|Control.ini|/etc/environment",
                                "SysMSBut|MSDos.sys|MSDos.sys|/etc/default/grub"}));
}

void TestSystemTables::winIniIsTheHomeProfile() {
    // The home is given with a trailing slash, and the expected path shows no doubled slash. Index
    // 3 is the Win.ini row.
    const SystemFile win = SystemFiles("/home/u/")[3];
    QCOMPARE(win.path, QString("/home/u/.profile"));
    // The shown folder drops the file name and the trailing slash.
    QCOMPARE(win.directoryShown(), QString("/home/u"));
    // The document name is the caption, not the file name ".profile".
    QCOMPARE(win.documentName(), QString("Win.ini"));
    // With "/" as home, the shown folder stays "/" and does not become empty.
    QCOMPARE(SystemFiles("/")[3].directoryShown(), QString("/"));
}

void TestSystemTables::utilitiesInButtonOrder() {
    QStringList buttons;
    for (const Utility& u : Utilities())
        buttons << u.button + "=" + u.caption;
    // There are 18 utilities in button order, and each caption is compared exactly as it appears
    // on its button.
    QCOMPARE(buttons,
             (QStringList{"NPadBut=NotePad", "PaintBut=Paint", "WPadBut=WordPad",
                          "WClipViewer=Clipboard Viewer", "ExplorerBut=Explorer",
                          "FileManBut=File Manager", "CMapBut=Charector Map", "CalcBut=Calculator",
                          "MPlayerBut=Media Player", "CDPlay=CD Player", "TaskBut=Task Manager",
                          "REditBut=RegEdit", "CPBut=Control Panel", "ProgMBut=Program Manager",
                          "ScanDBut=ScanDisk", "DefragBut=Defrag", "SolBut=Solitare",
                          "WMinesBut=Mine Sweeper"}));
    // Menu text and button caption are separate fields, so row 16 can read differently in the
    // menu.
    QCOMPARE(Utilities()[16].menuItem, QString("Solitaire"));
    // Every row needs candidates or an own page. The button name labels whichever row fails.
    for (const Utility& u : Utilities())
        QVERIFY2(!u.candidates.isEmpty() || !u.ownPage.isEmpty(), qPrintable(u.button));
}

void TestSystemTables::menuOrder() {
    const QStringList menu = UtilsMenuOrder();
    // 21 entries: the 18 utility menu items plus 3 "-" separators.
    QCOMPARE(menu.size(), 21);
    QCOMPARE(menu.count("-"), 3);
    for (const Utility& u : Utilities())
        QVERIFY2(menu.contains(u.menuItem), qPrintable(u.menuItem));
    // The menu order is not the button order: WordPad comes before Paint here, while the buttons
    // run NotePad, Paint, WordPad.
    QCOMPARE(menu.mid(0, 4), (QStringList{"NotePad", "WordPad", "Paint", "-"}));
    // mid(18) takes the last three entries, so the games sit after the final separator.
    QCOMPARE(menu.mid(18), (QStringList{"-", "Solitaire", "Mine Sweeper"}));
}

void TestSystemTables::findsFirstExecutableCandidate() {
    QTemporaryDir first, second;
    // This gedit, in the second folder, is created first and must still lose to the one in the
    // first folder.
    makeProgram(second.path(), "gedit", true);
    const QString kate = makeProgram(first.path(), "kate", true);
    const QString gedit = makeProgram(first.path(), "gedit", true);
    // Row 0 is NotePad. The folders are searched in the order given, and the home is passed for
    // utilities that need it.
    const UtilityChoice choice =
        FindUtility(Utilities()[0], {first.path(), second.path()}, "/home/u");
    QCOMPARE(int(choice.status), int(UtilityChoice::Status::Found));
    // gedit comes before kate in the candidates, and the first folder before the second.
    QCOMPARE(choice.program, gedit);
    // NotePad takes no arguments, unlike Explorer, which gets the home.
    QVERIFY(choice.arguments.isEmpty());
    // With only the first folder searched, the tooltip is the path that was found.
    QCOMPARE(UtilityToolTip(Utilities()[0], {first.path()}), gedit);
    // kate exists only as a lower-ranked decoy, so its path is never compared.
    Q_UNUSED(kate);
}

void TestSystemTables::notExecutable() {
    QTemporaryDir dir;
    // Row 17 is Mine Sweeper, and its first candidate is created without the execute bit.
    const QString mines = makeProgram(dir.path(), "gnome-mines", false);
    const UtilityChoice choice = FindUtility(Utilities()[17], {dir.path()}, "/home/u");
    QCOMPARE(int(choice.status), int(UtilityChoice::Status::NotExecutable));
    QCOMPARE(choice.message, mines + " is not an executable file.");
    // A later candidate that is executable still wins, so NotExecutable is reported only when
    // nothing runnable is found.
    makeProgram(dir.path(), "kmines", true);
    QCOMPARE(int(FindUtility(Utilities()[17], {dir.path()}, "/home/u").status),
             int(UtilityChoice::Status::Found));
}

void TestSystemTables::notFound() {
    QTemporaryDir dir;
    const UtilityChoice choice = FindUtility(Utilities()[16], {dir.path()}, "/home/u");
    QCOMPARE(int(choice.status), int(UtilityChoice::Status::NotFound));
    // The candidate names are joined with ", " in table order.
    QCOMPARE(choice.message, QString("The file: sol, kpat cannot be found."));
    QVERIFY(choice.program.isEmpty());
    // When nothing is found, the tooltip falls back to the same candidate list.
    QCOMPARE(UtilityToolTip(Utilities()[16], {dir.path()}), QString("sol, kpat"));
}

void TestSystemTables::clipboardViewerIsOwnPage() {
    const Utility& clip = Utilities()[3];
    QCOMPARE(clip.ownPage, QString("ClipView"));
    // No folders are given, yet OwnPage is still reported, so the own page is chosen without any
    // search.
    QCOMPARE(int(FindUtility(clip, {}, "/home/u").status), int(UtilityChoice::Status::OwnPage));
}

void TestSystemTables::explorerOpensHome() {
    QTemporaryDir dir;
    const QString open = makeProgram(dir.path(), "xdg-open", true);
    const UtilityChoice choice = FindUtility(Utilities()[4], {dir.path()}, "/home/u");
    QCOMPARE(choice.program, open);
    // Explorer opens the home folder as its only argument.
    QCOMPARE(choice.arguments, QStringList{"/home/u"});
}

void TestSystemTables::startFailedMessage() {
    QCOMPARE(StartFailedMessage(13), QString("Error executing program. Error Code:; 13"));
    // A code of 0x10002 is expected to show as 2.
    QCOMPARE(StartFailedMessage(0x10002), QString("Error executing program. Error Code:; 2"));
}

void TestSystemTables::startsDetached() {
    QTemporaryDir dir;
    const QString marker = dir.filePath("started");
    // 0 means the start succeeded. The child runs detached, so QTRY_VERIFY polls until the marker
    // file appears.
    QCOMPARE(StartDetached("/bin/sh", {"-c", "echo ran > '" + marker + "'"}), 0);
    QTRY_VERIFY(QFile::exists(marker));
}

void TestSystemTables::startReportsTheError() {
    QTemporaryDir dir;
    const QString plain = makeProgram(dir.path(), "plain", false);
    // Start errors come back at once as errno values: EACCES for a file without execute
    // permission, ENOENT for a missing path.
    QCOMPARE(StartDetached(plain, {}), EACCES);
    QCOMPARE(StartDetached(dir.filePath("missing"), {}), ENOENT);
}

// No widgets are created, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestSystemTables)
#include "tst_systemtables.moc"
