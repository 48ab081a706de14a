// The picture modifier built alone: the hand-over, its operations and undo, the zoom box,
// selection and clipboard, the size and contrast dialogs as it uses them, saving and closing.

#include "images/PSaveForm.h"

#include "base/FileIo.h"
#include "images/ContForm.h"
#include "images/ImageOps.h"
#include "images/ModifierView.h"
#include "images/PicResizeDlg.h"
#include "images/PictureFiles.h"
#include "kit/BannerMenu.h"
#include "kit/ProgressBar3D.h"
#include "kit/StatusPanels.h"

#include "ScriptedPrompter.h"
#include "SmallVolume.h"
#include "TestWorld.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>

#include <sys/resource.h>

namespace {

// The colour every test expects wherever the form blanks pixels: after Clear, in a cut area, and
// in the margin added when the canvas grows or a paste runs past the edge.
constexpr QRgb kGrey = 0xFF808080;

// Builds a solid picture in the 24-bit RGB888 format. The paste test checks that the working image
// keeps this format after pasting.
QImage Filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(QColor(colour));
    return image;
}

// Four pixels: red, green / blue, white.
QImage Quad() {
    // Red and green fill the top row and blue and white the bottom. Flip and mirror results can
    // then be written as a reordering of these four colours in Pixels order.
    QImage image(2, 2, QImage::Format_RGB888);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    return image;
}

// Reads pixels row by row, left to right within each row, so Quad() gives red, green, blue, white.
// Whole pictures can then be compared as one list, with QCOMPARE showing where they differ.
QList<QRgb> Pixels(const QImage& image) {
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.append(image.pixel(x, y));
    return pixels;
}

// Writes separators as "-" so a menu's full layout, including its dividers, compares as one string
// list.
QStringList Captions(const QMenu* menu) {
    QStringList list;
    for (const QAction* action : menu->actions())
        list.append(action->isSeparator() ? "-" : action->text());
    return list;
}

} // namespace

// QTest runs each private slot as a test function, calling init before it and cleanup after it.
// Every case therefore starts with a new form, prompter and world.
class TestPSaveForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowControlsAndMenus();
    void handOverSmallImage();
    void handOverLargeImageFits();
    void operations_data();
    void operations();
    void undoRestoresTheStepBefore();
    void zoomButtons();
    void zoomBoxRules();
    void dragSelectsAndScopesTheColourOperations();
    void copyAndCut();
    void pasteReplacesOrGrows();
    void pasteToAreaStretches();
    void canvasSize();
    void resampleKeepsTheRatio();
    void zeroSizeChangesNothing();
    void oversizedPictureIsRefused_data();
    void oversizedPictureIsRefused();
    void contrastThroughTheDialog();
    void cancelledContrastChangesNothing();
    void saves_data();
    void saves();
    void savesToTheBytesOfTheSourcesName_data();
    void savesToTheBytesOfTheSourcesName();
    void saveFailureSaysWhy_data();
    void saveFailureSaysWhy();
    void cancelledSaveStillRefreshesTheList();
    void closeAsksFirst();
    void hintsShowInTheStatusBar();

private:
    // Processing events after OpenImage lets the queued work from showing the form run before a
    // test reads the status panels or the zoom. The raw source bytes default to empty, which most
    // tests use.
    void handOver(const QImage& image, const QString& name = "pic.bmp",
                  const QByteArray& rawSource = {}) {
        m_form->OpenImage(image, name, rawSource);
        QApplication::processEvents();
    }
    // Drags over the view from one image pixel to another.
    void drag(QPoint from, QPoint to);
    // Answers the size dialog with a width (and, when given, a height) and OK.
    void answerSize(const QString& width, const QString& height = {});

    // Supplies the scratch folders and files that the save tests write into and list.
    std::unique_ptr<TestWorld> m_world;
    // Plays back the scripted dialog, file and message answers and records what was asked, so no
    // test blocks on a real modal window.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TPSaveForm> m_form;
};

// Clearing the clipboard matters because copyAndCut leaves an image on it. The next test would
// otherwise start with Paste already enabled.
void TestPSaveForm::init() {
    m_world = std::make_unique<TestWorld>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_form = std::make_unique<TPSaveForm>();
    QApplication::clipboard()->clear();
}

// Tears down in the reverse order of init, so the form is destroyed while the prompter and world
// created before it still exist.
void TestPSaveForm::cleanup() {
    m_form.reset();
    m_prompter.reset();
    m_world.reset();
}

void TestPSaveForm::drag(QPoint from, QPoint to) {
    // Coordinates are image pixels. toViewport maps them through the current zoom, so a drag lands
    // on the same pixels at any zoom level.
    QWidget* viewport = m_form->ImageEn->viewport();
    const QPoint start = m_form->ImageEn->toViewport(from);
    const QPoint end = m_form->ImageEn->toViewport(to);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // The move event is built by hand so that its buttons state shows the left button held down
    // between the press and the release.
    QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
}

void TestPSaveForm::answerSize(const QString& width, const QString& height) {
    // The lambda returns the dialog's result code, which the prompter hands back as the outcome of
    // showing the dialog. Clicking OK makes that result an accept.
    m_prompter->answerDialog([width, height](QDialog& dialog) {
        auto& size = static_cast<TPicResizeDlg&>(dialog);
        // Two sizes of their own: the ratio is not kept.
        if (!height.isNull()) size.CheckBox1->setChecked(false);
        size.Edit1->setText(width);
        if (!height.isNull()) size.Edit2->setText(height);
        size.OkBut->click();
        return dialog.result();
    });
}

void TestPSaveForm::windowControlsAndMenus() {
    TPSaveForm& form = *m_form;
    QCOMPARE(form.objectName(), "PSaveForm");
    QCOMPARE(form.windowTitle(), "Modifier");
    QCOMPARE(form.size(), QSize(468, 493));
    // Each row is a button's object name, tooltip and status tip. QVERIFY2 reports the name when
    // findChild finds no such button.
    const struct {
        const char* name;
        const char* toolTip;
        const char* statusTip;
    } hints[] = {
        {"PicCopyBut", "Copy to clipboard", "Copy to clipboard"},
        {"PicPasteFitBut", "Paste to selected", "Paste clipboard contents into selected area"},
        {"FlipVBut", "Flip", "Flip the image from top to bottom"},
        {"FlipHBut", "Mirror", "Mirror the image from left to right"},
        {"PicResampleBut", "Resample", "Resample - change image size"},
        {"PicResizeBut", "Resize", "Resize - change image canvas size"},
        {"PicGrayBut", "Grayscale", "Grayscale - remove the color from the image"},
        {"PicNegBut", "Negative", "Negative - reverse the colors in the image"},
        {"PicContBut", "Contrast", "Change the image contrast"},
        {"PicClearBut", "Clear image", "Clear image"},
        {"BMPBut", "Save as a BMP file", "Save as a BMP file"},
        {"ExitBut", "Close", "Close"},
    };
    for (const auto& row : hints) {
        auto* button = form.findChild<QToolButton*>(row.name);
        QVERIFY2(button, row.name);
        QCOMPARE(button->toolTip(), QString(row.toolTip));
        QCOMPARE(button->statusTip(), QString(row.statusTip));
    }
    QCOMPARE(form.PicContBut->text(), "C");
    QCOMPARE(form.ZoomActualBut->text(), "1:1");
    QCOMPARE(form.GifBut->text(), "GIF");
    QCOMPARE(form.TrackBar1->value(), 100);
    QCOMPARE(form.TrackBar1->statusTip(), "Set the jpeg  image quality");
    QCOMPARE(form.CheckBox1->text(), "Transparent");
    QCOMPARE(form.CheckBox2->text(), "Interlaced");
    QVERIFY(!form.CheckBox1->isChecked() && !form.CheckBox2->isChecked());
    QCOMPARE(form.ComboBox1->currentText(), "100");
    // Thirteen zoom entries, from "Fit" at index 0 up to "1600" at the end.
    QCOMPARE(form.ComboBox1->count(), 13);
    QCOMPARE(form.ComboBox1->itemText(0), "Fit");
    QCOMPARE(form.ComboBox1->itemText(12), "1600");
    // With no picture handed over, every edit, undo, deselect and fit control must start disabled.
    for (QToolButton* off : {form.PicCopyBut, form.PicCutBut, form.PicPasteBut, form.PicPasteFitBut,
                             form.UndoPicBut, form.UnSelectBut, form.ZoomFitBut})
        QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));

    const QList<QAction*> menus = form.MainMenu->actions();
    QCOMPARE(menus.size(), 3);
    QCOMPARE(menus[0]->text(), "&File");
    QCOMPARE(menus[1]->text(), "&Edit");
    QCOMPARE(menus[2]->text(), "&Modify");
    QCOMPARE(Captions(form.PicFileMenu), QStringList({"Save as BMP", "Save as PCX", "Save as JPG",
                                                      "Save as GIF", "-", "Close"}));
    QCOMPARE(Captions(form.PicEditMenu),
             QStringList({"Undo", "Deselect", "-", "Copy", "Cut", "Paste", "Paste To Area"}));
    QCOMPARE(Captions(form.PicModifyMenu),
             QStringList({"Flip", "Mirror", "Resample", "Resize", "Grayscale", "Negative",
                          "Contrast", "-", "Clear"}));
    // The Modify menu is a banner menu and must show the form's own title as its banner.
    QCOMPARE(form.PicModifyMenu->bannerText(), "Modifier");
    QVERIFY(!form.Undo1->isEnabled());
    QVERIFY(!form.Deselect1->isEnabled());
}

void TestPSaveForm::handOverSmallImage() {
    // A 100 x 50 picture fits the view, so it opens at 1:1. The 1:1 button is therefore disabled
    // while Fit stays available.
    handOver(Filled(100, 50, qRgb(255, 0, 0)), "red.bmp");
    TPSaveForm& form = *m_form;
    QVERIFY(form.isVisible());
    QCOMPARE(form.StatInf->panelText(0), "Height = 50 pixels");
    QCOMPARE(form.StatInf->panelText(1), "Width = 100 pixels");
    QCOMPARE(form.StatInf->panelText(2), "red.bmp");
    QCOMPARE(form.ComboBox1->currentText(), "100");
    QCOMPARE(form.ImageEn->zoom(), 100);
    QVERIFY(!form.ZoomActualBut->isEnabled());
    QVERIFY(form.ZoomFitBut->isEnabled());
    QVERIFY(form.PicCopyBut->isEnabled());
    QVERIFY(form.Copy1->isEnabled());
    QVERIFY(form.PicGrayBut->isEnabled());
    QVERIFY(!form.UndoPicBut->isEnabled());
    QVERIFY(!form.PicPasteBut->isEnabled());
}

void TestPSaveForm::handOverLargeImageFits() {
    handOver(Filled(4000, 1000, qRgb(0, 0, 255)));
    const QSize view = m_form->ImageEn->size();
    QCOMPARE(m_form->ComboBox1->currentText(), "Fit");
    // The fit zoom is the smaller of the two integer percentages. For example, a 400 x 300 view
    // gives min(400*100/4000, 300*100/1000) = min(10, 30) = 10.
    QCOMPARE(m_form->ImageEn->zoom(), qMin(view.width() * 100 / 4000, view.height() * 100 / 1000));
    QVERIFY(m_form->ImageEn->zoom() < 100);
    QVERIFY(!m_form->ZoomFitBut->isEnabled());
}

void TestPSaveForm::operations_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<QRgb>>("pixels");
    const QRgb r = qRgb(255, 0, 0), g = qRgb(0, 255, 0), b = qRgb(0, 0, 255),
               w = qRgb(255, 255, 255);
    // A flip swaps the two rows, turning {r, g, b, w} into {b, w, r, g}. A mirror reverses each
    // row, giving {g, r, w, b}.
    QTest::newRow("flip") << "FlipVBut" << QList<QRgb>{b, w, r, g};
    QTest::newRow("mirror") << "FlipHBut" << QList<QRgb>{g, r, w, b};
    // The expected grey levels for pure red, green and blue are fixed here; white stays white.
    QTest::newRow("grayscale") << "PicGrayBut"
                               << QList<QRgb>{qRgb(76, 76, 76), qRgb(150, 150, 150),
                                              qRgb(28, 28, 28), w};
    // Each channel becomes 255 minus its value, so red (255,0,0) turns into (0,255,255).
    QTest::newRow("negative") << "PicNegBut"
                              << QList<QRgb>{qRgb(0, 255, 255), qRgb(255, 0, 255),
                                             qRgb(255, 255, 0), qRgb(0, 0, 0)};
    QTest::newRow("clear") << "PicClearBut" << QList<QRgb>{kGrey, kGrey, kGrey, kGrey};
}

// Each operation must change the pixels and enable undo. One undo must bring back the exact
// starting pixels and disable undo again, showing that a single step is kept.
void TestPSaveForm::operations() {
    QFETCH(QString, button);
    QFETCH(QList<QRgb>, pixels);
    handOver(Quad());
    m_form->findChild<QToolButton*>(button)->click();
    QCOMPARE(Pixels(m_form->WorkingImage()), pixels);
    QVERIFY(m_form->UndoPicBut->isEnabled());
    QVERIFY(m_form->Undo1->isEnabled());
    m_form->Undo1->trigger();
    QCOMPARE(Pixels(m_form->WorkingImage()), Pixels(Quad()));
    QVERIFY(!m_form->UndoPicBut->isEnabled());
}

void TestPSaveForm::undoRestoresTheStepBefore() {
    handOver(Quad());
    m_form->PicNegBut->click();
    // Only the state before the most recent operation is kept. Undoing the flip returns the
    // negative, and no further undo is offered.
    const QList<QRgb> afterFirst = Pixels(m_form->WorkingImage());
    m_form->FlipVBut->click();
    m_form->UndoPicBut->click();
    QCOMPARE(Pixels(m_form->WorkingImage()), afterFirst);
    QVERIFY(!m_form->UndoPicBut->isEnabled());
    // A new hand-over keeps the undo state as it was.
    m_form->PicGrayBut->click();
    // The grayscale step leaves undo enabled, and the test expects OpenImage not to reset it.
    handOver(Quad());
    QVERIFY(m_form->UndoPicBut->isEnabled());
}

void TestPSaveForm::zoomButtons() {
    handOver(Filled(40, 30, qRgb(255, 0, 0)));
    QStringList boxes;
    // Each press of zoom-up adds 35 percent from 100, giving 135, 170 and 205.
    for (int i = 0; i < 3; ++i) {
        m_form->ZoomUpBut->click();
        boxes.append(m_form->ComboBox1->currentText());
    }
    QCOMPARE(boxes, QStringList({"135", "170", "205"}));
    QCOMPARE(m_form->ImageEn->zoom(), 205);
    m_form->ComboBox1->setCurrentText("135");
    boxes.clear();
    for (int i = 0; i < 3; ++i) {
        m_form->ZoomDownBut->click();
        boxes.append(m_form->ComboBox1->currentText());
    }
    // Stepping down from 135 goes 110, 100, 90, so the step is not the same size as on the way up.
    QCOMPARE(boxes, QStringList({"110", "100", "90"}));
    m_form->ZoomActualBut->click();
    QCOMPARE(m_form->ComboBox1->currentText(), "100");
    QVERIFY(!m_form->ZoomActualBut->isEnabled());
    m_form->ZoomFitBut->click();
    QCOMPARE(m_form->ComboBox1->currentText(), "Fit");
    QVERIFY(!m_form->ZoomFitBut->isEnabled());
    // The 40 x 30 picture is smaller than the view, so fitting it zooms in past 100.
    QVERIFY(m_form->ImageEn->zoom() > 100);
}

void TestPSaveForm::zoomBoxRules() {
    handOver(Filled(40, 30, qRgb(255, 0, 0)));
    // 10 is the lowest zoom, so zoom-down is disabled there. 1600 is the highest, so zoom-up is
    // disabled there.
    m_form->ComboBox1->setCurrentText("10");
    QCOMPARE(m_form->ImageEn->zoom(), 10);
    QVERIFY(!m_form->ZoomDownBut->isEnabled());
    m_form->ComboBox1->setCurrentText("1600");
    QVERIFY(!m_form->ZoomUpBut->isEnabled());
    QVERIFY(m_form->ZoomDownBut->isEnabled());
    // Text that is not a number falls back to 100 percent and frees zoom-up again.
    m_form->ComboBox1->setCurrentText("what");
    QCOMPARE(m_form->ImageEn->zoom(), 100);
    QVERIFY(m_form->ZoomUpBut->isEnabled());
}

void TestPSaveForm::dragSelectsAndScopesTheColourOperations() {
    QImage image = Filled(40, 30, qRgb(200, 100, 0));
    handOver(image);
    // Both end pixels are inside the selection: a drag from (10,5) to (19,14) selects a 10 x 10
    // rectangle.
    drag(QPoint(10, 5), QPoint(19, 14));
    QCOMPARE(m_form->ImageEn->selection(), QRect(10, 5, 10, 10));
    QVERIFY(m_form->UnSelectBut->isEnabled());
    QVERIFY(m_form->Deselect1->isEnabled());
    m_form->PicNegBut->click();
    // The negative of (200,100,0) is (55,155,255). It appears at both selected corners, while the
    // pixels just right of and just left of the selection keep the original colour.
    QCOMPARE(m_form->WorkingImage().pixel(10, 5), qRgb(55, 155, 255));
    QCOMPARE(m_form->WorkingImage().pixel(19, 14), qRgb(55, 155, 255));
    QCOMPARE(m_form->WorkingImage().pixel(20, 14), qRgb(200, 100, 0));
    QCOMPARE(m_form->WorkingImage().pixel(9, 5), qRgb(200, 100, 0));
    m_form->UnSelectBut->click();
    QVERIFY(m_form->ImageEn->selection().isNull());
    QVERIFY(!m_form->UnSelectBut->isEnabled());
    // A whole-image operation removes the selection first.
    drag(QPoint(0, 0), QPoint(5, 5));
    m_form->FlipVBut->click();
    QVERIFY(m_form->ImageEn->selection().isNull());
}

void TestPSaveForm::copyAndCut() {
    handOver(Quad());
    m_form->PicCopyBut->click();
    // The clipboard may hand the image back in another format, so it is converted to RGB888 before
    // the pixels are compared.
    QCOMPARE(Pixels(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888)),
             Pixels(Quad()));
    QVERIFY(m_form->PicPasteBut->isEnabled());

    handOver(Filled(40, 30, qRgb(255, 0, 0)));
    drag(QPoint(2, 2), QPoint(5, 3));
    m_form->PicCutBut->click();
    // A drag from (2,2) to (5,3) cuts a 4 x 2 block. The block turns grey and the pixel just past
    // it at (6,3) stays red.
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(4, 2));
    QCOMPARE(m_form->WorkingImage().pixel(2, 2), kGrey);
    QCOMPARE(m_form->WorkingImage().pixel(5, 3), kGrey);
    QCOMPARE(m_form->WorkingImage().pixel(6, 3), qRgb(255, 0, 0));
    QVERIFY(m_form->UndoPicBut->isEnabled());
    // Without a selection the whole image goes and the picture is cleared.
    m_form->UnSelectBut->click();
    m_form->Cut1->trigger();
    // Cutting with no selection puts the whole 40 x 30 picture on the clipboard. The picture keeps
    // its size but turns grey.
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(40, 30));
    QCOMPARE(m_form->WorkingImage().pixel(30, 20), kGrey);
    QCOMPARE(m_form->WorkingImage().size(), QSize(40, 30));
}

void TestPSaveForm::pasteReplacesOrGrows() {
    handOver(Filled(40, 30, qRgb(255, 0, 0)));
    QApplication::clipboard()->setImage(Filled(8, 6, qRgb(0, 0, 255)));
    QVERIFY(m_form->PicPasteBut->isEnabled());
    // Paste to Area needs a selection, so it stays off until the drag.
    QVERIFY(!m_form->PicPasteFitBut->isEnabled());
    // With a selection the clip goes at the point where the drag began.
    drag(QPoint(36, 27), QPoint(30, 20));
    QVERIFY(m_form->PicPasteFitBut->isEnabled());
    m_form->PicPasteBut->click();
    // The 8 x 6 clip placed at (36,27) reaches (43,32), so the picture grows to 44 x 33 (36+8 by
    // 27+6). Area outside both the old picture and the clip, such as (43,0), is grey.
    QCOMPARE(m_form->WorkingImage().size(), QSize(44, 33));
    QCOMPARE(m_form->WorkingImage().pixel(36, 27), qRgb(0, 0, 255));
    QCOMPARE(m_form->WorkingImage().pixel(43, 32), qRgb(0, 0, 255));
    QCOMPARE(m_form->WorkingImage().pixel(43, 0), kGrey);
    QCOMPARE(m_form->WorkingImage().pixel(35, 27), qRgb(255, 0, 0));
    QCOMPARE(m_form->StatInf->panelText(1), "Width = 44 pixels");
    // Without one it replaces the image.
    m_form->UnSelectBut->click();
    m_form->Paste1->trigger();
    // Pasting without a selection replaces the picture with the 8 x 6 clip, and the status panel
    // follows the new height.
    QCOMPARE(m_form->WorkingImage().size(), QSize(8, 6));
    QCOMPARE(m_form->WorkingImage().format(), QImage::Format_RGB888);
    QCOMPARE(m_form->StatInf->panelText(0), "Height = 6 pixels");
}

void TestPSaveForm::pasteToAreaStretches() {
    handOver(Filled(40, 30, qRgb(255, 0, 0)));
    QApplication::clipboard()->setImage(Filled(2, 2, qRgb(0, 255, 0)));
    // The selection runs from (4,4) to (23,13), which is 20 x 10. The 2 x 2 clip is stretched to
    // fill exactly that area, and the picture keeps its 40 x 30 size.
    drag(QPoint(4, 4), QPoint(23, 13));
    m_form->PicPasteFitBut->click();
    QCOMPARE(m_form->WorkingImage().size(), QSize(40, 30));
    QCOMPARE(m_form->WorkingImage().pixel(4, 4), qRgb(0, 255, 0));
    QCOMPARE(m_form->WorkingImage().pixel(23, 13), qRgb(0, 255, 0));
    QCOMPARE(m_form->WorkingImage().pixel(24, 13), qRgb(255, 0, 0));
    QCOMPARE(m_form->WorkingImage().pixel(23, 14), qRgb(255, 0, 0));
}

void TestPSaveForm::canvasSize() {
    handOver(Filled(100, 50, qRgb(255, 0, 0)));
    // A canvas resize keeps the old pixels at the top-left. Going from 100 x 50 to 120 x 40 drops
    // rows 40 to 49 and adds grey columns 100 to 119.
    answerSize("120", "40");
    m_form->PicResizeBut->click();
    QCOMPARE(m_prompter->dialogsShown, QStringList{"PicResizeDlg"});
    QCOMPARE(m_form->PicResizeDlg->windowTitle(), "Resize canvas");
    // The filter choice only applies to resampling, so the canvas dialog hides it.
    QVERIFY(m_form->PicResizeDlg->ComboBox1->isHidden());
    QCOMPARE(m_form->WorkingImage().size(), QSize(120, 40));
    QCOMPARE(m_form->WorkingImage().pixel(99, 39), qRgb(255, 0, 0));
    QCOMPARE(m_form->WorkingImage().pixel(100, 0), kGrey);
    QCOMPARE(m_form->WorkingImage().pixel(119, 39), kGrey);
    QCOMPARE(m_form->StatInf->panelText(0), "Height = 40 pixels");
    QCOMPARE(m_form->StatInf->panelText(1), "Width = 120 pixels");
    QVERIFY(m_form->UndoPicBut->isEnabled());
}

void TestPSaveForm::resampleKeepsTheRatio() {
    handOver(Filled(100, 50, qRgb(10, 200, 30)));
    // Returning 0, a reject, when the dialog does not open with the current size and the "None"
    // filter makes the size check below fail. The mismatch is reported that way instead of being
    // hidden.
    m_prompter->answerDialog([](QDialog& dialog) {
        auto& size = static_cast<TPicResizeDlg&>(dialog);
        // The dialog opens with the current size and the filter "None".
        if (size.Edit1->text() != "100" || size.Edit2->text() != "50") return 0;
        if (size.ComboBox1->currentText() != "None" || size.ComboBox1->isHidden()) return 0;
        size.Edit1->setText("50");
        size.ComboBox1->setCurrentIndex(5);
        size.OkBut->click();
        return dialog.result();
    });
    m_form->PicResampleBut->click();
    QCOMPARE(m_form->PicResizeDlg->windowTitle(), "Resample image");
    // With the ratio kept, a width of 50 halves the 100 x 50 picture to 50 x 25. The picture is
    // one colour, so the chosen filter cannot change the centre pixel. The progress bar must be
    // back at 0 afterwards.
    QCOMPARE(m_form->WorkingImage().size(), QSize(50, 25));
    QCOMPARE(m_form->WorkingImage().pixel(25, 12), qRgb(10, 200, 30));
    QCOMPARE(m_form->ProgBarPic->value(), 0);
    QCOMPARE(m_form->StatInf->panelText(1), "Width = 50 pixels");
}

void TestPSaveForm::zeroSizeChangesNothing() {
    handOver(Quad());
    // Applying the negative and undoing it leaves undo disabled with the picture unchanged, which
    // is the state that an empty size must preserve.
    m_form->PicNegBut->click();
    m_form->UndoPicBut->click();
    answerSize("");
    m_form->PicResampleBut->click();
    // An empty width counts as zero, and the kept ratio turns it into a height of "0". The form
    // must then leave the picture as it was.
    QCOMPARE(m_form->PicResizeDlg->Edit2->text(), "0");
    QCOMPARE(Pixels(m_form->WorkingImage()), Pixels(Quad()));
    QCOMPARE(m_form->StatInf->panelText(1), "Width = 2 pixels");
    // Nothing changed, so there is nothing to undo.
    QVERIFY(!m_form->UndoPicBut->isEnabled());
}

void TestPSaveForm::oversizedPictureIsRefused_data() {
    QTest::addColumn<bool>("resample");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("message");
    // 256 megapixels is 16384 x 16384 = 268,435,456 pixels. 16384 x 16385 = 268,451,840 is one row
    // over the limit, and 30000 x 30000 = 900,000,000 is far over it.
    QTest::newRow("resample far over") << true << "30000"
                                       << "30000"
                                       << "Cannot resample the picture to 30000 x 30000 pixels, "
                                          "more than 256 megapixels.";
    QTest::newRow("resample one row over")
        << true << "16384"
        << "16385"
        << "Cannot resample the picture to 16384 x 16385 pixels, more than 256 megapixels.";
    QTest::newRow("canvas far over")
        << false << "30000"
        << "30000"
        << "Cannot resize the canvas to 30000 x 30000 pixels, more than 256 megapixels.";
}

void TestPSaveForm::oversizedPictureIsRefused() {
    QFETCH(bool, resample);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, message);
    handOver(Filled(123, 77, qRgb(40, 80, 120)));
    answerSize(width, height);
    (resample ? m_form->PicResampleBut : m_form->PicResizeBut)->click();
    QCOMPARE(m_prompter->messageTexts(), QStringList{message});
    QCOMPARE(m_prompter->messages.first().kind, MsgKind::Error);
    QCOMPARE(m_form->WorkingImage().size(), QSize(123, 77));
    QCOMPARE(m_form->StatInf->panelText(1), "Width = 123 pixels");
    QVERIFY(!m_form->UndoPicBut->isEnabled());
    // Refused before the picture was made: the process never grew to hold it.
    rusage usage{};
    // On Linux, ru_maxrss is the peak resident size in kilobytes, so the bound is about 200 MB. A
    // 256-megapixel RGB888 picture alone would take about 768 MB, so staying under the bound shows
    // the refusal came before any allocation.
    QCOMPARE(getrusage(RUSAGE_SELF, &usage), 0);
    QVERIFY2(usage.ru_maxrss < 200 * 1024, qPrintable(QString::number(usage.ru_maxrss)));
}

void TestPSaveForm::contrastThroughTheDialog() {
    // The top-left 10 x 10 block differs from the rest of the picture, so the contrast change has
    // something to stretch.
    QImage image = Filled(20, 10, qRgb(100, 100, 100));
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            image.setPixel(x, y, qRgb(200, 50, 150));
    handOver(image);
    drag(QPoint(0, 0), QPoint(4, 4));
    m_prompter->answerDialog([](QDialog& dialog) {
        auto& contrast = static_cast<TContForm&>(dialog);
        // Two steps of +10, one of -10 and one of +1 add up to 11, which is what the dialog's
        // Value() must report.
        contrast.Up10But->click();
        contrast.Up10But->click();
        contrast.Down10But->click();
        contrast.Up1But->click();
        contrast.OKBut->click();
        return dialog.result();
    });
    m_form->PicContBut->click();
    QCOMPARE(m_form->ContForm->Value(), 11);
    // The expected picture comes from running the same Contrast routine on the 5 x 5 selection
    // made by the drag. Pixel (5,5), just outside it, must be unchanged.
    QImage expected = image.convertToFormat(QImage::Format_RGB888);
    Contrast(expected, 11, QRect(0, 0, 5, 5));
    QCOMPARE(Pixels(m_form->WorkingImage()), Pixels(expected));
    QVERIFY(m_form->WorkingImage().pixel(0, 0) != image.pixel(0, 0));
    QCOMPARE(m_form->WorkingImage().pixel(5, 5), image.pixel(5, 5));
    QVERIFY(m_form->UndoPicBut->isEnabled());
    QCOMPARE(m_form->ProgBarPic->value(), 0);
}

void TestPSaveForm::cancelledContrastChangesNothing() {
    handOver(Quad());
    m_prompter->answerDialog([](QDialog& dialog) {
        auto& contrast = static_cast<TContForm&>(dialog);
        contrast.Up10But->click();
        // Cancel discards the step taken in the dialog. The pixels stay as they were and undo
        // stays off.
        contrast.CancelBut->click();
        return dialog.result();
    });
    m_form->PicContBut->click();
    QCOMPARE(Pixels(m_form->WorkingImage()), Pixels(Quad()));
    QVERIFY(!m_form->UndoPicBut->isEnabled());
}

void TestPSaveForm::saves_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("magic");
    // A typed name without an extension gets the extension of the dialog's format. The last column
    // holds the leading bytes that identify each written format.
    QTest::newRow("pcx dialog, bare name") << "PCXBut"
                                           << "picture"
                                           << "picture.pcx"
                                           << "PCX files (*.pcx)" << QByteArray("\x0A\x05", 2);
    QTest::newRow("bmp dialog") << "BMPBut"
                                << "picture.bmp"
                                << "picture.bmp"
                                << "Bitmap files  (*.bmp)" << QByteArray("BM");
    // A typed extension wins over the dialog's format: the BMP dialog writes a JPEG when the name
    // ends in .jpg.
    QTest::newRow("bmp dialog writes by extension")
        << "BMPBut"
        << "picture.jpg"
        << "picture.jpg"
        << "Bitmap files  (*.bmp)" << QByteArray("\xFF\xD8", 2);
    QTest::newRow("jpg dialog") << "JPGBut"
                                << "photo"
                                << "photo.jpg"
                                << "Jpeg files   (*.jpg)" << QByteArray("\xFF\xD8", 2);
    QTest::newRow("gif dialog") << "GifBut"
                                << "anim"
                                << "anim.gif"
                                << "Gif files  (*.gif)" << QByteArray("GIF89a");
}

void TestPSaveForm::saves() {
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, filter);
    QFETCH(QByteArray, magic);
    // The left half is red and the right half blue. Reading the file back then checks the colours
    // and that the picture was not flipped or mirrored.
    QImage image = Filled(30, 20, qRgb(255, 0, 0));
    for (int x = 15; x < 30; ++x)
        for (int y = 0; y < 20; ++y)
            image.setPixel(x, y, qRgb(0, 0, 255));
    handOver(image);
    QSignalSpy saved(m_form.get(), &TPSaveForm::pictureSaved);
    const QString folder = m_world->dir("out");
    m_prompter->answerFile(folder + typed);
    m_form->findChild<QToolButton*>(button)->click();
    QCOMPARE(m_prompter->fileRequests.size(), 1);
    QCOMPARE(m_prompter->fileRequests.first().filter, filter);
    QFile file(folder + written);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
    QVERIFY(file.readAll().startsWith(magic));
    // After a save, the name panel and the pictureSaved signal both carry the full written path.
    QCOMPARE(m_form->StatInf->panelText(2), folder + written);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().first().toString(), folder + written);
    QVERIFY(m_prompter->messages.isEmpty());
    // What was written reads back as the picture (JPEG within its loss).
    const QImage back =
        LoadPicture(QFile::encodeName(folder + written)).convertToFormat(QImage::Format_RGB888);
    QCOMPARE(back.size(), QSize(30, 20));
    const QRgb left = back.pixel(3, 10), right = back.pixel(26, 10);
    // Loose thresholds leave room for JPEG's loss while still telling red from blue.
    QVERIFY(qRed(left) > 200 && qBlue(left) < 60);
    QVERIFY(qBlue(right) > 200 && qRed(right) < 60);
}

void TestPSaveForm::savesToTheBytesOfTheSourcesName_data() {
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    // The names are raw bytes that are not valid UTF-8. They exercise saving over the source's own
    // byte name, and saving beside it in a folder with such a name.
    QTest::newRow("over the source, named in Latin-1")
        << QByteArray("pics") << QByteArray("caf\xe9.bmp") << QByteArray("caf\xe9.bmp");
    QTest::newRow("beside it, in a folder named in Latin-1")
        << QByteArray("d\xff\xfe") << QByteArray("a.bmp") << QByteArray("b.bmp");
}

void TestPSaveForm::savesToTheBytesOfTheSourcesName() {
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    const QByteArray directory = m_world->rawNameDir("home", folder);
    // The raw source holds the byte-exact path of the original file, while the display name is
    // only its decoded form.
    handOver(Quad(), QFile::decodeName(source),
             m_world->rawNameFile("home", folder + '/' + source, "old"));
    // The dialog can only answer with the names decoded.
    m_prompter->answerFile(QFile::decodeName(directory + target));
    m_form->BMPBut->click();
    QCOMPARE(m_prompter->messageTexts(), QStringList());
    const QList<QByteArray> names =
        source == target ? QList<QByteArray>{source} : QList<QByteArray>{source, target};
    QCOMPARE(TestWorld::rawFileNames(directory), names);
    // The reads are capped at 1 << 20 bytes, which is 1 MiB.
    QCOMPARE(fileio::ReadWhole(directory + target, 1 << 20).left(2), QByteArray("BM"));
}

void TestPSaveForm::saveFailureSaysWhy_data() {
    QTest::addColumn<bool>("fullVolume");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << false << "No such file or directory";
    QTest::newRow("full volume") << true << "No space left on device";
}

void TestPSaveForm::saveFailureSaysWhy() {
    QFETCH(bool, fullVolume);
    QFETCH(QString, reason);
    SmallVolume volume;
    // With no full volume the target's folders do not exist, so creating the file fails at once.
    QString target = m_world->path("missing/folder/orig.bmp");
    const QByteArray original("the picture as it was");
    if (fullVolume) {
        // Mounting a small file system needs root, so the full-volume row is skipped without it.
        if (!volume.mounted()) QSKIP("needs root to mount a small file system");
        target = volume.path("orig.bmp");
        fileio::Replace(QFile::encodeName(target), original);
        QVERIFY(volume.fill("filler"));
    }
    handOver(Filled(40, 30, qRgb(1, 2, 3)));
    QSignalSpy saved(m_form.get(), &TPSaveForm::pictureSaved);
    m_prompter->answerFile(target);
    m_form->SaveasBMP1->trigger();
    QCOMPARE(m_prompter->messageTexts(),
             QStringList{"Error saving file !\nCannot create file \"" + target + "\". " + reason});
    QCOMPARE(m_prompter->messages.first().kind, MsgKind::Error);
    QCOMPARE(saved.size(), 0);
    // A failed save onto a full volume must leave the old file's contents untouched.
    if (fullVolume) QCOMPARE(fileio::ReadWhole(QFile::encodeName(target), 1 << 20), original);
}

void TestPSaveForm::cancelledSaveStillRefreshesTheList() {
    handOver(Quad(), "quad.bmp");
    QSignalSpy saved(m_form.get(), &TPSaveForm::pictureSaved);
    // An empty answer stands for a cancelled file dialog. The test expects pictureSaved to be
    // emitted once anyway, and the name panel to keep the source name.
    m_prompter->answerFile({});
    m_form->JPGButClick();
    QCOMPARE(saved.size(), 1);
    QCOMPARE(m_form->StatInf->panelText(2), "quad.bmp");
}

void TestPSaveForm::closeAsksFirst() {
    handOver(Quad(), "quad.bmp");
    // Answering No keeps the form open with its picture. Yes hides it, drops the picture, returns
    // the zoom to "Fit" and disables the editing controls.
    m_prompter->answer(MsgButton::No);
    m_form->ExitBut->click();
    QCOMPARE(m_prompter->messageTexts(), QStringList{"Have you finished with quad.bmp?"});
    QCOMPARE(m_prompter->messages.first().kind, MsgKind::Confirmation);
    QCOMPARE(m_prompter->messages.first().buttons, MsgButton::Yes | MsgButton::No);
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->WorkingImage().size(), QSize(2, 2));
    m_prompter->answer(MsgButton::Yes);
    m_form->Close1->trigger();
    QVERIFY(!m_form->isVisible());
    QVERIFY(m_form->WorkingImage().isNull());
    QCOMPARE(m_form->ComboBox1->currentText(), "Fit");
    QVERIFY(!m_form->PicCopyBut->isEnabled());
    QVERIFY(!m_form->PicGrayBut->isEnabled());
    QVERIFY(!m_form->Grayscale1->isEnabled());
}

void TestPSaveForm::hintsShowInTheStatusBar() {
    handOver(Quad());
    // The event is sent to the button itself. The form must still show its text in the first panel
    // of StatPic.
    QStatusTipEvent tip(m_form->FlipVBut->statusTip());
    QApplication::sendEvent(m_form->FlipVBut, &tip);
    QCOMPARE(m_form->StatPic->panelText(0), "Flip the image from top to bottom");
}

// The test class declares Q_OBJECT inside this .cpp file, so the moc output is included here.
QTEST_MAIN(TestPSaveForm)
#include "tst_psaveform.moc"
