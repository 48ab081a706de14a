/*
 * Tests TUtilsPanel, which builds its buttons and menu from the Utilities table, and the
 * TSystemPanel menu over the system files. init gives each test a fresh temporary bin folder,
 * which becomes the panel's whole search path. makePanel also swaps RBut1's starter for a lambda
 * that records every start in m_started and returns m_startResult, so no process is ever launched.
 * Failures are read back from ScriptedPrompter's recorded messages, and the utilityDone and
 * ownPageRequested signals are counted with QSignalSpy.
 */
#include "system/RBut.h"
#include "system/SystemPanel.h"
#include "system/UtilsPanel.h"

#include "ScriptedPrompter.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// One start the panel requested, with the program path and arguments passed to the starter.
struct Started {
    QString program;
    QStringList arguments;
};

} // namespace

class TestUtilsPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void buttonsInTableOrder();
    void menuOrderAndNames();
    void startsTheFirstProgramFound();
    void refusals_data();
    void refusals();
    void clipboardViewerIsTheOwnPage();
    void systemMenuOpensTheFiles();

private:
    QString program(const QString& name, bool executable);
    std::unique_ptr<TUtilsPanel> makePanel();

    // Recreated in init, which removes the previous test's folder and its programs.
    std::unique_ptr<QTemporaryDir> m_bin;
    QList<Started> m_started;
    // The value the fake starter returns: 0 for success, otherwise an errno code the panel must
    // report.
    int m_startResult = 0;
};

// QtTest runs this before every test function, so starts and results never carry over between
// tests.
void TestUtilsPanel::init() {
    m_bin = std::make_unique<QTemporaryDir>();
    m_started.clear();
    m_startResult = 0;
}

// Same as the helper in tst_systemtables, but it writes into m_bin and returns the path.
QString TestUtilsPanel::program(const QString& name, bool executable) {
    QFile file(m_bin->filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("#!/bin/sh\n");
    file.close();
    // An empty QFile::Permissions() adds no bit, so the file is executable only when asked.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                        (executable ? QFile::ExeOwner : QFile::Permissions()));
    return file.fileName();
}

std::unique_ptr<TUtilsPanel> TestUtilsPanel::makePanel() {
    const QString bin = m_bin->path();
    // The lambda captures the folder path by value and returns it as the only folder to search.
    // The home passed in is "/home/u".
    auto panel =
        std::make_unique<TUtilsPanel>("/home/u", nullptr, [bin] { return QStringList{bin}; });
    // The starter's return value is the start result. The lambda captures this, so the panel must
    // not outlive the test, which the unique_ptr ensures.
    panel->RBut1->setStarter([this](const QString& p, const QStringList& a) {
        m_started.append({p, a});
        return m_startResult;
    });
    return panel;
}

void TestUtilsPanel::buttonsInTableOrder() {
    // kcalc is created before the panel is built, and its path is then expected as the calculator
    // tooltip.
    const QString calc = program("kcalc", true);
    auto panel = makePanel();
    QStringList names, captions;
    for (QPushButton* b : panel->Buttons) {
        names << b->objectName();
        captions << b->text();
    }
    QCOMPARE(names, (QStringList{"NPadBut", "PaintBut", "WPadBut", "WClipViewer", "ExplorerBut",
                                 "FileManBut", "CMapBut", "CalcBut", "MPlayerBut", "CDPlay",
                                 "TaskBut", "REditBut", "CPBut", "ProgMBut", "ScanDBut",
                                 "DefragBut", "SolBut", "WMinesBut"}));
    // Button captions are compared exactly as the table gives them.
    QCOMPARE(captions[16], QString("Solitare"));
    QCOMPARE(captions[6], QString("Charector Map"));
    QCOMPARE(panel->findChild<QPushButton*>("CalcBut")->toolTip(), calc);
    // dconf-editor is not in the bin folder, so this tooltip shows candidate names rather than a
    // path.
    QVERIFY(panel->findChild<QPushButton*>("REditBut")->toolTip().contains("dconf-editor"));
    // RBut1 carries the starter but is never shown.
    QVERIFY(panel->RBut1->isHidden());
}

void TestUtilsPanel::menuOrderAndNames() {
    program("kpat", true);
    auto panel = makePanel();
    QMenu menu;
    // Separators are reported as "-" so the result can be compared with UtilsMenuOrder directly.
    panel->FillMenu(&menu);
    QStringList items;
    for (QAction* a : menu.actions())
        items << (a->isSeparator() ? "-" : a->text());
    QCOMPARE(items, UtilsMenuOrder());
    // Action object names are the menu text without spaces, followed by "1".
    QVERIFY(menu.findChild<QAction*>("CharectorMap1"));
    QVERIFY(menu.findChild<QAction*>("NotePad1"));
    // The menu's "Solitaire" starts what the "Solitare" button starts.
    menu.findChild<QAction*>("Solitaire1")->trigger();
    panel->findChild<QPushButton*>("SolBut")->click();
    // Both the action and the button reach the same starter with the same kpat path.
    QCOMPARE(m_started.size(), 2);
    QCOMPARE(m_started[0].program, m_bin->filePath("kpat"));
    QCOMPARE(m_started[1].program, m_bin->filePath("kpat"));
}

void TestUtilsPanel::startsTheFirstProgramFound() {
    program("xdg-open", true);
    program("kcalc", true);
    program("gnome-calculator", false); // earlier in the list, but not executable
    ScriptedPrompter prompter;
    auto panel = makePanel();
    // utilityDone should fire once for each successful start.
    QSignalSpy done(panel.get(), &TUtilsPanel::utilityDone);
    panel->findChild<QPushButton*>("CalcBut")->click();
    panel->findChild<QPushButton*>("ExplorerBut")->click();
    // Skipping the non-executable gnome-calculator raises no message because an executable
    // candidate follows it.
    QCOMPARE(prompter.messageTexts(), QStringList());
    QCOMPARE(m_started.size(), 2);
    QCOMPARE(m_started[0].program, m_bin->filePath("kcalc"));
    QCOMPARE(m_started[0].arguments, QStringList());
    QCOMPARE(m_started[1].program, m_bin->filePath("xdg-open"));
    QCOMPARE(m_started[1].arguments, QStringList{"/home/u"});
    // Two clicks, two starts, two utilityDone signals.
    QCOMPARE(done.size(), 2);
}

void TestUtilsPanel::refusals_data() {
    // Columns: the file to create (empty for none), its execute bit, the starter's return value,
    // the expected message ("%1" stands for the kmines path) and the expected number of starts.
    QTest::addColumn<QString>("present");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<int>("startResult");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("starts");
    QTest::newRow("missing") << "" << false << 0 << "The file: gnome-mines, kmines cannot be found."
                             << 0;
    QTest::newRow("not executable")
        << "kmines" << false << 0 << "%1 is not an executable file." << 0;
    // Here kmines is found and started once, but the starter returns EACCES, and the message shows
    // 13.
    QTest::newRow("start fails") << "kmines" << true << EACCES
                                 << "Error executing program. Error Code:; 13" << 1;
}

void TestUtilsPanel::refusals() {
    QFETCH(QString, present);
    QFETCH(bool, executable);
    QFETCH(int, startResult);
    QFETCH(QString, message);
    QFETCH(int, starts);
    // With no file created, neither Mine Sweeper candidate exists.
    if (!present.isEmpty()) program(present, executable);
    m_startResult = startResult;
    ScriptedPrompter prompter;
    auto panel = makePanel();
    QSignalSpy done(panel.get(), &TUtilsPanel::utilityDone);
    panel->findChild<QPushButton*>("WMinesBut")->click();
    // The path depends on the temporary folder, so it is filled in only at run time.
    if (message.contains("%1")) message = message.arg(m_bin->filePath("kmines"));
    QCOMPARE(prompter.messageTexts(), QStringList{message});
    QCOMPARE(prompter.messages[0].kind, MsgKind::Error);
    QCOMPARE(m_started.size(), starts);
    // No refusal counts as done, including the case where a start was attempted.
    QCOMPARE(done.size(), 0);
}

void TestUtilsPanel::clipboardViewerIsTheOwnPage() {
    ScriptedPrompter prompter;
    auto panel = makePanel();
    QSignalSpy page(panel.get(), &TUtilsPanel::ownPageRequested);
    QSignalSpy done(panel.get(), &TUtilsPanel::utilityDone);
    // Clipboard Viewer asks for the "ClipView" page instead of starting a program, and still
    // counts as done.
    panel->findChild<QPushButton*>("WClipViewer")->click();
    QCOMPARE(page.size(), 1);
    QCOMPARE(page[0][0].toString(), QString("ClipView"));
    QCOMPARE(done.size(), 1);
    QVERIFY(m_started.isEmpty());
    QVERIFY(prompter.messages.isEmpty());
}

void TestUtilsPanel::systemMenuOpensTheFiles() {
    TSystemPanel panel("/home/u");
    QMenu menu;
    panel.FillMenu(&menu);
    QStringList items, names;
    for (QAction* a : menu.actions()) {
        items << a->text();
        names << a->objectName();
    }
    QCOMPARE(items, (QStringList{"Config.sys", "Autoexec.bat", "System.ini", "Win.ini",
                                 "Protocol.ini", "Control.ini", "MSDos.sys"}));
    // Object names are the menu text with the dots removed, followed by "1".
    QCOMPARE(names, (QStringList{"Configsys1", "Autoexecbat1", "Systemini1", "Winini1",
                                 "Protocolini1", "Controlini1", "MSDossys1"}));
    QSignalSpy opened(&panel, &TSystemPanel::systemFileRequested);
    // Action 3 is Win.ini, whose path depends on the home.
    menu.actions()[3]->trigger();
    QCOMPARE(opened.size(), 1);
    // The signal carries an index into systemFiles(), not a path.
    QCOMPARE(panel.systemFiles()[opened[0][0].toInt()].path, QString("/home/u/.profile"));
    // Each action's tooltip is its file path.
    QCOMPARE(menu.actions()[3]->toolTip(), QString("/home/u/.profile"));
}

// The panels are widgets, so a full QApplication is needed.
QTEST_MAIN(TestUtilsPanel)
#include "tst_utilspanel.moc"
