// The ImageView page built alone: its controls, loading each kind of picture, the fit and
// zoom buttons, copy and the hand-over to the modifier.

#include "images/ImagePage.h"

#include "base/KorError.h"
#include "images/GifImage.h"
#include "images/PSaveForm.h"
#include "images/PcxCodec.h"
#include "images/PictureFiles.h"
#include "images/StretchImage.h"
#include "kit/BannerMenu.h"
#include "kit/GradientPanel.h"
#include "kit/StatusPanels.h"

#include "PictureFixtures.h"
#include "ScriptedPrompter.h"
#include "TestWorld.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImageWriter>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

namespace {

// Writes the image to memory in the given format; the quality setting matters only for lossy
// formats such as JPEG.
QByteArray Encoded(const QImage& image, const char* format, int quality = 95) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// 32-bit RGB, so pixel() of an unscaled picture gives exact qRgb values.
QImage Filled(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture whose left half is red and right half blue.
QImage Halves(int w, int h) {
    // Columns from w / 2 onward are blue: for 60 wide, 0 to 29 are red and 30 to 59 blue.
    QImage image = Filled(w, h, Qt::red);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

// Each action as objectName=text and each separator as "-", so one comparison checks order, names
// and captions.
QStringList Captions(const QMenu* menu) {
    QStringList list;
    for (const QAction* action : menu->actions())
        list.append(action->isSeparator() ? "-" : action->objectName() + "=" + action->text());
    return list;
}

// Alpha is ignored; the default tolerance of 12 per channel allows for JPEG and for the picture as
// drawn on screen.
bool Near(QRgb a, QRgb b, int tolerance = 12) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

// Each test gets a fresh world, prompter and page from init, and cleanup drops them.
class TestImagePage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controlsAndInitialState();
    void menusFollowTheButtons();
    void showsEachKind_data();
    void showsEachKind();
    void animatedGifPlaysAtItsOwnSize();
    void smallPictureFitAndZoom();
    void largePictureShrinks();
    void zoomInStopsPast500();
    void resizeRefitsOnlyWhileShowing();
    void failedLoadLeavesThePage_data();
    void failedLoadLeavesThePage();
    void largeJpegIsDecodedReducedUntilNeeded();
    void copyPutsThePictureOnTheClipboard_data();
    void copyPutsThePictureOnTheClipboard();
    void copyOfAGifIsItsCurrentFrame_data();
    void copyOfAGifIsItsCurrentFrame();
    void modifyHandsACopyToTheModifier_data();
    void modifyHandsACopyToTheModifier();

private:
    // Opens a file of the world the way the viewer entry hands it over: by the bytes of its
    // name, which need not be UTF-8.
    void open(const QByteArray& name, const QByteArray& bytes);
    /// Rows of a test over one file name as it is and as Latin-1 bytes.
    static void nameRows(const QByteArray& utf8, const QByteArray& latin1);
    // Text of a status panel of the page; the tests read 0 as the file name, 1 as height, 2 as
    // width and 3 as size.
    QString panel(int index) const { return m_page->StatPicPath->panelText(index); }

    // Created in init and reset in cleanup, the page first and the world last.
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TImagePage> m_page;
};

// The English default locale fixes how the size panel groups digits. The page is shown and exposed
// first so its size and PicPanel's differ by the real margins; the second resize adds that margin
// so PicPanel itself becomes 532 x 418, and QTRY_COMPARE waits until the layout applies it.
void TestImagePage::init() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_world = std::make_unique<TestWorld>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_page = std::make_unique<TImagePage>();
    m_page->resize(532, 418);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // The viewing area of the examples: a PicPanel of 532 x 418 (an area of 528 x 414).
    const QSize extra = m_page->size() - m_page->PicPanel->size();
    m_page->resize(QSize(532, 418) + extra);
    QTRY_COMPARE(m_page->PicPanel->size(), QSize(532, 418));
    // Empties the clipboard so the copy tests cannot pass on an image left by an earlier test.
    QApplication::clipboard()->clear();
}

void TestImagePage::cleanup() {
    m_page.reset();
    m_prompter.reset();
    m_world.reset();
}

// Writes the bytes under their raw name in the world's pics directory and hands the page the raw
// path, the name decoded with the local file-name encoding and the directory with a trailing
// slash. OpenFile may throw KorError, which the failure test catches.
void TestImagePage::open(const QByteArray& name, const QByteArray& bytes) {
    ViewedFile file;
    file.rawPath = m_world->rawNameFile("pics", name, bytes);
    file.name = QFile::decodeName(name);
    file.directory = m_world->path("pics/");
    m_page->OpenFile(file);
}

// Buttons are listed in their left-to-right order, which is_sorted on their x positions checks.
// Before any picture the copy and modify buttons are off, neither picture control is visible, and
// the empty panels read pixels and bytes in lower case, unlike the Pixels and Bytes shown after a
// load.
void TestImagePage::controlsAndInitialState() {
    TImagePage& page = *m_page;
    QCOMPARE(page.Sheet(), ViewerSheet::ImageView);
    QCOMPARE(page.Widget(), &page);
    const struct {
        const char* name;
        const char* hint;
    } buttons[] = {{"PicCopyBut", "Copy to clipboard"},
                   {"PicSaveAsBut", "Modifier - modify image"},
                   {"ZoomUpBut", "Zoom in"},
                   {"ZoomDownBut", "Zoom out"},
                   {"ZoomActualBut", "Actual size"},
                   {"ZoomFitBut", "Fit"}};
    QList<int> lefts;
    for (const auto& row : buttons) {
        auto* button = page.findChild<QToolButton*>(row.name);
        QVERIFY2(button, row.name);
        QCOMPARE(button->toolTip(), QString(row.hint));
        lefts.append(button->x());
    }
    QVERIFY(std::is_sorted(lefts.begin(), lefts.end()));
    QCOMPARE(page.ZoomActualBut->text(), "1:1");
    QCOMPARE(page.PicToolBar->height(), 27);
    QVERIFY(!page.PicCopyBut->isEnabled());
    QVERIFY(!page.PicSaveAsBut->isEnabled());
    QCOMPARE(page.findChild<QLabel*>("ZoomP"), page.ZoomP);
    // ZoomP and then the % zoom label sit right of the last button.
    QVERIFY(page.ZoomP->x() > lefts.last());
    const QList<QLabel*> labels = page.PicToolBar->findChildren<QLabel*>();
    const auto percent = std::find_if(labels.begin(), labels.end(),
                                      [](QLabel* label) { return label->text() == "% zoom"; });
    QVERIFY(percent != labels.end());
    QVERIFY((*percent)->x() > page.ZoomP->x());
    QVERIFY(!page.Image1->isVisible());
    QVERIFY(!page.GImage1->isVisible());

    QCOMPARE(page.StatPicPath->objectName(), "StatPicPath");
    QCOMPARE(page.StatPicPath->panelCount(), 4);
    QCOMPARE(panel(1), "Height = 0 pixels");
    QCOMPARE(panel(2), "Width = 0 pixels");
    QCOMPARE(panel(3), "Size = 0 bytes");
    QCOMPARE(page.StatPicPath->panel(0)->width(), 150);
    QCOMPARE(page.StatPicPath->panel(1)->width(), 130);

    QCOMPARE(page.Menus(), QList<TBannerMenu*>{page.EditPicMenu});
    QCOMPARE(page.EditPicMenu->objectName(), "EditPicMenu");
    QCOMPARE(page.EditPicMenu->title(), "&Edit");
    const QStringList edit = {"ZoomIn1=Zoom In",
                              "ZoomOut1=Zoom Out",
                              "ActualSize1=Actual Size",
                              "Fit1=Fit",
                              "-",
                              "PicCopy1=Copy",
                              "SaveAsModify1=Save As / Modify"};
    QCOMPARE(Captions(page.EditPicMenu), edit);
    // The popup repeats the menu's items with 2 in place of 1 in each object name:
    // replaceInStrings turns ZoomIn1=Zoom In into ZoomIn2=Zoom In and leaves the separator as it
    // is.
    QStringList popup = edit;
    popup.replaceInStrings("1=", "2=");
    QCOMPARE(Captions(page.PicPopup), popup);
    QCOMPARE(page.PicPopup->bannerText(), "Image");
}

// Menu items take their enabled state from the matching buttons: copy and modify turn on with a
// picture, Actual Size is off at 100 and on at 110.
void TestImagePage::menusFollowTheButtons() {
    QVERIFY(!m_page->PicCopy1->isEnabled());
    QVERIFY(!m_page->SaveAsModify2->isEnabled());
    open("a.bmp", Encoded(Filled(100, 80, Qt::red), "BMP"));
    QVERIFY(m_page->PicCopy1->isEnabled());
    QVERIFY(m_page->SaveAsModify2->isEnabled());
    QVERIFY(!m_page->ActualSize1->isEnabled());
    QVERIFY(!m_page->ActualSize2->isEnabled());
    QVERIFY(m_page->Fit1->isEnabled());
    // A menu item runs its button's command.
    m_page->ZoomIn1->trigger();
    QCOMPARE(m_page->ZoomP->text(), "110");
    QVERIFY(m_page->ActualSize2->isEnabled());
    m_page->ActualSize2->trigger();
    QCOMPARE(m_page->ZoomP->text(), "100");
}

// Adds a name column with two rows, one name as UTF-8 and one whose bytes are not valid UTF-8, for
// the data functions of the copy and modify tests.
void TestImagePage::nameRows(const QByteArray& utf8, const QByteArray& latin1) {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("name in UTF-8") << utf8;
    QTest::newRow("name not UTF-8") << latin1;
}

// Each row gives a file name, its bytes, the expected picture size and the colours expected near
// the left and right edges; one-colour pictures repeat their colour.
void TestImagePage::showsEachKind_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRgb>("left");
    QTest::addColumn<QRgb>("right");
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    QTest::newRow("jpeg") << QByteArray("p.jpg") << Encoded(Halves(120, 90), "JPG")
                          << QSize(120, 90) << red << blue;
    QTest::newRow("jpe") << QByteArray("p.jpeg") << Encoded(Halves(120, 90), "JPG")
                         << QSize(120, 90) << red << blue;
    QTest::newRow("bmp") << QByteArray("p.bmp") << Encoded(Halves(60, 30), "BMP") << QSize(60, 30)
                         << red << blue;
    QTest::newRow("bmp rle8") << QByteArray("r.bmp") << Rle8Bitmap() << QSize(4, 2) << red << blue;
    QTest::newRow("tga, external loader")
        << QByteArray("t.tga") << PlainTga(QSize(7, 5), Qt::red) << QSize(7, 5) << red << red;
    QTest::newRow("dib, external loader")
        << QByteArray("d.dib") << Encoded(Halves(10, 4), "BMP") << QSize(10, 4) << red << blue;
    QTest::newRow("emf") << QByteArray("m.emf") << RedRectangleEmf() << QSize(100, 50) << red
                         << red;
    // The WMF rows exist only when a wmf2svg program is found on the search path; otherwise no WMF
    // case runs.
    if (!QStandardPaths::findExecutable("wmf2svg").isEmpty())
        QTest::newRow("wmf") << QByteArray("m.wmf") << RedRectangleWmf() << QSize(100, 50) << red
                             << red;
    // Names that are not UTF-8 are read by their bytes, whatever the loader.
    const QByteArray halves = Encoded(Halves(60, 30), "BMP");
    QTest::newRow("jpeg, name not UTF-8")
        << QByteArray("caf\xe9.jpg") << Encoded(Halves(120, 90), "JPG") << QSize(120, 90) << red
        << blue;
    QTest::newRow("bmp, name not UTF-8")
        << QByteArray("na\xefve\xff.bmp") << halves << QSize(60, 30) << red << blue;
    QTest::newRow("pcx, name not UTF-8")
        << QByteArray("p\xe9.pcx") << EncodePcx(Halves(60, 30)) << QSize(60, 30) << red << blue;
    QTest::newRow("tga, name not UTF-8")
        << QByteArray("t\xe9.tga") << PlainTga(QSize(7, 5), Qt::red) << QSize(7, 5) << red << red;
    QTest::newRow("dib, name not UTF-8")
        << QByteArray("d\xe9.dib") << halves << QSize(60, 30) << red << blue;
    QTest::newRow("rle, name not UTF-8")
        << QByteArray("r\xe9.rle") << Rle8Bitmap() << QSize(4, 2) << red << blue;
    QTest::newRow("emf, name not UTF-8")
        << QByteArray("m\xe9.emf") << RedRectangleEmf() << QSize(100, 50) << red << red;
    if (!QStandardPaths::findExecutable("wmf2svg").isEmpty())
        QTest::newRow("wmf, name not UTF-8")
            << QByteArray("m\xe9.wmf") << RedRectangleWmf() << QSize(100, 50) << red << red;
}

// Sizes are allowed 2 pixels of slack. The size panel formats the file's byte count with the
// default locale, so 1234567 bytes read 1,234,567 under the English locale set in init.
// pictureShown must fire once, carrying the directory followed by the decoded name.
void TestImagePage::showsEachKind() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QRgb, left);
    QFETCH(QRgb, right);
    QSignalSpy shown(m_page.get(), &TImagePage::pictureShown);
    QVERIFY_THROWS_NO_EXCEPTION(open(name, bytes));
    QVERIFY(m_page->Image1->isVisible());
    QVERIFY(!m_page->GImage1->isVisible());
    QCOMPARE(panel(0), QFile::decodeName(name));
    // Metafiles come out within a pixel or two of their frame.
    const QSize natural = m_page->Image1->picture().size();
    QVERIFY2(qAbs(natural.width() - size.width()) <= 2 &&
                 qAbs(natural.height() - size.height()) <= 2,
             qPrintable(QString("%1 x %2").arg(natural.width()).arg(natural.height())));
    QCOMPARE(panel(1), QString("Height = %1 Pixels").arg(natural.height()));
    QCOMPARE(panel(2), QString("Width = %1 Pixels").arg(natural.width()));
    QCOMPARE(panel(3), "Size = " + QLocale().toString(bytes.size()) + " Bytes");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first().toString(), m_world->path("pics/") + QFile::decodeName(name));
    // What the user sees: the control shows the picture's colours at its place.
    const QImage seen = m_page->Image1->grab().toImage();
    QVERIFY(Near(seen.pixel(seen.width() / 8, seen.height() / 2), left));
    QVERIFY(Near(seen.pixel(seen.width() * 7 / 8, seen.height() / 2), right));
    QVERIFY(m_page->PicCopyBut->isEnabled());
    QVERIFY(m_page->PicSaveAsBut->isEnabled());
}

// A still picture is shown first so the GIF has to replace it: the GIF control becomes visible and
// Image1 is hidden.
void TestImagePage::animatedGifPlaysAtItsOwnSize() {
    open("a.bmp", Encoded(Filled(100, 80, Qt::green), "BMP"));
    open("anim.gif", AnimatedGif(QSize(30, 20), {Qt::red, Qt::blue}));
    QVERIFY(m_page->GImage1->isVisible());
    QVERIFY(!m_page->Image1->isVisible());
    QCOMPARE(panel(1), "Height = 20 Pixels");
    QCOMPARE(panel(2), "Width = 30 Pixels");
    QCOMPARE(m_page->GImage1->size(), QSize(30, 20));
    QCOMPARE(m_page->ZoomP->text(), "100");
    // It plays, both frames in turn, past its last frame again (a busy machine may show the
    // frames late; the wait ends as soon as they came).
    QSet<QRgb> colours;
    // The comma expression records the current frame's colour at each poll; the wait ends once
    // both colours were seen and more than 4 frames were shown, so with two frames it has passed
    // its last one at least twice, or it fails after 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT((colours.insert(m_page->GImage1->currentFrame().pixel(5, 5)),
                              colours.size() == 2 && m_page->GImage1->framesShown() > 4),
                             20000);
    QVERIFY(colours.contains(qRgb(255, 0, 0)));
    QVERIFY(colours.contains(qRgb(0, 0, 255)));
    // The zoom works on the GIF control.
    m_page->ZoomUpBut->click();
    QCOMPARE(m_page->GImage1->size(), QSize(33, 22));
    QCOMPARE(m_page->ZoomP->text(), "110");
}

// The 100 x 80 picture sits centred in the 528 x 414 area: (528 - 100) / 2 = 214 and (414 - 80) /
// 2 = 167.
void TestImagePage::smallPictureFitAndZoom() {
    open("small.bmp", Encoded(Filled(100, 80, Qt::red), "BMP"));
    TImagePage& page = *m_page;
    QCOMPARE(page.Image1->geometry(), QRect(214, 167, 100, 80));
    QCOMPARE(page.ZoomP->text(), "100");
    QVERIFY(!page.ZoomActualBut->isEnabled());
    QVERIFY(page.ZoomFitBut->isEnabled());

    // Fit scales by the height, 414 / 80: the width of 517.5 is laid out as 518 while the label
    // shows 517, and then Fit turns off and 1:1 on.
    page.ZoomFitBut->click();
    QCOMPARE(page.Image1->size(), QSize(518, 414));
    QCOMPARE(page.ZoomP->text(), "517");
    QVERIFY(!page.ZoomFitBut->isEnabled());
    QVERIFY(page.ZoomActualBut->isEnabled());

    page.ZoomActualBut->click();
    QCOMPARE(page.Image1->size(), QSize(100, 80));
    QCOMPARE(page.ZoomP->text(), "100");
    QVERIFY(!page.ZoomActualBut->isEnabled());
    QVERIFY(page.ZoomFitBut->isEnabled());

    page.ZoomUpBut->click();
    QCOMPARE(page.Image1->size(), QSize(111, 88));
    QCOMPARE(page.ZoomP->text(), "110");
    QVERIFY(page.ZoomActualBut->isEnabled());
    page.ZoomDownBut->click();
    QCOMPARE(page.Image1->size(), QSize(99, 72));
    QCOMPARE(page.ZoomP->text(), "90");
}

// Fit scales 2000 x 1000 by 528 / 2000 = 0.264, giving 528 x 264 centred down by (414 - 264) / 2 =
// 75; the label shows 26.
void TestImagePage::largePictureShrinks() {
    open("wide.bmp", Encoded(Halves(2000, 1000), "BMP"));
    QCOMPARE(m_page->Image1->geometry(), QRect(0, 75, 528, 264));
    QCOMPARE(m_page->ZoomP->text(), "26");
    QVERIFY(!m_page->ZoomFitBut->isEnabled());
    QVERIFY(m_page->ZoomActualBut->isEnabled());
    QCOMPARE(panel(2), "Width = 2000 Pixels");
    // At its own size it is larger than the area: it starts at the origin and scrolls.
    m_page->ZoomActualBut->click();
    QCOMPARE(m_page->Image1->geometry(), QRect(0, 0, 2000, 1000));
    QVERIFY(m_page->PicScroll->horizontalScrollBar()->maximum() > 0);
}

// The 50-click cap ends the loop even if the button never turns off, so the checks then fail
// instead of the test hanging.
void TestImagePage::zoomInStopsPast500() {
    open("small.bmp", Encoded(Filled(100, 80, Qt::red), "BMP"));
    int clicks = 0;
    while (m_page->ZoomUpBut->isEnabled() && clicks < 50) {
        m_page->ZoomUpBut->click();
        ++clicks;
    }
    QVERIFY(m_page->ZoomP->text().toInt() > 500);
    QVERIFY(!m_page->ZoomIn1->isEnabled());
    QVERIFY(!m_page->ZoomIn2->isEnabled());
    // Shrinking brings zoom in back.
    m_page->ZoomDownBut->click();
    QVERIFY(m_page->ZoomUpBut->isEnabled());
}

// WindowResized(false) leaves the zoom at 110; WindowResized(true) refits, bringing the small
// picture back to 100 and centred.
void TestImagePage::resizeRefitsOnlyWhileShowing() {
    open("small.bmp", Encoded(Filled(100, 80, Qt::red), "BMP"));
    m_page->ZoomUpBut->click();
    m_page->WindowResized(false);
    QCOMPARE(m_page->ZoomP->text(), "110");
    m_page->WindowResized(true);
    QCOMPARE(m_page->ZoomP->text(), "100");
    QCOMPARE(m_page->Image1->geometry(), QRect(214, 167, 100, 80));
}

// Each row's bytes cannot be loaded as the picture its name claims.
void TestImagePage::failedLoadLeavesThePage_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a jpeg") << QByteArray("bad.jpg") << QByteArray(300, 'x') << "";
    QTest::newRow("empty bmp") << QByteArray("empty.bmp") << QByteArray() << "empty";
    QTest::newRow("not a gif") << QByteArray("bad.gif") << QByteArray("GIF89a\x01") << "";
    QTest::newRow("gif bomb") << QByteArray("huge.gif")
                              << QByteArray("GIF89a\xFF\xFF\xFF\xFF\x00\x00\x00", 13) + ",";
}

// A good picture is shown first. The broken one must throw a KorError whose text holds its full
// path, and afterwards the panels, the picture and the zoom still belong to good.bmp.
void TestImagePage::failedLoadLeavesThePage() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    open("good.bmp", Encoded(Filled(100, 80, Qt::red), "BMP"));
    try {
        open(name, bytes);
        QFAIL("the broken picture was shown");
    } catch (const KorError& error) {
        QVERIFY2(error.text().contains(m_world->path("pics/" + QString(name))),
                 qPrintable(error.text()));
    }
    QCOMPARE(panel(0), "good.bmp");
    QCOMPARE(panel(1), "Height = 80 Pixels");
    QVERIFY(m_page->Image1->isVisible());
    QVERIFY(!m_page->GImage1->isVisible());
    QCOMPARE(m_page->Image1->picture().pixel(1, 1), qRgb(255, 0, 0));
    // The page keeps working.
    m_page->ZoomUpBut->click();
    QCOMPARE(m_page->ZoomP->text(), "110");
}

// Fitting 2400 x 1600 into 528 wide gives 528 x 352. The panels report the full size while the
// decoded picture is narrower than 2400 but no narrower than the shown 528; 1:1 decodes the whole
// picture.
void TestImagePage::largeJpegIsDecodedReducedUntilNeeded() {
    open("photo.jpg", Encoded(Halves(2400, 1600), "JPG", 90));
    QCOMPARE(panel(1), "Height = 1600 Pixels");
    QCOMPARE(panel(2), "Width = 2400 Pixels");
    QCOMPARE(m_page->Image1->size(), QSize(528, 352));
    QVERIFY(m_page->Image1->picture().width() < 2400);
    QVERIFY(m_page->Image1->picture().width() >= 528);
    m_page->ZoomActualBut->click();
    QCOMPARE(m_page->Image1->picture().size(), QSize(2400, 1600));
    QCOMPARE(m_page->ZoomP->text(), "100");
}

void TestImagePage::copyPutsThePictureOnTheClipboard_data() {
    nameRows("photo.jpg", "ph\xf6to.jpg");
}

void TestImagePage::copyPutsThePictureOnTheClipboard() {
    QFETCH(QByteArray, name);
    // Shown reduced, the picture is read again whole for the copy.
    QVERIFY_THROWS_NO_EXCEPTION(open(name, Encoded(Halves(2400, 1600), "JPG", 90)));
    m_page->PicCopyBut->click();
    const QImage copied = QApplication::clipboard()->image();
    // The clipboard gets the full 2400 x 1600 picture, not the reduced one shown; (2390, 10) lies
    // in the blue half.
    QCOMPARE(copied.size(), QSize(2400, 1600));
    QVERIFY(Near(copied.pixel(10, 10), qRgb(255, 0, 0)));
    QVERIFY(Near(copied.pixel(2390, 10), qRgb(0, 0, 255)));
}

void TestImagePage::copyOfAGifIsItsCurrentFrame_data() {
    nameRows("anim.gif", "\xe9t\xe9.gif");
}

void TestImagePage::copyOfAGifIsItsCurrentFrame() {
    QFETCH(QByteArray, name);
    QVERIFY_THROWS_NO_EXCEPTION(open(name, AnimatedGif(QSize(30, 20), {Qt::red, Qt::blue})));
    QVERIFY(m_page->GImage1->isVisible());
    m_page->PicCopy2->trigger();
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(30, 20));
    // Alpha is forced to opaque so only the colour counts; either frame's colour passes because
    // which frame is current depends on timing.
    const QRgb colour = copied.pixel(3, 3) | 0xFF000000;
    QVERIFY(colour == qRgb(255, 0, 0) || colour == qRgb(0, 0, 255));
}

void TestImagePage::modifyHandsACopyToTheModifier_data() {
    nameRows("halves.bmp", "halv\xe9s.bmp");
}

// The modifier stays hidden until the modify button is clicked; it then holds a 24-bit copy of the
// picture and lists height, width and name in that order.
void TestImagePage::modifyHandsACopyToTheModifier() {
    QFETCH(QByteArray, name);
    QVERIFY_THROWS_NO_EXCEPTION(open(name, Encoded(Halves(100, 50), "BMP")));
    TPSaveForm* modifier = m_page->PSaveForm;
    QVERIFY(!modifier->isVisible());
    m_page->PicSaveAsBut->click();
    QVERIFY(modifier->isVisible());
    QCOMPARE(modifier->WorkingImage().format(), QImage::Format_RGB888);
    QCOMPARE(modifier->WorkingImage().size(), QSize(100, 50));
    QCOMPARE(modifier->WorkingImage().pixel(10, 10), qRgb(255, 0, 0));
    QCOMPARE(modifier->WorkingImage().pixel(90, 10), qRgb(0, 0, 255));
    QCOMPARE(modifier->StatInf->panelText(0), "Height = 50 pixels");
    QCOMPARE(modifier->StatInf->panelText(1), "Width = 100 pixels");
    QCOMPARE(modifier->StatInf->panelText(2), QFile::decodeName(name));
    // The modifier edits its own copy.
    modifier->PicNegBut->click();
    // The negative of red is (0, 255, 255); the page's own picture stays red.
    QCOMPARE(modifier->WorkingImage().pixel(10, 10), qRgb(0, 255, 255));
    QCOMPARE(m_page->Image1->picture().pixel(10, 10), qRgb(255, 0, 0));
    // Saved under the name the dialog shows, the picture replaces its own file.
    m_prompter->answerFile(m_world->path("pics/") + QFile::decodeName(name));
    modifier->BMPBut->click();
    // No message may appear, and the pics directory must still hold exactly one file under the
    // original name bytes, now holding the negative.
    QCOMPARE(m_prompter->messageTexts(), QStringList());
    QCOMPARE(TestWorld::rawFileNames(QFile::encodeName(m_world->path("pics"))),
             QList<QByteArray>{name});
    QString error;
    const QImage saved = LoadPicture(QFile::encodeName(m_world->path("pics/")) + name, &error);
    QVERIFY2(!saved.isNull(), qPrintable(error));
    QCOMPARE(saved.pixel(10, 10), qRgb(0, 255, 255));
}

// QTEST_MAIN creates the application object that the widgets and the clipboard need.
QTEST_MAIN(TestImagePage)
#include "tst_imagepage.moc"
