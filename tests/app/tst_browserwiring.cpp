/*
 * Tests the file browser as the main window wires it. Each test builds a TestWorld, which sets up
 * its own home folder, files and volumes, then makes a TKorMain over it. It then drives the tree,
 * file list, mask buttons, drive bar or finder link, and checks the listed names, the viewer sheet
 * shown and the status panels. A ScriptedPrompter records messages and supplies queued answers, so
 * no dialog waits for a user. listedNames and itemNamed read the list by item name.
 */
#include "MainProbe.h"
#include "app/FinderLink.h"
#include "browser/DriveBar.h"
#include "browser/FileList.h"
#include "browser/MaskSheet.h"
#include "browser/dirtree.h"
#include "fileops/frmFileProperties.h"
#include "kit/BannerMenu.h"
#include "kit/FloatTabWidget.h"
#include "kit/StatusPanels.h"
#include "text/TextPage.h"

#include "ScriptedPrompter.h"
#include "TestWorld.h"

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Sorted, so the comparisons do not depend on the list's own order or view style.
QStringList listedNames(const TQuickFileList* list) {
    QStringList names;
    for (int i = 0; i < list->itemCount(); ++i)
        names << list->itemName(i);
    names.sort();
    return names;
}

// Linear search by displayed name, giving the first match, or -1 when no item has that name.
int itemNamed(const TQuickFileList* list, const QString& name) {
    for (int i = 0; i < list->itemCount(); ++i)
        if (list->itemName(i) == name) return i;
    return -1;
}

} // namespace

/// The file browser as the main window wires it: tree, list, masks and drive bar.
class TestBrowserWiring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsInHomeWithTheListFollowingTheTree();
    void theTreeTakesSubfoldersFromTheListsReading();
    void clickingAFileDispatchesIt();
    void fileWithNonUtf8NameOpens();
    void specialFilesClickedGiveAMessageAtOnce();
    void maskButtons();
    void thumbsAndAllInterplay();
    void presetAndCustomMasks();
    void textMaskListsLogAndDiz();
    void viewStyleButtons();
    void driveBarFollowsTheTree();
    void floppyWithoutMediaFallsBack();
    void driveBarToggleAndMenu();
    void fileCommandsOnTheTreeSheet();
    void finderDeletesToTheTrashAndShowsProperties();
};

// The window opens on the TestWorld home folder, and the list follows every tree move.
void TestBrowserWiring::startsInHomeWithTheListFollowingTheTree() {
    TestWorld world;
    world.file("home/a.txt", "a");
    world.file("home/sub/b.txt", "b");
    TKorMain main;
    QCOMPARE(main.TreeDirectory(), world.paths.home);
    QCOMPARE(main.TabTree->FileList->directory(), world.paths.home);
    // Only a.txt is listed, because the sub folder belongs to the tree, not to the list.
    QCOMPARE(listedNames(main.TabTree->FileList), QStringList{"a.txt"});
    main.TabTree->Tree->setDirectory(world.paths.home + "sub");
    // The tree is given the path without a trailing slash, yet the list reports one, in keeping
    // with directories ending in "/".
    QCOMPARE(main.TabTree->FileList->directory(), world.paths.home + "sub/");
    QCOMPARE(listedNames(main.TabTree->FileList), QStringList{"b.txt"});
    QCOMPARE(main.TabTree->FileList->ViewStyle(), vsSmallIcon);
    QVERIFY(main.TabTree->FileList->MultiSelect());
}

void TestBrowserWiring::theTreeTakesSubfoldersFromTheListsReading() {
    TestWorld world;
    world.dir("home/small/inner");
    world.dir("home/far/big/Zeta");
    world.dir("home/far/big/alpha");
    // Enough files that the listing is still running when setDirectory returns, as the isListing
    // check below requires.
    for (int i = 0; i < 600; ++i)
        world.file(QString("home/far/big/f%1.txt").arg(i), "x");
    TKorMain main;
    Tdirtree* tree = main.TabTree->Tree;
    // Captions of the current tree node's children in model order. The expected {"alpha", "Zeta"}
    // shows a case-insensitive order, since a plain byte order would put "Zeta" first.
    const auto subfolders = [tree] {
        QStringList captions;
        const QModelIndex current = tree->currentIndex();
        for (int row = 0; row < tree->model()->rowCount(current); ++row)
            captions << tree->model()->index(row, 0, current).data().toString();
        return captions;
    };
    // The home folder and a small one are listed at once, and the tree has their subfolders.
    QCOMPARE(subfolders(), (QStringList{"far", "small"}));
    tree->setDirectory(world.paths.home + "small");
    QCOMPARE(subfolders(), QStringList{"inner"});

    // A long listing: the subfolders come with its end.
    main.TabTree->FileList->listModel()->setYieldInterval(0);
    // The spy is made before setDirectory so that the end-of-listing signal cannot be missed.
    QSignalSpy listed(main.TabTree->FileList, &TQuickFileList::OnListed);
    tree->setDirectory(world.paths.home + "far/big");
    QVERIFY(main.TabTree->FileList->isListing());
    QCOMPARE(subfolders(), QStringList());
    // wait spins the event loop until OnListed fires; only after that does the tree hold the
    // subfolders.
    QVERIFY(listed.wait());
    QCOMPARE(subfolders(), (QStringList{"alpha", "Zeta"}));
    QCOMPARE(main.TabTree->FileList->itemCount(), 600);
}

void TestBrowserWiring::clickingAFileDispatchesIt() {
    TestWorld world;
    // A real JPEG is written so that dispatch picks the image sheet, while notes.txt goes to the
    // text sheet.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(world.dir("home") + "/photo.jpeg", "JPEG"));
    world.file("home/notes.txt", "x");
    ScriptedPrompter prompter;
    TKorMain main;
    const int photo = itemNamed(main.TabTree->FileList, "photo.jpeg");
    QVERIFY(photo >= 0);
    main.TabTree->FileList->setItemSelected(photo, true);
    // Emitting OnClick runs the same handler a click on the selected item does.
    Q_EMIT main.TabTree->FileList->OnClick();
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::ImageView));
    QCOMPARE(prompter.messageTexts(), QStringList());
    // Panel 3 of the main status bar holds the full path of the file last shown.
    QCOMPARE(main.StatBar->panelText(3), world.paths.home + "photo.jpeg");
    main.TabTree->FileList->setItemSelected(photo, false);
    main.TabTree->FileList->setItemSelected(itemNamed(main.TabTree->FileList, "notes.txt"), true);
    // Moving through the list by keyboard dispatches too: releasing Down with notes.txt selected
    // opens it on the text sheet.
    Q_EMIT main.TabTree->FileList->OnKeyUp(Qt::Key_Down, Qt::NoModifier);
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::TextEdit));
    QCOMPARE(main.StatBar->panelText(3), world.paths.home + "notes.txt");
}

void TestBrowserWiring::fileWithNonUtf8NameOpens() {
    TestWorld world;
    // The name is written as raw bytes that are not valid UTF-8. The list must still show the file
    // and open it without an error message.
    world.rawNameFile("home", "caf\xe9.txt", "bytes of a Latin-1 name");
    ScriptedPrompter prompter;
    TKorMain main;
    QCOMPARE(main.TabTree->FileList->itemCount(), 1);
    main.TabTree->FileList->setItemSelected(0, true);
    Q_EMIT main.TabTree->FileList->OnClick();
    QCOMPARE(prompter.messageTexts(), QStringList());
    QCOMPARE(textPage(main)->View->toPlainText(), QString("bytes of a Latin-1 name"));
}

void TestBrowserWiring::specialFilesClickedGiveAMessageAtOnce() {
    TestWorld world;
    // Three special files with a .txt name: a FIFO, a bound Unix socket and a symlink to
    // /dev/zero. This makes the file type, not the extension, decide the outcome.
    const QByteArray fifo = QFile::encodeName(world.path("home/pipe.txt"));
    QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
    const QByteArray socketPath = QFile::encodeName(world.path("home/sock.txt"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // bind needs the path to fit in sun_path with its terminator, hence the size check before
    // copying.
    QVERIFY(socketPath.size() < int(sizeof address.sun_path));
    qstrcpy(address.sun_path, socketPath.constData());
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    QVERIFY(QFile::link("/dev/zero", world.path("home/zero.txt")));
    ScriptedPrompter prompter;
    TKorMain main;
    // The check is repeated on the text sheet and on the hex sheet, each with all three kinds of
    // file.
    for (ViewerSheet sheet : {ViewerSheet::TextEdit, ViewerSheet::HexEdit}) {
        main.Switcher->SelectViewerSheet(sheet);
        for (auto [name, reason] : {std::pair{"pipe.txt", "It is a named pipe (FIFO)."},
                                    {"sock.txt", "It is a socket."},
                                    {"zero.txt", "It is a device."}}) {
            prompter.messages.clear();
            selectOnly(main, name);
            // Opening a FIFO with no writer blocks, and /dev/zero never ends. The message must
            // therefore come within a second, before any read is tried.
            QElapsedTimer timer;
            timer.start();
            Q_EMIT main.TabTree->FileList->OnClick();
            QVERIFY(timer.elapsed() < 1000);
            QCOMPARE(prompter.messages.size(), 1);
            const QString text = prompter.messages.first().text;
            // The message names the file's full path and ends with the reason for its kind.
            QVERIFY2(text.contains(world.path("home/") + name) && text.endsWith(reason),
                     qPrintable(text));
            // The viewer sheet stays the one chosen before the click.
            QCOMPARE(main.Switcher->ShowingViewerSheet(), sheet);
        }
    }
    ::close(listener);
}

void TestBrowserWiring::maskButtons() {
    TestWorld world;
    world.file("home/setup.EXE");
    world.file("home/notes.txt");
    TKorMain main;
    // All files is the starting mask.
    QVERIFY(main.TabTree->MaskButtons.AllFilesBut->isChecked());
    QVERIFY(!main.TabTree->MaskButtons.CMaskBut->isVisible());
    struct Case {
        QToolButton* button;
        const char* status;
    };
    // Each button checks itself and writes its mask name into status panel 1.
    const Case cases[] = {{main.TabTree->MaskButtons.TextFilesBut, "File mask = Text files"},
                          {main.TabTree->MaskButtons.ImageFilesBut, "File mask = Image files"},
                          {main.TabTree->MaskButtons.IconsBut, "File mask = Icon containers"},
                          {main.TabTree->MaskButtons.AllFilesBut, "File mask = *.* All files"}};
    for (const Case& c : cases) {
        c.button->click();
        QVERIFY(c.button->isChecked());
        QCOMPARE(main.StatBar->panelText(1), QString(c.status));
    }
    // The loop ends on All files, so both files are listed again.
    QCOMPARE(listedNames(main.TabTree->FileList), (QStringList{"notes.txt", "setup.EXE"}));
    main.TabTree->MaskButtons.IconsBut->click();
    // The icon-container mask keeps setup.EXE despite the upper-case extension and drops
    // notes.txt.
    QCOMPARE(listedNames(main.TabTree->FileList), QStringList{"setup.EXE"});
}

void TestBrowserWiring::thumbsAndAllInterplay() {
    TestWorld world;
    TKorMain main;
    // Choosing Thumbs by setCurrentWidget runs the sheet-change handler, which checks ThumbBut and
    // sets the image mask.
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::Thumbs));
    QVERIFY(main.TabTree->MaskButtons.ThumbBut->isChecked());
    QCOMPARE(main.StatBar->panelText(1), QString("File mask = Image files"));
    // The image mask keeps Thumbs, but All files leaves it for TextEdit and brings the text menu
    // back.
    main.TabTree->MaskButtons.ImageFilesBut->click();
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::Thumbs));
    main.TabTree->MaskButtons.AllFilesBut->click();
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::TextEdit));
    QVERIFY(textPage(main)->TextMenu->menuAction()->isVisible());
}

void TestBrowserWiring::presetAndCustomMasks() {
    TestWorld world;
    world.file("home/a.htm");
    world.file("home/b.html");
    world.file("home/c.txt");
    world.file("home/d.doc");
    TKorMain main;
    // Index 1 is the Mask tab (tabs Tree, Mask, System, Utils).
    main.Pages->setCurrentIndex(1);
    QRadioButton* preset = nullptr;
    for (QRadioButton* radio : main.MaskSheet->presetButtons())
        if (radio->text() == "*.htm; *.html") preset = radio;
    QVERIFY(preset);
    preset->click();
    QCOMPARE(listedNames(main.TabTree->FileList), (QStringList{"a.htm", "b.html"}));
    QCOMPARE(main.StatBar->panelText(1), QString("File mask = *.htm; *.html"));
    // After use the preset radio unchecks itself, the custom button CMaskBut takes the check and
    // the window returns to the Tree tab.
    QVERIFY(!preset->isChecked());
    QVERIFY(main.TabTree->MaskButtons.CMaskBut->isChecked());
    QCOMPARE(main.Pages->currentWidget(), main.TabTree);

    main.Pages->setCurrentIndex(1);
    // The set button stays disabled until something is typed.
    QVERIFY(!main.MaskSheet->CustomMaskSetBut->isEnabled());
    QTest::keyClicks(main.MaskSheet->Edit2, "doc");
    QVERIFY(main.MaskSheet->CustomMaskSetBut->isEnabled());
    main.MaskSheet->CustomMaskSetBut->click();
    // The typed "doc" becomes the list mask "*.doc", while status panel 1 shows the text as typed.
    QCOMPARE(main.TabTree->FileList->Mask(), QString("*.doc"));
    QCOMPARE(listedNames(main.TabTree->FileList), QStringList{"d.doc"});
    QCOMPARE(main.StatBar->panelText(1), QString("File mask = doc"));
    // Setting the mask clears the edit and disables both custom buttons again.
    QCOMPARE(main.MaskSheet->Edit2->text(), QString());
    QVERIFY(!main.MaskSheet->CustomMaskSetBut->isEnabled());
    QVERIFY(!main.MaskSheet->CustomMaskClearBut->isEnabled());
    QCOMPARE(main.Pages->currentWidget(), main.TabTree);
}

void TestBrowserWiring::textMaskListsLogAndDiz() {
    TestWorld world;
    world.file("home/readme.log");
    world.file("home/file_id.diz");
    world.file("home/photo.jpg");
    TKorMain main;
    main.TabTree->MaskButtons.TextFilesBut->click();
    // The text mask takes .log and .diz files and leaves out the .jpg.
    QCOMPARE(listedNames(main.TabTree->FileList), (QStringList{"file_id.diz", "readme.log"}));
}

void TestBrowserWiring::viewStyleButtons() {
    TestWorld world;
    TKorMain main;
    // The view buttons act as one exclusive group: choosing Report unchecks Small icons, and Large
    // icons maps to vsIcon.
    QVERIFY(main.TabTree->VSmallBut->isChecked());
    main.TabTree->VReportBut->click();
    QCOMPARE(main.TabTree->FileList->ViewStyle(), vsReport);
    QVERIFY(!main.TabTree->VSmallBut->isChecked());
    main.TabTree->VLargeBut->click();
    QCOMPARE(main.TabTree->FileList->ViewStyle(), vsIcon);
    QCOMPARE(main.TabTree->VLargeBut->toolTip(), QString("Large Icons"));
}

void TestBrowserWiring::driveBarFollowsTheTree() {
    TestWorld world;
    world.dir("home");
    world.dir("usb/docs");
    // The usb volume has media (totalBytes 1000). The cd copy with totalBytes -1 has none and gets
    // no button.
    platform::VolumeInfo usb;
    usb.rootPath = world.path("usb/");
    usb.caption = "usb";
    usb.type = platform::VolumeType::Removable;
    usb.totalBytes = 1000;
    platform::VolumeInfo empty = usb;
    empty.rootPath = world.path("cd/");
    empty.caption = "cd";
    empty.totalBytes = -1;
    world.volumes.volumes << usb << empty;
    TKorMain main;
    const QList<QToolButton*>& buttons = main.DriveBar->driveButtons();
    // buttons[0] is the volume holding home, checked at start, and buttons[1] is usb. Clicking usb
    // proves this order.
    QCOMPARE(buttons.size(), 2); // a volume without media has no button
    QVERIFY(buttons[0]->isChecked());
    // The current volume's caption is drawn red and the others black.
    QCOMPARE(buttons[0]->palette().color(QPalette::ButtonText), QColor(Qt::red));
    buttons[1]->click();
    QCOMPARE(main.TreeDirectory(), world.path("usb/"));
    QVERIFY(buttons[1]->isChecked());
    QCOMPARE(buttons[1]->palette().color(QPalette::ButtonText), QColor(Qt::red));
    QCOMPARE(buttons[0]->palette().color(QPalette::ButtonText), QColor(Qt::black));
    main.TabTree->Tree->setDirectory(world.path("usb/docs/"));
    buttons[0]->click();
    // Leaving usb and coming back returns the tree to usb/docs/, not to the volume root.
    buttons[1]->click(); // the volume remembers where the tree was on it
    QCOMPARE(main.TreeDirectory(), world.path("usb/docs/"));
}

void TestBrowserWiring::floppyWithoutMediaFallsBack() {
    TestWorld world;
    platform::VolumeInfo floppy;
    floppy.caption = "fd0";
    floppy.device = "/dev/fd0";
    floppy.type = platform::VolumeType::Floppy;
    // Prepended, so the floppy is buttons[0]. It has a device but no root path.
    world.volumes.volumes.prepend(floppy);
    ScriptedPrompter prompter;
    TKorMain main;
    main.TabTree->Tree->setDirectory(world.path());
    const QList<QToolButton*>& buttons = main.DriveBar->driveButtons();
    QCOMPARE(buttons.size(), 2);
    buttons[0]->click();
    // Clicking it gives one error message, leaves the tree where it was and puts the check back on
    // the current volume's button.
    QCOMPARE(prompter.messageTexts(), QStringList{"No media detected !"});
    QCOMPARE(prompter.messages[0].kind, MsgKind::Error);
    QCOMPARE(main.TreeDirectory(), world.path());
    QVERIFY(buttons[1]->isChecked());
}

void TestBrowserWiring::driveBarToggleAndMenu() {
    TestWorld world;
    TKorMain main;
    main.show();
    // The tree sheet's drive button hides the panel directly.
    main.TabTree->DrivePBut->click();
    QVERIFY(main.DrivePanel->isHidden());
    // Showing the &Tree menu updates DriveBar1's check from the panel and enables DriveRefresh1
    // only while the panel shows.
    Q_EMIT main.File1->aboutToShow();
    QVERIFY(!main.DriveBar1->isChecked());
    QVERIFY(!main.DriveRefresh1->isEnabled());
    main.DriveBar1->trigger();
    QVERIFY(!main.DrivePanel->isHidden());
    Q_EMIT main.File1->aboutToShow();
    QVERIFY(main.DriveBar1->isChecked());
    QVERIFY(main.DriveRefresh1->isEnabled());
}

QTEST_MAIN(TestBrowserWiring)
#include "tst_browserwiring.moc"

void TestBrowserWiring::fileCommandsOnTheTreeSheet() {
    // The copy command sits on the tree sheet's toolbar, left of the view buttons, and is enabled
    // only while a file is selected.
    TestWorld world;
    world.file("home/a.txt", "alpha");
    const QString target = world.dir("target");
    ScriptedPrompter prompter;
    TKorMain main;
    main.show();
    auto* copy = main.findChild<QToolButton*>("CopyFileBut");
    auto* large = main.findChild<QToolButton*>("VLargeBut");
    QVERIFY(copy && large);
    QCOMPARE(copy->parentWidget(), large->parentWidget());
    QVERIFY(copy->x() < large->x());
    QVERIFY(!copy->isEnabled());
    selectOnly(main, "a.txt");
    QVERIFY(copy->isEnabled());

    // The "&Tree" menu: Open / Run before the finder, the file block before the drive bar.
    QStringList items;
    // Separators are dropped, so "immediately before" means adjacent among real items.
    for (QAction* item : main.File1->actions())
        if (!item->isSeparator()) items << item->objectName();
    QVERIFY(items.indexOf("OpenRun1") == items.indexOf("FileFinder1") - 1);
    QVERIFY(items.indexOf("FormatFloppy1") < items.indexOf("DriveBar1"));
    QVERIFY(items.indexOf("CopyFile1") > items.indexOf("FileFinder1"));

    // Answers are queued in call order: the folder chooser comes first, then Yes to the
    // confirmation.
    prompter.answerFolder(target);
    prompter.answer(MsgButton::Yes);
    copy->click();
    // One confirmation and one completion message, and the copy keeps its contents.
    QCOMPARE(prompter.messageTexts(),
             QStringList({"Copy the selected file(s)?", "Copy operation completed !"}));
    QFile copied(target + "/a.txt");
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("alpha"));
}

void TestBrowserWiring::finderDeletesToTheTrashAndShowsProperties() {
    TestWorld world;
    const QString doomed = world.file("home/found.txt", "found");
    const QString kept = world.file("home/kept.txt", "kept");
    // XDG_DATA_HOME is pointed into the world, so the desktop trash (Trash/files) lands where the
    // test can look.
    qputenv("XDG_DATA_HOME", QFile::encodeName(world.path("data")));
    ScriptedPrompter prompter;
    TKorMain main;
    TFinderLink link(main);
    link.deleteFile(QFile::encodeName(doomed));
    QVERIFY(!QFile::exists(doomed));
    QVERIFY(QFile::exists(world.path("data") + "/Trash/files/found.txt"));

    QString shownName;
    bool changeShown = true;
    // The dialog is never shown on screen. The callback reads its labels, then rejects it.
    prompter.answerDialog([&](QDialog& dialog) {
        auto& properties = static_cast<TfrmFileProperties&>(dialog);
        shownName = properties.lblName->text();
        // isVisibleTo, because isVisible would be false for any widget of an unshown dialog.
        changeShown = properties.btnChange->isVisibleTo(&properties);
        return int(QDialog::Rejected);
    });
    link.showProperties(QFile::encodeName(kept));
    QCOMPARE(shownName, QString("kept.txt"));
    QVERIFY(!changeShown); // the finder offers no "Change"
    // Unset, so the next tests do not inherit the trash location.
    qunsetenv("XDG_DATA_HOME");
}
