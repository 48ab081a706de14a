// The icon, clipboard, System and Utils parts as the real main window wires them.
#include "MainProbe.h"
#include "clipboard/ClipPage.h"
#include "clipboard/ClipboardViewer.h"
#include "icons/IconListBox.h"
#include "icons/IconPage.h"
#include "kit/BannerMenu.h"
#include "kit/FloatTabWidget.h"
#include "kit/StatusPanels.h"
#include "system/RBut.h"
#include "system/UtilsPanel.h"
#include "text/TextPage.h"

#include "IconBuilder.h"
#include "ScriptedPrompter.h"
#include "TestWorld.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The icon sheet's page as its concrete type, or null if that page is missing or of another type.
TIconPage* iconPage(const TKorMain& main) {
    return dynamic_cast<TIconPage*>(main.Switcher->Page(ViewerSheet::IconView));
}

// The clipboard sheet's page as its concrete type, or null if that page is missing or of another
// type.
TClipPage* clipPage(const TKorMain& main) {
    return dynamic_cast<TClipPage*>(main.Switcher->Page(ViewerSheet::ClipView));
}

// Bytes of an icon file holding one 32x32 image built from iconbuilder's square.
QByteArray oneIcon() {
    const QImage image = iconbuilder::square(32, 0xff0000ff);
    return iconbuilder::iconFile({{32, 32, 32, iconbuilder::dib(image, 32)}});
}

// Menu entries as their texts, with "-" for each separator, so a whole menu can be compared to a
// list.
QStringList menuItems(const QMenu* menu) {
    QStringList items;
    for (QAction* a : menu->actions())
        items << (a->isSeparator() ? "-" : a->text());
    return items;
}

// Clicks the named file in the list, as the user would.
void click(TKorMain& main, const QString& name) {
    selectOnly(main, name);
    // Opening is driven by the list's OnClick signal, emitted here once the selection is made.
    Q_EMIT main.TabTree->FileList->OnClick();
}

} // namespace

class TestPageWiring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void iconFileShowsOnTheIconPage();
    void iconFileWithNonUtf8Name();
    void savedIconShowsInTheList();
    void clipboardViewerFromTheUtilsMenu();
    void missingUtilityStartsNothing();
    void systemMenuOpensWinIni();
    void unreadableSystemFileKeepsTheTextPage();
};

void TestPageWiring::iconFileShowsOnTheIconPage() {
    TestWorld world;
    world.file("home/app.ico", oneIcon());
    ScriptedPrompter prompter;
    TKorMain main;
    click(main, "app.ico");
    // No prompt or error was shown while the icon loaded.
    QCOMPARE(prompter.messageTexts(), QStringList());
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::IconView));
    // Status panel 3 of the main bar holds the full path of the opened file.
    QCOMPARE(main.StatBar->panelText(3), world.paths.home + "app.ico");
    TIconPage* page = iconPage(main);
    QVERIFY(page);
    // The file's single icon is listed and already selected, and the three icon buttons checked
    // below are enabled.
    QCOMPARE(page->IconListBox->NumberOfIcons(), 1);
    QCOMPARE(page->IconListBox->selectedIndex(), 0);
    for (QToolButton* b : {page->IconSaveBut, page->IToBBut, page->IconClipBut})
        QVERIFY(b->isEnabled());
    // The icon sheet's page menus: none but the HTML source's, which is not built.
    for (TBannerMenu* menu : main.Switcher->PageMenus())
        QVERIFY(!menu->menuAction()->isVisible());
}

void TestPageWiring::iconFileWithNonUtf8Name() {
    TestWorld world;
    // The file name holds a byte that is not valid UTF-8, so it cannot be passed to click() as
    // text; the list's only item is selected by index instead.
    world.rawNameFile("home", "ic\xf4ne.ico", oneIcon());
    ScriptedPrompter prompter;
    TKorMain main;
    QCOMPARE(main.TabTree->FileList->itemCount(), 1);
    main.TabTree->FileList->setItemSelected(0, true);
    Q_EMIT main.TabTree->FileList->OnClick();
    QCOMPARE(prompter.messageTexts(), QStringList());
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::IconView));
    QCOMPARE(iconPage(main)->IconListBox->NumberOfIcons(), 1);
    QVERIFY(iconPage(main)->IconSaveBut->isEnabled());
}

void TestPageWiring::savedIconShowsInTheList() {
    TestWorld world;
    world.file("home/app.ico", oneIcon());
    ScriptedPrompter prompter;
    TKorMain main;
    click(main, "app.ico");
    // Each answer is queued before the click whose file dialog takes it: first a .cur target for
    // the save button, then a .jpg target for IToBBut.
    prompter.answerFile(world.paths.home + "copy.cur");
    iconPage(main)->IconSaveBut->click();
    prompter.answerFile(world.paths.home + "copy.jpg");
    iconPage(main)->IToBBut->click();
    QCOMPARE(prompter.messageTexts(), QStringList());
    QStringList listed;
    // Both saved files must show up in the file list without any refresh by the test; the full
    // listing is printed on failure.
    for (int i = 0; i < main.TabTree->FileList->itemCount(); ++i)
        listed << main.TabTree->FileList->itemName(i);
    QVERIFY2(listed.contains("copy.cur") && listed.contains("copy.jpg"),
             qPrintable(listed.join(", ")));
}

void TestPageWiring::clipboardViewerFromTheUtilsMenu() {
    TestWorld world;
    ScriptedPrompter prompter;
    TKorMain main;
    // The Utils menu must list its items in the order UtilsMenuOrder gives.
    QCOMPARE(menuItems(main.Utils1), UtilsMenuOrder());
    // Starting on the Utils tab lets the test see the viewer switch the left pages back to the
    // tree.
    main.Pages->setCurrentWidget(main.TabUtils);
    // Putting text on the clipboard gives the viewer content, so its clear button starts enabled.
    QGuiApplication::clipboard()->setText("on the clipboard");
    main.Utils1->findChild<QAction*>("ClipboardViewer1")->trigger();
    QCOMPARE(prompter.messageTexts(), QStringList());
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::ClipView));
    QCOMPARE(main.Pages->currentWidget(), main.TabTree);
    QVERIFY(clipPage(main)->ClipClearBut->isEnabled());
    clipPage(main)->ClipClearBut->click();
    // Polled with QTRY_VERIFY, which runs events until the viewer drops its view or the wait times
    // out.
    QTRY_VERIFY(!clipPage(main)->ClipboardViewer1->View());
    QVERIFY(!clipPage(main)->ClipClearBut->isEnabled());
}

void TestPageWiring::missingUtilityStartsNothing() {
    TestWorld world;
    QTemporaryDir emptyBin;
    const QByteArray path = qgetenv("PATH");
    // PATH names only an empty directory, so none of the calculator candidates can be found.
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    ScriptedPrompter prompter;
    TKorMain main;
    int started = 0;
    // Replaces the starter so any launch is counted; the count must stay at zero.
    main.UtilsPanel->RBut1->setStarter([&](const QString&, const QStringList&) {
        ++started;
        return 0;
    });
    main.Pages->setCurrentWidget(main.TabUtils);
    main.UtilsPanel->findChild<QPushButton*>("CalcBut")->click();
    main.Utils1->findChild<QAction*>("Calculator1")->trigger();
    // PATH is restored before any check, since a failing QCOMPARE returns early and would leave it
    // changed for later tests.
    qputenv("PATH", path);
    // Two triggers give two messages; the first names the candidates searched for.
    QCOMPARE(prompter.messages.size(), 2);
    QVERIFY(prompter.messages[0].text.startsWith("The file: gnome-calculator, kcalc"));
    QVERIFY(prompter.messages[0].text.endsWith(" cannot be found."));
    QCOMPARE(started, 0);
    // With nothing started, the left pages stay on the Utils tab.
    QCOMPARE(main.Pages->currentWidget(), main.TabUtils);
}

void TestPageWiring::systemMenuOpensWinIni() {
    TestWorld world;
    // The Win.ini entry opens home/.profile, as the checks below show.
    world.file("home/.profile", "PATH=$HOME/bin:$PATH\n");
    ScriptedPrompter prompter;
    TKorMain main;
    // The System menu lists its seven items in this order, with no separators.
    QCOMPARE(menuItems(main.MenuSystem),
             (QStringList{"Config.sys", "Autoexec.bat", "System.ini", "Win.ini", "Protocol.ini",
                          "Control.ini", "MSDos.sys"}));
    main.Pages->setCurrentWidget(main.SystemSheet);
    main.MenuSystem->findChild<QAction*>("Winini1")->trigger();
    QCOMPARE(prompter.messageTexts(), QStringList());
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::TextEdit));
    // The text page shows the file's text but labels it Win.ini in panel 3 and its folder in panel
    // 2, the home path without its last character, while the main status bar keeps the real path.
    QCOMPARE(textPage(main)->View->toPlainText(), QString("PATH=$HOME/bin:$PATH\n"));
    QCOMPARE(textPage(main)->StatText->panelText(3), QString("Win.ini"));
    QCOMPARE(textPage(main)->StatText->panelText(2), world.paths.home.chopped(1));
    // Panel 0 of the text page's bar stays empty for this view.
    QCOMPARE(textPage(main)->StatText->panelText(0), QString());
    QCOMPARE(main.StatBar->panelText(3), world.paths.home + ".profile");
    QCOMPARE(main.Pages->currentWidget(), main.TabTree);
}

void TestPageWiring::unreadableSystemFileKeepsTheTextPage() {
    TestWorld world;
    world.file("home/notes.txt", "my notes");
    world.dir("home/.profile"); // not a file that can be read as a document
    ScriptedPrompter prompter;
    TKorMain main;
    // A document is opened first so the test can see it survive the failed open.
    click(main, "notes.txt");
    main.MenuSystem->findChild<QAction*>("Winini1")->trigger();
    // Exactly one error, and its text names the file that could not be read.
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].kind, MsgKind::Error);
    QVERIFY2(prompter.messages[0].text.contains(".profile"), qPrintable(prompter.messages[0].text));
    // The text page and both status bars still show notes.txt.
    QCOMPARE(textPage(main)->View->toPlainText(), QString("my notes"));
    QCOMPARE(textPage(main)->StatText->panelText(3), QString("notes.txt"));
    QCOMPARE(main.StatBar->panelText(3), world.paths.home + "notes.txt");
}

QTEST_MAIN(TestPageWiring)
#include "tst_pagewiring.moc"
