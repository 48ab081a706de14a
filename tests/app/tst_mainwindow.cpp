/*
 * Tests the main window as a whole. It covers the splash screen, how the window is built, and the
 * menus and mask text that follow the current viewer sheet. It covers dispatch of files to sheets
 * by extension, the finder hand-over, reading and writing Kor2.ini, closing with unsaved documents
 * or a running search, and the tree panel's height on resize. It also covers the secondary
 * windows, floating the Utils sheet, status hints, help and about, exit buttons and shortcut
 * scoping. Each test builds a TestWorld and a fresh TKorMain. ScriptedPrompter answers the
 * questions, and visibleMenus reads the menu bar in order.
 */
#include "app/AboutBox.h"
#include "app/SplashScreen.h"
#include "base/KorError.h"
#include "browser/FileList.h"
#include "core/CommandGuard.h"
#include "fileops/RenameDlg.h"
#include "fileops/frmFileProperties.h"
#include "finder/FindForm.h"
#include "finder/FindResults.h"
#include "hex/HexEditor.h"
#include "hex/HexPage.h"
#include "images/PSaveForm.h"
#include "kit/BannerMenu.h"
#include "kit/FloatTabWidget.h"
#include "kit/StatusPanels.h"
#include "system/SystemPanel.h"
#include "text/TextPage.h"

#include "MainProbe.h"
#include "ScriptedPrompter.h"
#include "TestWorld.h"
#include "ZipBuilder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {

/// Leaves the text and hex documents with unsaved changes, so closing asks about them.
void modifyDocuments(TKorMain& main, bool text, bool hex) {
    // Typed text and two appended bytes are enough to mark each document as changed.
    if (text) textPage(main)->View->insertPlainText("changed");
    if (hex) hexPage(main)->HexEditor1->AppendBuffer("ab", 2);
}

QStringList tabCaptions(const QTabWidget* tabs) {
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    return captions;
}

// In menu-bar order, only entries that are visible and carry a menu.
QStringList visibleMenus(const TKorMain& main) {
    QStringList names;
    for (QAction* action : main.menuBar()->actions())
        if (action->isVisible() && action->menu()) names << action->menu()->objectName();
    return names;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splashShowsUntilTheWindowIsMade();
    void composition();
    void menusFollowTheUsersViewerSheet_data();
    void menusFollowTheUsersViewerSheet();
    void sheetChosenByCodeRunsNoChangeHandler();
    void sortDispatches_data();
    void sortDispatches();
    void sortWithHexSheetLoadsIntoHexEditor();
    void sortWithoutSelectionDoesNothing();
    void finderHandOverName();
    void cancelledTextQuestionKeepsOldDocument();
    void settingsRead_data();
    void settingsRead();
    void closeWritesSettings();
    void cancelledCloseWritesNothing_data();
    void cancelledCloseWritesNothing();
    void closingDuringASearchAsksFirst_data();
    void closingDuringASearchAsksFirst();
    void resizeSetsTreePanelHeight_data();
    void resizeSetsTreePanelHeight();
    void secondaryWindowsMadeOnce();
    void systemFileOpensOnTheTextPage();
    void utilsSheetFloatsAndDocks();
    void hintsReachStatusPanel();
    void helpAndAbout();
    void exitButtonsClose();
    void hiddenMenusLeaveTheirKeysToThePage();
};

void TestMainWindow::splashShowsUntilTheWindowIsMade() {
    TestWorld world;
    TSplashScreen splash;
    splash.showNow();
    QVERIFY(splash.isVisible());
    QCOMPARE(splash.size(), QSize(229, 89));
    QCOMPARE(splash.windowTitle(), QString("K-o-r"));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    const QImage image = splash.grab().toImage();
    // The background is darker at the top than at the bottom of the 89-pixel height.
    QVERIFY(image.pixelColor(2, 1).lightness() < image.pixelColor(2, 87).lightness());
    bool red = false;
    // Looks through the top 30 rows for a strongly red pixel, where the "Loading" text is drawn.
    for (int y = 0; y < 30 && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x) {
            const QColor c = image.pixelColor(x, y);
            red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    QVERIFY2(red, "no red \"Loading\"");
    // Passing the splash to the window's constructor hides it once the window is built.
    TKorMain main(&splash);
    QVERIFY(!splash.isVisible());
}

void TestMainWindow::composition() {
    TestWorld world;
    TKorMain main;
    QCOMPARE(main.windowTitle(), QString("Korvane"));
    QCOMPARE(main.size(), QSize(800, 561));
    QCOMPARE(tabCaptions(main.Pages), (QStringList{"Tree", "Mask", "System", "Utils"}));
    QCOMPARE(tabCaptions(main.ProgPages), (QStringList{"TextEdit", "Html", "ImageView", "Thumbs",
                                                       "IconView", "Zip", "HexEdit", "ClipView"}));
    QCOMPARE(main.Pages->tabPosition(), QTabWidget::South);
    QCOMPARE(main.ProgPages->tabPosition(), QTabWidget::South);
    QCOMPARE(main.Pages->currentWidget(), main.TabTree);
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::TextEdit));
    QCOMPARE(main.DrivePanel->width(), 23);

    QStringList names, captions;
    for (QAction* action : main.menuBar()->actions()) {
        // Every menu-bar entry carries a TBannerMenu with the "Korvane" banner.
        names << action->menu()->objectName();
        captions << action->text();
        QVERIFY(qobject_cast<TBannerMenu*>(action->menu()));
        QCOMPARE(qobject_cast<TBannerMenu*>(action->menu())->bannerText(), QString("Korvane"));
    }
    // The menus of the built pages, in their places among the window's own.
    QCOMPARE(names, (QStringList{"File1", "TextMenu", "HexFileMenu", "HSFileMenu", "EditTextMenu",
                                 "EditPicMenu", "HSEditMenu", "HexEditMenu", "Zip1",
                                 "TextFormatMenu", "MenuSystem", "Utils1", "Help1"}));
    QCOMPARE(captions, (QStringList{"&Tree", "&File", "File", "&File", "&Edit", "&Edit", "&Edit",
                                    "Edit", "Zip", "Format", "System", "Utils", "Help"}));
    // At start only the text page's menus show among the page menus.
    QCOMPARE(visibleMenus(main), (QStringList{"File1", "TextMenu", "EditTextMenu", "TextFormatMenu",
                                              "MenuSystem", "Utils1", "Help1"}));
    QStringList helpItems;
    for (QAction* action : main.Help1->actions())
        helpItems << (action->isSeparator() ? "-" : action->text());
    QCOMPARE(helpItems, (QStringList{"Korvane Help", "-", "About"}));

    QCOMPARE(main.StatBar->panelCount(), 4);
    QCOMPARE(main.StatBar->panel(0)->width(), 250);
    QCOMPARE(main.StatBar->panel(1)->width(), 150);
    QCOMPARE(main.StatBar->panel(2)->width(), 60);
    QVERIFY(main.StatBar->panel(3)->minimumWidth() >= 200);
    QCOMPARE(main.StatBar->panel(1)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(main.StatBar->panelText(1), QString("File mask = *.*"));
}

void TestMainWindow::menusFollowTheUsersViewerSheet_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("pageMenus");
    QTest::addColumn<QString>("maskText");
    // Columns: the ProgPages index, the page menus that then show between File1 and MenuSystem,
    // and the expected text of status panel 1.
    QTest::newRow("Html") << 1 << QStringList() << "File mask = *.*";
    QTest::newRow("ImageView") << 2 << QStringList{"EditPicMenu"} << "File mask = Image files";
    QTest::newRow("Thumbs") << 3 << QStringList() << "File mask = Image files";
    QTest::newRow("IconView") << 4 << QStringList() << "File mask = Icon containers";
    QTest::newRow("Zip") << 5 << QStringList{"Zip1"} << "File mask = *.*";
    QTest::newRow("HexEdit") << 6 << QStringList{"HexFileMenu", "HexEditMenu"} << "File mask = *.*";
    QTest::newRow("ClipView") << 7 << QStringList() << "File mask = *.*";
}

void TestMainWindow::menusFollowTheUsersViewerSheet() {
    QFETCH(int, index);
    QFETCH(QStringList, pageMenus);
    QFETCH(QString, maskText);
    TestWorld world;
    TKorMain main;
    // setCurrentIndex changes the sheet as a user would, so the change handler runs. Returning to
    // 0 restores the text menus.
    main.ProgPages->setCurrentIndex(index);
    const QStringList expected =
        QStringList{"File1"} + pageMenus + QStringList{"MenuSystem", "Utils1", "Help1"};
    QCOMPARE(visibleMenus(main), expected);
    QCOMPARE(main.StatBar->panelText(1), maskText);
    main.ProgPages->setCurrentIndex(0);
    QCOMPARE(visibleMenus(main), (QStringList{"File1", "TextMenu", "EditTextMenu", "TextFormatMenu",
                                              "MenuSystem", "Utils1", "Help1"}));
}

void TestMainWindow::sheetChosenByCodeRunsNoChangeHandler() {
    TestWorld world;
    TKorMain main;
    // SelectViewerSheet switches without the change handler: the mask text and the text menu stay
    // as they were.
    main.Switcher->SelectViewerSheet(ViewerSheet::ImageView);
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::ImageView));
    QCOMPARE(main.StatBar->panelText(1), QString("File mask = *.*"));
    QVERIFY(textPage(main)->TextMenu->menuAction()->isVisible()); // MenuVisable has not run
}

void TestMainWindow::sortDispatches_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("menu");
    // Sheets are named by objectName. "JPE" tests upper case, ".tiff" goes to text, and "zip.bak"
    // goes by its last extension only.
    QTest::newRow("jpeg") << "photo.jpeg"
                          << "TabPic"
                          << "";
    QTest::newRow("JPE") << "photo.JPE"
                         << "TabPic"
                         << "";
    QTest::newRow("html") << "page.html"
                          << "TabHTML"
                          << "";
    QTest::newRow("zip") << "archive.zip"
                         << "TabZip"
                         << "";
    QTest::newRow("exe") << "setup.exe"
                         << "TabIcon"
                         << "";
    QTest::newRow("tiff") << "scan.tiff"
                          << "TabText"
                          << "TextMenu";
    QTest::newRow("zip.bak") << "archive.zip.bak"
                             << "TabText"
                             << "TextMenu";
}

void TestMainWindow::sortDispatches() {
    QFETCH(QString, name);
    QFETCH(QString, sheet);
    QFETCH(QString, menu);
    TestWorld world;
    // Picture and zip rows get real contents, since those sheets load the file.
    if (sheet == "TabPic") {
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(world.dir("home") + '/' + name, "JPEG"));
    } else if (sheet == "TabZip") {
        world.file("home/" + name, zipbuild::build({{"inside.txt", "content"}}));
    } else {
        world.file("home/" + name, "content");
    }
    ScriptedPrompter prompter;
    TKorMain main;
    // Starting on ClipView, which no row expects, makes any switch visible.
    main.Switcher->SelectViewerSheet(ViewerSheet::ClipView);
    selectOnly(main, name);
    QVERIFY(RunGuarded([&] { clickSelected(main); }));
    QCOMPARE(prompter.messageTexts(), QStringList());
    QCOMPARE(main.ProgPages->currentWidget()->objectName(), sheet);
    const QStringList menus = visibleMenus(main);
    if (!menu.isEmpty()) QVERIFY2(menus.contains(menu), qPrintable(menus.join(',')));
    const QString path = world.paths.home + name;
    QCOMPARE(main.StatBar->panelText(3), path);
    // For text, the text page's own status shows the name in panel 3 and the folder in panel 2.
    if (sheet == "TabText") {
        QCOMPARE(textPage(main)->StatText->panelText(3), name);
        QCOMPARE(textPage(main)->StatText->panelText(2), world.paths.home);
    }
}

// On the hex sheet any file loads into the hex editor, whatever its extension. DataSize 4 is the
// four bytes of "JFIF".
void TestMainWindow::sortWithHexSheetLoadsIntoHexEditor() {
    TestWorld world;
    const QString photo = world.file("home/photo.jpg", "JFIF");
    TKorMain main;
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::HexEdit));
    selectOnly(main, "photo.jpg");
    clickSelected(main);
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::HexEdit));
    QCOMPARE(hexPage(main)->HexEditor1->FileName(), photo);
    QCOMPARE(hexPage(main)->HexEditor1->DataSize(), 4);
    QVERIFY(hexPage(main)->HexFileMenu->menuAction()->isVisible());
    // Loading into the hex editor leaves main panel 3 empty.
    QCOMPARE(main.StatBar->panelText(3), QString());
}

void TestMainWindow::sortWithoutSelectionDoesNothing() {
    TestWorld world;
    TKorMain main;
    main.Switcher->SelectViewerSheet(ViewerSheet::HexEdit);
    // With nothing selected, dispatch changes neither the sheet nor panel 3.
    clickSelected(main);
    main.Switcher->SelectViewerSheet(ViewerSheet::Zip);
    clickSelected(main);
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::Zip));
    QCOMPARE(main.StatBar->panelText(3), QString());
}

void TestMainWindow::finderHandOverName() {
    TestWorld world;
    const QString found = world.file("home/sub/found.txt", "found");
    const QString archive = world.file("home/sub/found.zip", "not really");
    world.file("home/sub/listed.txt", "listed"); // the list shows the finder's folder then
    TKorMain main;
    main.CreateSecondaryWindows();
    auto* finder = qobject_cast<TfFindForm*>(main.secondaryWindow("fFindForm"));
    QVERIFY(finder);
    // Loads one line into the finder's results and makes it current, as a click in its list would.
    const auto pick = [&](const QString& path) {
        finder->results().setLines({QFile::encodeName(path)});
        finder->ListBox1->setCurrentIndex(finder->results().index(0));
    };
    pick(found);
    // ViewFile2 opens the file on the text page and moves the tree to its folder.
    finder->findChild<QAction*>("ViewFile2")->trigger();
    QCOMPARE(textPage(main)->StatText->panelText(3), QString("found.txt"));
    QCOMPARE(main.TreeDirectory(), world.paths.home + "sub/");
    pick(archive);
    // OpenZipH1 shows the Zip sheet even for a file whose contents are not a zip.
    finder->findChild<QAction*>("OpenZipH1")->trigger();
    QCOMPARE(main.StatBar->panelText(3), world.paths.home + "sub/found.zip");
    QCOMPARE(main.Switcher->ShowingViewerSheet(), ViewerSheet::Zip);
    // The list now shows the finder's folder, so picking listed.txt there works.
    selectOnly(main, "listed.txt");
    clickSelected(main);
    QCOMPARE(textPage(main)->StatText->panelText(3), QString("listed.txt"));
}

void TestMainWindow::cancelledTextQuestionKeepsOldDocument() {
    TestWorld world;
    ScriptedPrompter prompter;
    TKorMain main;
    world.file("home/first.txt", "one");
    world.file("home/second.txt", "two");
    selectOnly(main, "first.txt");
    clickSelected(main);
    modifyDocuments(main, true, false);
    prompter.answer(MsgButton::Cancel);
    selectOnly(main, "second.txt");
    // Cancel on the save question stops the command, so RunGuarded returns false and first.txt
    // stays loaded.
    QVERIFY(!RunGuarded([&] { clickSelected(main); }));
    QCOMPARE(textPage(main)->StatText->panelText(3), QString("first.txt"));
    QCOMPARE(main.StatBar->panelText(3), world.paths.home + "first.txt");
    QCOMPARE(prompter.messageTexts(), QStringList{"Save changes to first.txt?"});
}

void TestMainWindow::settingsRead_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("panelVisible");
    QTest::addColumn<bool>("checked");
    // Rows are ini text, expected panel visibility and expected DriveBar1 check, with missing or
    // unreadable values defaulting to true. Keys count only under [TKorMain]. "False", "false" and
    // "0" read as false, while "maybe" and an empty value keep the default.
    QTest::newRow("no file") << QByteArray() << true << true;
    QTest::newRow("no section") << QByteArray("[Other]\nDrivePanel_Visible=False\n") << true
                                << true;
    QTest::newRow("stored False")
        << QByteArray("[TKorMain]\nDrivePanel_Visible=False\nDriveBar1_Checked=False\n") << false
        << false;
    QTest::newRow("one key") << QByteArray("[TKorMain]\nDriveBar1_Checked=False\n") << true
                             << false;
    QTest::newRow("unreadable values")
        << QByteArray("[TKorMain]\nDrivePanel_Visible=maybe\nDriveBar1_Checked=\n") << true << true;
    QTest::newRow("lower case") << QByteArray("[TKorMain]\nDrivePanel_Visible=false\n") << false
                                << true;
    QTest::newRow("number") << QByteArray("[TKorMain]\nDrivePanel_Visible=0\n") << false << true;
}

void TestMainWindow::settingsRead() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, panelVisible);
    QFETCH(bool, checked);
    TestWorld world;
    // No file is written for the empty row, so the defaults come from having no ini at all.
    if (!ini.isEmpty()) world.file("config/Korvane/Kor2.ini", ini);
    TKorMain main;
    main.show();
    QCOMPARE(!main.DrivePanel->isHidden(), panelVisible);
    QCOMPARE(main.DriveBar1->isChecked(), checked);
}

void TestMainWindow::closeWritesSettings() {
    TestWorld world;
    TKorMain main;
    main.show();
    main.DrivePButClick();
    QVERIFY(main.DrivePanel->isHidden());
    QVERIFY(main.close());
    QFile ini(world.paths.settings + "Kor2.ini");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    QVERIFY2(text.contains("[TKorMain]"), text.constData());
    // DrivePButClick hid the panel, yet DriveBar1_Checked is still written True.
    QVERIFY2(text.contains("DrivePanel_Visible=False"), text.constData());
    QVERIFY2(text.contains("DriveBar1_Checked=True"), text.constData());
}

void TestMainWindow::closingDuringASearchAsksFirst_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("stop and close") << true;
    QTest::newRow("keep searching") << false;
}

void TestMainWindow::closingDuringASearchAsksFirst() {
    QFETCH(bool, stop);
    TestWorld world;
    // Thirty folders with one matching file each, so the search runs long enough to be
    // interrupted.
    for (int i = 0; i < 30; ++i)
        world.file(QStringLiteral("home/d%1/f%1.txt").arg(i));
    ScriptedPrompter prompter;
    TKorMain main;
    main.show();
    main.CreateSecondaryWindows();
    auto* finder = qobject_cast<TfFindForm*>(main.secondaryWindow("fFindForm"));
    QVERIFY(finder);
    int ticks = 0;
    QTimer closer;
    // A zero-interval timer fires whenever GoClick processes events. On the fifth tick it queues
    // the answer and closes the window mid-search.
    connect(&closer, &QTimer::timeout, this, [&] {
        if (++ticks != 5) return;
        // The user closes the window while the search runs.
        prompter.answer(stop ? MsgButton::Yes : MsgButton::No);
        main.close();
    });
    closer.start(0);
    finder->FileSpec->setText("f*.txt");
    finder->GoClick();
    closer.stop();
    QVERIFY(ticks >= 5);
    QCOMPARE(prompter.messageTexts(),
             QStringList{"A command is still running. Stop it and close?"});
    QCOMPARE(main.isVisible(), !stop);
    const int found = finder->results().count();
    // Yes stops the search early, so fewer than 30 are found. No keeps the window and lets it find
    // all 30.
    QVERIFY2(stop ? found < 30 : found == 30, qPrintable(QString::number(found)));
}

void TestMainWindow::cancelledCloseWritesNothing_data() {
    QTest::addColumn<bool>("textChanged");
    QTest::addColumn<bool>("hexChanged");
    QTest::addColumn<QString>("question");
    QTest::newRow("text question cancelled") << true << false << "Save changes to Untitled?";
    // The hex editor's question keeps its "\r\n" and the space before "?".
    QTest::newRow("hex question cancelled") << false << true << "Save changes to\r\nUnnamed File ?";
}

void TestMainWindow::cancelledCloseWritesNothing() {
    QFETCH(bool, textChanged);
    QFETCH(bool, hexChanged);
    QFETCH(QString, question);
    TestWorld world;
    ScriptedPrompter prompter;
    TKorMain main;
    main.show();
    modifyDocuments(main, textChanged, hexChanged);
    prompter.answer(MsgButton::Cancel);
    QVERIFY(!main.close());
    QVERIFY(main.isVisible());
    // A cancelled close writes no ini, and only the close that goes through creates it.
    QVERIFY(!QFile::exists(world.paths.settings + "Kor2.ini"));
    QCOMPARE(prompter.messageTexts(), QStringList{question});
    prompter.answer(MsgButton::No);
    QVERIFY(main.close());
    QVERIFY(QFile::exists(world.paths.settings + "Kor2.ini"));
}

void TestMainWindow::resizeSetsTreePanelHeight_data() {
    QTest::addColumn<int>("sheetHeight");
    QTest::addColumn<int>("treeHeight");
    // Rows pair a tree-sheet height with the tree panel height expected from it. The row names
    // show that 256 truncates to the same 100 as 255.
    QTest::newRow("255") << 255 << 100;
    QTest::newRow("256 truncates") << 256 << 100;
    QTest::newRow("400") << 400 << 172;
}

void TestMainWindow::resizeSetsTreePanelHeight() {
    QFETCH(int, sheetHeight);
    QFETCH(int, treeHeight);
    TestWorld world;
    TKorMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Up to three tries, because the layout may not give the exact height at once. Each try
    // changes the window by the remaining difference, so a sheet 300 high aiming for 255 shrinks
    // the window by 45.
    for (int attempt = 0; attempt < 3 && main.TabTree->height() != sheetHeight; ++attempt) {
        main.resize(main.width(), main.height() + sheetHeight - main.TabTree->height());
        QApplication::processEvents();
    }
    QCOMPARE(main.TabTree->height(), sheetHeight);
    QCOMPARE(main.TabTree->TreePanel->height(), treeHeight);
    // The file list panel starts three pixels below the tree panel.
    QCOMPARE(main.TabTree->FileListPanel->y(), treeHeight + 3);
}

void TestMainWindow::systemFileOpensOnTheTextPage() {
    TestWorld world;
    TKorMain main;
    const auto& files = main.SystemPanel->systemFiles();
    // Takes the first system file that lies under the world's home folder, so the test can create
    // it.
    const auto inHome = std::find_if(files.begin(), files.end(), [&](const SystemFile& file) {
        return file.path.startsWith(world.paths.home);
    });
    QVERIFY(inHome != files.end());
    // mid strips the world root, leaving the path relative to the world for world.file.
    world.file(inHome->path.mid(world.path().size()), "export EDITOR=vi\n");
    main.Pages->setCurrentWidget(main.SystemSheet);
    main.findChild<QPushButton*>(inHome->button)->click();
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::TextEdit));
    QCOMPARE(textPage(main)->View->toPlainText(), QString("export EDITOR=vi\n"));
    // The name panel shows the caption "Win.ini", and the window goes back to the Tree tab.
    QCOMPARE(textPage(main)->StatText->panelText(3), QString("Win.ini"));
    QCOMPARE(textPage(main)->StatText->panelText(2), inHome->directoryShown());
    QCOMPARE(main.StatBar->panelText(3), inHome->path);
    QCOMPARE(main.Pages->currentWidget(), main.TabTree);
}

void TestMainWindow::secondaryWindowsMadeOnce() {
    TestWorld world;
    TKorMain main;
    // A second call must not build any window again.
    main.CreateSecondaryWindows();
    main.CreateSecondaryWindows();
    // The pages and the file commands make their own windows earlier; each named window
    // stands once.
    const QStringList expected = {"AboutBox",     "Msgform",      "frmFileProperties", "RenameDlg",
                                  "MakeDirForm",  "FileAttrForm", "EMailForm",         "NewHF",
                                  "TableForm",    "DelDirForm",   "fFindForm",         "PSaveForm",
                                  "PicResizeDlg", "ContForm",     "HImageForm"};
    for (const QString& name : expected) {
        int windows = 0;
        // Only top-level windows are counted, so child widgets with the same objectName do not
        // count.
        for (QWidget* window : main.findChildren<QWidget*>(name))
            windows += window->isWindow();
        QCOMPARE(windows, 1);
        QCOMPARE(main.secondaryWindow(name)->objectName(), name);
    }
    QVERIFY(qobject_cast<TRenameDlg*>(main.secondaryWindow("RenameDlg")));
    QVERIFY(qobject_cast<TfrmFileProperties*>(main.secondaryWindow("frmFileProperties")));
    QVERIFY(qobject_cast<TPSaveForm*>(main.secondaryWindow("PSaveForm")));
    QCOMPARE(main.secondaryWindow("DelDirForm")->windowTitle(),
             QString("Delete Directory (including all sub-directories & files)"));
    QCOMPARE(main.secondaryWindow("AboutBox")->windowTitle(), QString("About Korvane"));
    QVERIFY(!main.secondaryWindow("fFindForm")->isModal());
    QVERIFY(!main.secondaryWindow("PSaveForm")->isModal());
    QVERIFY(!main.secondaryWindow("Msgform")->isModal());
    QVERIFY(main.secondaryWindow("RenameDlg")->isModal());
}

void TestMainWindow::utilsSheetFloatsAndDocks() {
    TestWorld world;
    TKorMain main;
    main.show();
    QVERIFY(!main.UtilsExitBut->isHidden());
    // Floating removes the Utils tab (4 to 3) and hides its exit button. Closing the floating
    // window puts it back at index 3 with its caption.
    QVERIFY(main.Pages->floatSheet(main.TabUtils));
    QCOMPARE(main.Pages->count(), 3);
    QVERIFY(main.UtilsExitBut->isHidden());
    QVERIFY(main.TabUtils->window() != &main);
    main.TabUtils->window()->close(); // closing the floating window docks it back
    QCOMPARE(main.Pages->count(), 4);
    QCOMPARE(main.Pages->widget(3), main.TabUtils);
    QCOMPARE(main.Pages->tabText(3), QString("Utils"));
    QVERIFY(!main.UtilsExitBut->isHidden());
    QVERIFY(!main.Pages->floatSheet(main.TabTree)); // only Utils floats
}

void TestMainWindow::hintsReachStatusPanel() {
    TestWorld world;
    TKorMain main;
    QCOMPARE(main.TabTree->DrivePBut->toolTip(), QString("Show or hide DriveBar"));
    // A status-tip event sends the button's hint to panel 0. The Exit button's tooltip and status
    // tip differ, and an empty tip clears the panel.
    QStatusTipEvent enter(main.TabTree->DrivePBut->statusTip());
    QApplication::sendEvent(main.TabTree->DrivePBut, &enter);
    QCOMPARE(main.StatBar->panelText(0), QString("Show or hide DriveBar"));
    QCOMPARE(main.TabTree->TreeExitBut->toolTip(), QString("Exit"));
    QStatusTipEvent exitHint(main.TabTree->TreeExitBut->statusTip());
    QApplication::sendEvent(main.TabTree->TreeExitBut, &exitHint);
    QCOMPARE(main.StatBar->panelText(0), QString("Close Korvane"));
    QStatusTipEvent leave(QString{});
    QApplication::sendEvent(main.TabTree->TreeExitBut, &leave);
    QCOMPARE(main.StatBar->panelText(0), QString());
}

void TestMainWindow::helpAndAbout() {
    TestWorld world;
    ScriptedPrompter prompter;
    TKorMain main;
    main.CreateSecondaryWindows();
    // Help is written into the temp folder and handed to the shell as a file URL.
    main.HelpContents1->trigger();
    QCOMPARE(world.shell.openedUrls.size(), 1);
    QFile page(world.shell.openedUrls[0].toLocalFile());
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().contains("<title>Korvane Help</title>"));
    QVERIFY(page.fileName().startsWith(world.paths.temp));

    auto* about = qobject_cast<TAboutBox*>(main.secondaryWindow("AboutBox"));
    QVERIFY(about);
    QCOMPARE(about->Version->text(), QString("Version 2.0"));
    // The About box runs through the prompter. Activating its link opens the web address as a
    // second URL.
    prompter.answerDialog([](QDialog& dialog) {
        auto& box = static_cast<TAboutBox&>(dialog);
        Q_EMIT box.WebLink->linkActivated(TAboutBox::kWebAddress);
        return int(QDialog::Accepted);
    });
    main.About1->trigger();
    QCOMPARE(prompter.dialogsShown, QStringList{"AboutBox"});
    QCOMPARE(world.shell.openedUrls.size(), 2);
    QCOMPARE(world.shell.openedUrls[1], QUrl(TAboutBox::kWebAddress));
}

void TestMainWindow::exitButtonsClose() {
    TestWorld world;
    // A fresh window for each exit button, since each click closes it.
    for (const char* name : {"TreeExitBut", "MaskExitBut", "SystemExitBut", "UtilsExitBut"}) {
        TKorMain main;
        main.show();
        auto* button = main.findChild<QAbstractButton*>(name);
        QVERIFY2(button, name);
        QCOMPARE(button->text(), QString("Exit"));
        button->click();
        QVERIFY2(!main.isVisible(), name);
    }
    TKorMain main;
    main.show();
    QCOMPARE(main.Exit1->text(), QString("E&xit"));
    main.Exit1->trigger();
    QVERIFY(!main.isVisible());
}

void TestMainWindow::hiddenMenusLeaveTheirKeysToThePage() {
    TestWorld world;
    TKorMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QApplication::setActiveWindow(&main);
    auto* textCopy = textPage(main)->EditTextMenu->findChild<QAction*>("TextCopy1");
    auto* textDelete = textPage(main)->EditTextMenu->findChild<QAction*>("TextDelete1");
    QVERIFY(textCopy && textDelete);
    QSignalSpy copies(textCopy, &QAction::triggered);
    QSignalSpy deletes(textDelete, &QAction::triggered);
    // With the text sheet hidden, Ctrl+C and Ctrl+Delete typed in the hex editor must not reach
    // the text page's hidden menu actions.
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::HexEdit));
    QVERIFY(!textPage(main)->EditTextMenu->menuAction()->isVisible());
    hexPage(main)->HexEditor1->AppendBuffer("abcd", 4);
    hexPage(main)->HexEditor1->setFocus();
    QTest::keyClick(hexPage(main)->HexEditor1, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(hexPage(main)->HexEditor1, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(copies.count(), 0);
    QCOMPARE(deletes.count(), 0);
    // Back on the text page the menu's keys work again from any control of the window.
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::TextEdit));
    textPage(main)->View->setPlainText("copy me");
    textPage(main)->View->selectAll();
    // Back on TextEdit, Ctrl+C from the file list triggers the text copy, since the menu's
    // shortcut works window-wide.
    main.TabTree->FileList->setFocus();
    QTest::keyClick(main.TabTree->FileList, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copies.count(), 1);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
