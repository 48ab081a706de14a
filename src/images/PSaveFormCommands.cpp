// The picture modifier's commands.

#include "images/PSaveForm.h"

#include "base/FileIo.h"
#include "base/KorError.h"
#include "core/CommandGuard.h"
#include "core/Prompter.h"
#include "core/WaitCursor.h"
#include "images/ContForm.h"
#include "images/ImageEdits.h"
#include "images/ImageOps.h"
#include "images/ModifierView.h"
#include "images/ModifierZoom.h"
#include "images/PicResizeDlg.h"
#include "images/PictureFiles.h"
#include "images/PictureFit.h"
#include "images/PictureLimits.h"
#include "images/PictureTexts.h"
#include "kit/ProgressBar3D.h"
#include "kit/StatusPanels.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

// ---- hand-over, states and zoom

void TPSaveForm::OpenImage(const QImage& picture, const QString& fileName,
                           const QByteArray& rawSource) {
    // Kept for save, which passes it with the chosen path to fileio::ChosenPath; each hand-over
    // replaces it, and it is empty when the caller gives no bytes.
    m_rawSource = rawSource;
    // The old picture's selection rectangle is dropped before the new picture goes in.
    ImageEn->clearSelection();
    // m_undo and the undo button are not touched here, as the header states.
    ImageEn->setImage(WorkingCopy(picture));
    ProgBarPic->setValue(0);
    // Enables or disables the controls for the new image before the window shows.
    ModButSort();
    StatInf->setPanelText(2, fileName);
    showSize();
    show();
    raise();
    activateWindow();
    // Runs last, after show(), so the fit test uses the view's size at that point; it applies the
    // zoom through setZoomText.
    ZoomToWindow();
}

const QImage& TPSaveForm::WorkingImage() const {
    return ImageEn->image();
}

QImage TPSaveForm::clipboardPicture() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // No mime data or no image gives a null QImage, which callers treat as "nothing to paste".
    if (!data || !data->hasImage()) return {};
    return qvariant_cast<QImage>(data->imageData());
}

void TPSaveForm::ModButSort() {
    // Paste needs a clipboard picture; paste into area also needs a selection.
    const bool picture = !clipboardPicture().isNull();
    PicPasteBut->setEnabled(picture);
    PicPasteFitBut->setEnabled(picture && !ImageEn->selection().isNull());
    const bool empty = ImageEn->isEmpty();
    // An empty image keeps no selection.
    if (empty) ImageEn->clearSelection();
    for (QWidget* control : std::initializer_list<QWidget*>{
             PicCopyBut, PicCutBut, ZoomUpBut, ZoomDownBut, ZoomActualBut, ZoomFitBut, ComboBox1,
             FlipVBut, FlipHBut, PicResampleBut, PicResizeBut, PicGrayBut, PicNegBut, PicContBut,
             PicClearBut})
        control->setEnabled(!empty);
    // Runs after the loop, so it overrides the enabling above: "Fit" is already the zoom.
    if (ComboBox1->currentText() == QLatin1String("Fit")) ZoomFitBut->setEnabled(false);
}

void TPSaveForm::showSize() {
    StatInf->setPanelText(0, HeightText(ImageEn->image().height(), true));
    StatInf->setPanelText(1, WidthText(ImageEn->image().width(), true));
}

void TPSaveForm::ComboBox1Change() {
    // ModifierZoomBox derives the zoom and each zoom button's state from the box text, the view
    // size and the image size.
    const ModifierZoomState state =
        ModifierZoomBox(ComboBox1->currentText(), ImageEn->size(), ImageEn->image().size());
    // An empty image has no zoom to set (the fit zoom is 0).
    ImageEn->setZoom(state.zoom);
    // Any zoom change disables Unselect and paste into area; ImageEnMouseUp and ModButSort enable
    // them again from the selection.
    UnSelectBut->setEnabled(false);
    PicPasteFitBut->setEnabled(false);
    // For an empty image the zoom buttons keep the disabled states that ModButSort gave them.
    if (ImageEn->isEmpty()) return;
    ZoomUpBut->setEnabled(state.upEnabled);
    ZoomDownBut->setEnabled(state.downEnabled);
    ZoomActualBut->setEnabled(state.actualEnabled);
    ZoomFitBut->setEnabled(state.fitEnabled);
}

void TPSaveForm::setZoomText(const QString& text) {
    {
        // The box emits no signals while its text is set, so the zoom is applied once, through the
        // explicit call below.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentText(text);
    }
    ComboBox1Change();
}

void TPSaveForm::ZoomToWindow() {
    // With no image the zoom box is left as it stands.
    if (ImageEn->isEmpty()) return;
    setZoomText(ModifierFitsActualSize(ImageEn->size(), ImageEn->image().size())
                    ? QStringLiteral("100")
                    : QStringLiteral("Fit"));
}

void TPSaveForm::ZoomUpButClick() {
    const int zoom = ModifierZoomIn(ImageEn->zoom());
    setZoomText(QString::number(zoom));
    // Runs after setZoomText, which has already set the button from the zoom state; any result
    // above 1575, such as 1600, disables it.
    if (zoom > 1575) ZoomUpBut->setEnabled(false);
}

void TPSaveForm::ZoomDownButClick() {
    const int zoom = ModifierZoomOut(ImageEn->zoom());
    setZoomText(QString::number(zoom));
    // Likewise any result below 10 disables zooming out.
    if (zoom < 10) ZoomDownBut->setEnabled(false);
}

void TPSaveForm::ZoomActualButClick() {
    setZoomText(QStringLiteral("100"));
}

void TPSaveForm::ZoomFitButClick() {
    setZoomText(QStringLiteral("Fit"));
}

void TPSaveForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each window resize applies the window-size rule again, replacing a zoom chosen by hand.
    ZoomToWindow();
}

// ---- operations

void TPSaveForm::modify(const std::function<void(QImage&)>& change) {
    // The wait cursor lasts for the whole change, including a long resample.
    const WaitCursor wait;
    // One level of undo: each change overwrites the previous undo image.
    m_undo = ImageEn->image();
    QImage image = ImageEn->takeImage();
    // On an exception the image goes back into the view before rethrowing, and undo is not
    // enabled.
    try {
        change(image);
    } catch (...) {
        ImageEn->setImage(std::move(image));
        throw;
    }
    ImageEn->setImage(std::move(image));
    UndoPicBut->setEnabled(true);
}

void TPSaveForm::FlipVButClick() {
    // Flip and mirror act on the whole image, and the selection is dropped first.
    ImageEn->clearSelection();
    modify([](QImage& image) { Flip(image); });
}

void TPSaveForm::FlipHButClick() {
    ImageEn->clearSelection();
    modify([](QImage& image) { Mirror(image); });
}

void TPSaveForm::PicGrayButClick() {
    // The selection rectangle, null when there is none, is copied into the change by value.
    const QRect scope = ImageEn->selection();
    modify([scope](QImage& image) { Grayscale(image, scope); });
}

void TPSaveForm::PicNegButClick() {
    const QRect scope = ImageEn->selection();
    modify([scope](QImage& image) { Negative(image, scope); });
}

void TPSaveForm::ApplyContrast(int value) {
    const QRect scope = ImageEn->selection();
    modify([scope, value](QImage& image) { Contrast(image, value, scope); });
    // The progress bar is reset to 0 once the contrast change is done.
    ProgBarPic->setValue(0);
}

void TPSaveForm::PicContButClick() {
    // The dialog gets the current image; contrast is applied only when it is accepted.
    ContForm->Prepare(ImageEn->image());
    if (prompter().execDialog(*ContForm) == QDialog::Accepted) ApplyContrast(ContForm->Value());
}

void TPSaveForm::PicClearButClick() {
    ImageEn->clearSelection();
    modify([](QImage& image) { Clear(image); });
}

void TPSaveForm::resizeCommand(bool resample) {
    ImageEn->clearSelection();
    const QSize size = ImageEn->image().size();
    PicResizeDlg->Prepare(
        size.width(), size.height(),
        resample ? QStringLiteral("Resample image") : QStringLiteral("Resize canvas"), resample);
    // A cancelled dialog returns before any undo image is stored.
    if (prompter().execDialog(*PicResizeDlg) != QDialog::Accepted) return;
    const int w = PicResizeDlg->NewWidth();
    const int h = PicResizeDlg->NewHeight();
    // For a canvas resize the filter combo is hidden and Prepare has reset it to 0.
    const int filter = PicResizeDlg->FilterIndex();
    // Refused before anything is allocated, as the loaders refuse such a picture.
    const QString over = PixelsOverLimit(w, h, kMaxPicturePixels);
    // PixelsOverLimit returns an empty text when the size is allowed; otherwise that text
    // completes the message.
    if (!over.isEmpty())
        throw KorError(QStringLiteral("Cannot %1 to %2.")
                           .arg(resample ? QStringLiteral("resample the picture")
                                         : QStringLiteral("resize the canvas"),
                                over));
    // A size of 0 or less changes nothing, so there is nothing to undo either: enabling
    // undo here would put back an older picture and lose the edits made since.
    if (w > 0 && h > 0) {
        modify([&](QImage& image) {
            if (!resample) {
                image = CanvasSize(image, w, h);
                return;
            }
            // The callback repaints the bar at once so that progress shows while the resample
            // runs.
            const QImage resampled = Resample(image, w, h, filter, [this](int percent) {
                ProgBarPic->setValue(percent);
                ProgBarPic->repaint();
            });
            // A null result is reported as lack of memory for the requested size.
            if (resampled.isNull())
                throw KorError(QStringLiteral("There is not enough memory for a picture of "
                                              "%1 x %2 pixels.")
                                   .arg(w)
                                   .arg(h));
            image = resampled;
        });
    }
    // The size panels are refreshed even when the size was 0 or less and nothing changed.
    showSize();
    if (resample) {
        ProgBarPic->setValue(0);
        // Only a resample re-applies the zoom box here; a canvas resize keeps the view's zoom.
        ComboBox1Change();
    }
}

void TPSaveForm::PicResampleButClick() {
    resizeCommand(true);
}

void TPSaveForm::PicResizeButClick() {
    resizeCommand(false);
}

void TPSaveForm::UndoPicButClick() {
    // Only an image of at least 2 x 2 is restored; after an undo m_undo is null (width 0), so a
    // second undo leaves the view as it is.
    if (m_undo.width() >= 2 && m_undo.height() >= 2) {
        ImageEn->setImage(m_undo);
        m_undo = QImage();
    }
    showSize();
    // Re-applies the zoom box for the restored image's size.
    ComboBox1Change();
    UndoPicBut->setEnabled(false);
}

// ---- selection and clipboard

void TPSaveForm::ImageEnMouseUp() {
    // A mouse-up in the view is where a new selection enables Unselect and paste into area.
    UnSelectBut->setEnabled(!ImageEn->selection().isNull());
    ModButSort();
}

void TPSaveForm::UnSelectButClick() {
    ImageEn->clearSelection();
    UnSelectBut->setEnabled(false);
    PicPasteFitBut->setEnabled(false);
}

void TPSaveForm::PicCopyButClick() {
    const QRect selection = ImageEn->selection();
    const QImage& image = ImageEn->image();
    // With no selection the whole image goes to the clipboard.
    QGuiApplication::clipboard()->setImage(selection.isNull() ? image : image.copy(selection));
    ModButSort();
}

void TPSaveForm::PicCutButClick() {
    const QRect selection = ImageEn->selection();
    const QImage& image = ImageEn->image();
    QGuiApplication::clipboard()->setImage(selection.isNull() ? image : image.copy(selection));
    // The cut copies first, then clears the whole image or fills just the selected area.
    modify([selection](QImage& image) {
        if (selection.isNull())
            Clear(image);
        else
            FillArea(image, selection);
    });
    ModButSort();
}

void TPSaveForm::PicPasteButClick() {
    const QImage clip = clipboardPicture();
    if (clip.isNull()) return;
    const QRect selection = ImageEn->selection();
    // The paste point is read before the change, while the selection is still shown.
    const QPoint at = ImageEn->pastePoint();
    modify([&](QImage& image) {
        // Without a selection the clipboard picture replaces the whole image, so the size may
        // change and showSize follows.
        image = selection.isNull() ? WorkingCopy(clip) : PasteAt(image, WorkingCopy(clip), at);
    });
    showSize();
}

void TPSaveForm::PicPasteFitButClick() {
    const QRect selection = ImageEn->selection();
    // Without a selection, paste into area acts as a plain paste.
    if (selection.isNull()) {
        PicPasteButClick();
        return;
    }
    const QImage clip = clipboardPicture();
    if (clip.isNull()) return;
    modify([&](QImage& image) { PasteInto(image, clip, selection); });
}

// ---- saving and closing

void TPSaveForm::save(
    const QString& filter, const QString& suffix,
    const std::function<bool(const QImage&, const QByteArray&, QString*)>& write) {
    FileRequest request;
    request.filter = filter;
    request.defaultSuffix = suffix;
    // An empty path means the dialog was cancelled; pictureSaved is still emitted, with that empty
    // path.
    QString path = prompter().saveFile(request);
    if (!path.isEmpty()) {
        // The default extension goes onto a name typed without one.
        if (QFileInfo(path).suffix().isEmpty()) path += '.' + suffix;
        // Panel 2 now names the saved file, which the closing question quotes.
        StatInf->setPanelText(2, path);
        const WaitCursor wait;
        QString error;
        // ChosenPath turns the path and m_rawSource into the bytes passed to the writer.
        if (!write(ImageEn->image(), fileio::ChosenPath(path, m_rawSource), &error)) {
            prompter().message(MsgKind::Error, QStringLiteral("Error saving file !\n") + error,
                               MsgButton::Ok);
            // A failed write returns here, so no pictureSaved is emitted.
            return;
        }
    }
    Q_EMIT pictureSaved(path);
}

void TPSaveForm::BMPButClick() {
    save(QStringLiteral("Bitmap files  (*.bmp)"), QStringLiteral("bmp"), WritePictureByExtension);
}

void TPSaveForm::PCXButClick() {
    save(QStringLiteral("PCX files (*.pcx)"), QStringLiteral("pcx"), WritePictureByExtension);
}

void TPSaveForm::JPGButClick() {
    // The quality is read before the file dialog opens.
    const int quality = TrackBar1->value();
    save(QStringLiteral("Jpeg files   (*.jpg)"), QStringLiteral("jpg"),
         [quality](const QImage& image, const QByteArray& path, QString* error) {
             return WriteJpeg(image, path, quality, error);
         });
}

void TPSaveForm::GifButClick() {
    // Both GIF options are read before the file dialog opens.
    const bool transparent = CheckBox1->isChecked();
    const bool interlaced = CheckBox2->isChecked();
    save(QStringLiteral("Gif files  (*.gif)"), QStringLiteral("gif"),
         [=](const QImage& image, const QByteArray& path, QString* error) {
             return WriteGif(image, path, transparent, interlaced, error);
         });
}

bool TPSaveForm::finished() {
    const QString question =
        QStringLiteral("Have you finished with %1?").arg(StatInf->panelText(2));
    if (prompter().message(MsgKind::Confirmation, question, MsgButton::Yes | MsgButton::No) !=
        MsgButton::Yes)
        return false;
    {
        // On "Yes" the box is set to "Fit" quietly and the image is emptied, so ModButSort
        // disables the editing controls until the next OpenImage.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentText(QStringLiteral("Fit"));
    }
    ImageEn->clearSelection();
    ImageEn->setImage(QImage());
    ModButSort();
    return true;
}

void TPSaveForm::ExitButClick() {
    if (finished()) hide();
}

void TPSaveForm::closeEvent(QCloseEvent* event) {
    // The window's own close button asks the same question; the window only hides.
    bool close = false;
    // close stays false unless finished() returns true.
    RunGuarded([&] { close = finished(); });
    if (close) hide();
    // The event is always ignored so the window is never closed, only hidden.
    event->ignore();
}
