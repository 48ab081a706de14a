/*
 * Drives the whole main window through its Thumbs sheet. Each test builds a TestWorld of fixture
 * files, a ScriptedPrompter that records the messages the window raises, and a TKorMain. It then
 * brings the sheet up with the tree's thumbnail button or the page tabs and checks slot labels,
 * widgets and status panels. Loading runs through the event loop, so every check after a step that
 * reloads first calls settle(), which waits until the thumb page stops loading. The helpers reach
 * the sheets through the window's Switcher and read every slot's label to tell filled slots from
 * empty ones.
 */
#include "MainProbe.h"
#include "browser/MaskButtonSet.h"
#include "browser/dirtree.h"
#include "images/GifImage.h"
#include "images/ImagePage.h"
#include "images/StretchImage.h"
#include "kit/BannerMenu.h"
#include "kit/StatusPanels.h"
#include "thumbs/ThumbPage.h"
#include "thumbs/ThumbSlot.h"

#include "ScriptedPrompter.h"
#include "TestWorld.h"
#include "ThumbFixtures.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

TThumbPage* thumbPage(const TKorMain& main) {
    return dynamic_cast<TThumbPage*>(main.Switcher->Page(ViewerSheet::Thumbs));
}
TImagePage* imagePage(const TKorMain& main) {
    return dynamic_cast<TImagePage*>(main.Switcher->Page(ViewerSheet::ImageView));
}

bool settle(const TKorMain& main) {
    // Spins the event loop for up to ten seconds until isLoading() turns false, and returns false
    // on timeout so callers can QVERIFY it.
    return QTest::qWaitFor([&] { return !thumbPage(main)->isLoading(); }, 10000);
}

QStringList labels(const TKorMain& main) {
    QStringList texts;
    // Slots are numbered from 1 to kThumbSlots, the same numbering ThumbSlotRect uses.
    for (int k = 1; k <= kThumbSlots; ++k)
        texts << thumbPage(main)->slot(k)->TL->text();
    return texts;
}

int filledSlots(const TKorMain& main) {
    // An empty label marks an empty slot, so filled slots are those with text.
    return int(kThumbSlots - labels(main).count(QString()));
}

/// Shows the window with the Thumbs sheet up and waits for its first page.
bool showThumbs(TKorMain& main) {
    main.resize(1000, 700);
    main.show();
    // Making the Thumbs sheet current starts the page load that settle() then waits for.
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::Thumbs));
    return settle(main);
}

} // namespace

/// The Thumbs sheet in the main window: the thumbnail button, the sheet's selection, the
/// tree's directory changes, the resize step and the hand-over to the ImageView sheet.
class TestThumbSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void tenPicturesOfEveryLoader();
    void aCorruptFileIsReportedOnce();
    void directoryChangeClearsOrReloads();
    void aFolderStillBeingListedLoadsWhenListed();
    void loadIntoImageViewShowsThePicture();
    void emptySlotShowsNothingOnImageView();
    void nameThatIsNotUtf8ReachesTheImageView();
};

void TestThumbSheet::initTestCase() {
    // The English/US locale fixes the comma grouping in the Size panels.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestThumbSheet::tenPicturesOfEveryLoader() {
    TestWorld world;
    // Ten pictures across JPEG, PCX, TGA, GIF and BMP are one more than a page holds, so the last
    // one lands alone on page 2.
    const QList<std::pair<const char*, QByteArray>> files = {
        {"a.jpg", JpegOf(QSize(64, 48))},   {"b.JPEG", JpegOf(QSize(48, 64))},
        {"c.pcx", PcxOf(QSize(30, 20))},    {"d.tga", PlainTga(QSize(20, 30), Qt::blue)},
        {"e.gif", GifOf(QSize(40, 40))},    {"f.bmp", BmpOf(QSize(50, 10))},
        {"g.jpg", JpegOf(QSize(300, 200))}, {"h.bmp", BmpOf(QSize(10, 50))},
        {"i.pcx", PcxOf(QSize(400, 100))},  {"j.jpg", JpegOf(QSize(640, 480))}};
    for (const auto& [name, bytes] : files)
        world.file(QStringLiteral("home/pics/") + name, bytes);
    world.file("home/pics/notes.txt", "not a picture");
    ScriptedPrompter prompter;
    TKorMain main;
    main.resize(1000, 700);
    main.show();
    main.TabTree->Tree->setDirectory(world.paths.home + "pics");
    // The thumbnail button switches to the Thumbs sheet, stays checked and sets the image-file
    // mask shown in status panel 1.
    main.TabTree->MaskButtons.ThumbBut->click();
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::Thumbs));
    QVERIFY(main.TabTree->MaskButtons.ThumbBut->isChecked());
    QCOMPARE(main.StatBar->panelText(1), QString("File mask = Image files"));
    QVERIFY(settle(main));
    TThumbPage* page = thumbPage(main);
    QCOMPARE(page->TMaxPageLabel->text(), QString("of 2"));
    QCOMPARE(labels(main), (QStringList{"a.jpg", "b.JPEG", "c.pcx", "d.tga", "e.gif", "f.bmp",
                                        "g.jpg", "h.bmp", "i.pcx"}));
    // The GIF in slot 5 shows in the TG widget and the others in TI; TG must advance past two
    // frames.
    QVERIFY(page->slot(5)->TG->isVisible());
    QVERIFY(page->slot(3)->TI->isVisible());
    QTRY_VERIFY(page->slot(5)->TG->framesShown() > 2);

    page->TNextBut->click();
    QVERIFY(settle(main));
    // Only j.jpg fills page 2, which also shows that the image mask left notes.txt out.
    QCOMPARE(filledSlots(main), 1);
    QCOMPARE(labels(main).first(), QString("j.jpg"));

    page->SpinEdit1->setFocus();
    page->SpinEdit1->findChild<QLineEdit*>()->selectAll();
    // Typing 7, beyond the two pages, raises the invalid-page message and puts the value back to
    // 2.
    QTest::keyClicks(page->SpinEdit1, "7");
    QCOMPARE(prompter.messageTexts(), QStringList{"This is not a valid page number!"});
    QCOMPARE(page->SpinEdit1->value(), 2);

    // A resize lays the grid out again and keeps the page.
    main.resize(800, 600);
    QVERIFY(settle(main));
    // After the resize, slot 1 is laid out by ThumbSlotRect from the new panel size, and page 2 is
    // still shown.
    QCOMPARE(page->slot(1)->geometry(), ThumbSlotRect(1, page->ThumbPanel->size()));
    QCOMPARE(labels(main).first(), QString("j.jpg"));

    // Bringing the sheet up again loads page 1, and so does the button while it shows.
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::TextEdit));
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::Thumbs));
    QVERIFY(settle(main));
    QCOMPARE(page->SpinEdit1->value(), 1);
    QCOMPARE(filledSlots(main), 9);
    page->TLastBut->click();
    QVERIFY(settle(main));
    QCOMPARE(filledSlots(main), 1);
    // Clicking the thumbnail button while the sheet already shows also goes back to page 1.
    main.TabTree->MaskButtons.ThumbBut->click();
    QVERIFY(settle(main));
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::Thumbs));
    QCOMPARE(page->SpinEdit1->value(), 1);
    QCOMPARE(page->TMaxPageLabel->text(), QString("of 2"));
    QCOMPARE(filledSlots(main), 9);
    // The invalid-page message is the only one raised in the whole run.
    QCOMPARE(prompter.messages.size(), 1);
}

void TestThumbSheet::aCorruptFileIsReportedOnce() {
    TestWorld world;
    world.file("home/a.jpg", JpegOf(QSize(64, 48)));
    // A JPEG header cut short makes the decoder's error text reach exactly one message, and its
    // slot stays empty while its neighbours load.
    world.file("home/b.jpg", QByteArray("\xFF\xD8\xFF\xDB truncated", 14));
    world.file("home/c.bmp", BmpOf(QSize(20, 20)));
    world.file("home/d.gif", GifOf(QSize(20, 20)));
    ScriptedPrompter prompter;
    TKorMain main;
    // No directory is set here, so the window lists world.paths.home, as the path in the message
    // shows.
    QVERIFY(showThumbs(main));
    QCOMPARE(prompter.messageTexts(),
             QStringList{"Error loading file!\n\nCannot load \"" + world.paths.home +
                         "b.jpg\": Bogus DQT index 9."});
    QCOMPARE(labels(main).mid(0, 4), (QStringList{"a.jpg", "", "c.bmp", "d.gif"}));
}

void TestThumbSheet::directoryChangeClearsOrReloads() {
    TestWorld world;
    world.file("home/one/a.bmp", BmpOf(QSize(20, 20)));
    world.file("home/two/b.bmp", BmpOf(QSize(20, 20)));
    world.file("home/two/c.bmp", BmpOf(QSize(20, 20)));
    ScriptedPrompter prompter;
    TKorMain main;
    main.TabTree->Tree->setDirectory(world.paths.home + "one");
    QVERIFY(showThumbs(main));
    QCOMPARE(labels(main).first(), QString("a.bmp"));
    // Showing: the new directory's thumbnails come.
    main.TabTree->Tree->setDirectory(world.paths.home + "two");
    QVERIFY(settle(main));
    QCOMPARE(labels(main).mid(0, 3), (QStringList{"b.bmp", "c.bmp", ""}));
    // Not showing: the slots are only cleared.
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::ImageView));
    main.TabTree->Tree->setDirectory(world.paths.home + "one");
    QCOMPARE(filledSlots(main), 0);
    QVERIFY(!thumbPage(main)->slot(1)->TI->isVisible());
    QVERIFY(prompter.messages.isEmpty());
}

void TestThumbSheet::aFolderStillBeingListedLoadsWhenListed() {
    TestWorld world;
    const QByteArray bmp = BmpOf(QSize(4, 4));
    // Zero-padded names p000..p299 make p000 sort first. 300 files at nine a page give 34 pages:
    // 33 full and one with three.
    for (int i = 0; i < 300; ++i)
        world.file(QStringLiteral("home/many/p%1.bmp").arg(i, 3, 10, QChar('0')), bmp);
    ScriptedPrompter prompter;
    TKorMain main;
    QVERIFY(showThumbs(main));
    // The list now reads in slices from the event loop.
    main.TabTree->FileList->listModel()->setYieldInterval(0);
    main.TabTree->Tree->setDirectory(world.paths.home + "many");
    QVERIFY(main.TabTree->FileList->listModel()->isListing());
    // Nothing is loaded while the list is still being read.
    QCOMPARE(filledSlots(main), 0);
    // QTRY waits until listing ends and the page count is updated; only then does the first page
    // load.
    QTRY_COMPARE(thumbPage(main)->TMaxPageLabel->text(), QString("of 34"));
    QVERIFY(settle(main));
    QCOMPARE(labels(main).first(), QString("p000.bmp"));
    QCOMPARE(filledSlots(main), 9);
}

void TestThumbSheet::loadIntoImageViewShowsThePicture() {
    TestWorld world;
    // The file is sized so that the Size panel should read 35,000 Bytes.
    world.file("home/photo.jpg", JpegOfBytes(QSize(640, 480), 35000));
    world.file("home/wave.gif", GifOf(QSize(50, 40)));
    world.file("home/SCAN.JPEG", JpegOf(QSize(30, 20)));
    ScriptedPrompter prompter;
    TKorMain main;
    QVERIFY(showThumbs(main));
    // The expected order puts SCAN.JPEG between photo.jpg and wave.gif, so the listing ignores
    // letter case when sorting.
    QCOMPARE(labels(main).mid(0, 3), (QStringList{"photo.jpg", "SCAN.JPEG", "wave.gif"}));
    TThumbPage* page = thumbPage(main);
    TImagePage* image = imagePage(main);

    // The slot's load action switches to ImageView and fills its name, height, width and size
    // panels, with the full path in the main status bar.
    page->slot(1)->TLoad->trigger();
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::ImageView));
    QVERIFY(image->EditPicMenu->menuAction()->isVisible());
    QVERIFY(image->Image1->isVisibleTo(image));
    // A JPEG shows in Image1; GImage1 stays hidden.
    QVERIFY(!image->GImage1->isVisibleTo(image));
    QCOMPARE(image->StatPicPath->panelText(0), QString("photo.jpg"));
    QCOMPARE(image->StatPicPath->panelText(1), QString("Height = 480 Pixels"));
    QCOMPARE(image->StatPicPath->panelText(2), QString("Width = 640 Pixels"));
    QCOMPARE(image->StatPicPath->panelText(3), QString("Size = 35,000 Bytes"));
    QCOMPARE(main.StatBar->panelText(3), world.paths.home + "photo.jpg");
    QVERIFY(image->PicCopyBut->isEnabled());
    QVERIFY(image->PicSaveAsBut->isEnabled());

    // A double click on a GIF, and on a .JPEG like a .JPG.
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::Thumbs));
    QVERIFY(settle(main));
    // Double clicks on the picture widgets act like the load action: slot 3 holds the GIF in TG,
    // and slot 2 holds the upper-case .JPEG in TI.
    QTest::mouseDClick(page->slot(3)->TG, Qt::LeftButton);
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::ImageView));
    QVERIFY(image->GImage1->isVisibleTo(image));
    QCOMPARE(image->StatPicPath->panelText(1), QString("Height = 40 Pixels"));
    QCOMPARE(image->StatPicPath->panelText(2), QString("Width = 50 Pixels"));
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::Thumbs));
    QVERIFY(settle(main));
    QTest::mouseDClick(page->slot(2)->TI, Qt::LeftButton);
    QVERIFY(image->Image1->isVisibleTo(image));
    QCOMPARE(image->StatPicPath->panelText(0), QString("SCAN.JPEG"));
    QCOMPARE(image->StatPicPath->panelText(1), QString("Height = 20 Pixels"));

    // A file gone since: the error box, the ImageView sheet stays.
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::Thumbs));
    QVERIFY(settle(main));
    // The file is deleted after its thumbnail was shown, so loading it raises one error, yet
    // ImageView still becomes current.
    QVERIFY(QFile::remove(world.paths.home + "photo.jpg"));
    page->slot(1)->TLoad->trigger();
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::ImageView));
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages.first().kind, MsgKind::Error);
}

void TestThumbSheet::emptySlotShowsNothingOnImageView() {
    TestWorld world;
    world.file("home/a.bmp", BmpOf(QSize(20, 10)));
    ScriptedPrompter prompter;
    TKorMain main;
    QVERIFY(showThumbs(main));
    TImagePage* image = imagePage(main);
    // A real load comes first, so the ImageView has a picture to clear.
    thumbPage(main)->slot(1)->TLoad->trigger();
    QVERIFY(image->Image1->isVisibleTo(image));
    main.ProgPages->setCurrentWidget(main.Switcher->SheetWidget(ViewerSheet::Thumbs));
    QVERIFY(settle(main));
    // With a single file, slot 2 is empty. Loading it clears the ImageView: both picture widgets
    // hide, copy turns off, the sizes read 0, and the main status bar shows the directory alone.
    thumbPage(main)->slot(2)->TLoad->trigger();
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::ImageView));
    QVERIFY(!image->Image1->isVisibleTo(image));
    QVERIFY(!image->GImage1->isVisibleTo(image));
    QVERIFY(!image->PicCopyBut->isEnabled());
    QCOMPARE(image->StatPicPath->panelText(0), QString());
    QCOMPARE(image->StatPicPath->panelText(1), QString("Height = 0 Pixels"));
    QCOMPARE(image->StatPicPath->panelText(2), QString("Width = 0 Pixels"));
    QCOMPARE(main.StatBar->panelText(3), world.paths.home);
    QVERIFY(prompter.messages.isEmpty());
}

void TestThumbSheet::nameThatIsNotUtf8ReachesTheImageView() {
    TestWorld world;
    // The name's bytes are not valid UTF-8, and rawNameFile writes the file under exactly those
    // bytes.
    const QByteArray name = "caf\xe9.jpg";
    world.rawNameFile("home", name, JpegOfBytes(QSize(640, 480), 35000));
    ScriptedPrompter prompter;
    TKorMain main;
    QVERIFY(showThumbs(main));
    // Labels and panels show the name through QFile::decodeName, and the load must still find the
    // file without raising any message.
    QCOMPARE(labels(main).first(), QFile::decodeName(name));
    thumbPage(main)->slot(1)->TLoad->trigger();
    QCOMPARE(prompter.messageTexts(), QStringList());
    QCOMPARE(main.ProgPages->currentWidget(), main.Switcher->SheetWidget(ViewerSheet::ImageView));
    TImagePage* image = imagePage(main);
    QVERIFY(image->Image1->isVisibleTo(image));
    QCOMPARE(image->StatPicPath->panelText(0), QFile::decodeName(name));
    QCOMPARE(image->StatPicPath->panelText(1), QString("Height = 480 Pixels"));
    QCOMPARE(image->StatPicPath->panelText(3), QString("Size = 35,000 Bytes"));
    QCOMPARE(main.StatBar->panelText(3), world.paths.home + QFile::decodeName(name));
}

// QTEST_MAIN creates a full application object, since these tests show real widgets.
QTEST_MAIN(TestThumbSheet)
#include "tst_thumbsheet.moc"
