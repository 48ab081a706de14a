/*
 * Turns whatever the system clipboard holds into a single child widget of the scroll area. A
 * clipboard change first adjusts the kept view format and emits OnChange, then queues one rebuild
 * on the event loop; m_rebuildPending folds any further changes before it runs into that one
 * rebuild. rebuild discards the old child, picks the shown format with ChooseViewFormat and hands
 * off to showText, showPicture or showPalette, each of which ends in setView. Pictures above
 * largePicturePixels are kept in m_large and scaled again to the viewport on every resize.
 */
#include "clipboard/ClipboardViewer.h"

#include "base/FileIo.h"
#include "clipboard/PaletteGrid.h"
#include "icons/IconClipboard.h"
#include "images/Metafiles.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A null clipboard is treated as holding no formats.
QStringList formatsOf(const QMimeData* data) {
    return data ? data->formats() : QStringList();
}

// Uncompressed forms first: a large picture then costs no PNG coding on either side.
QImage bitmapOf(const QMimeData& data) {
    // The first listed type present whose bytes decode wins; each is tried as a raw PPM and then
    // through Qt's image readers, so a BMP type holding PPM bytes still loads.
    for (const char* type : {"image/ppm", "image/x-portable-pixmap", "image/bmp", "image/x-bmp"}) {
        if (!data.hasFormat(QLatin1String(type))) continue;
        const QByteArray bytes = data.data(QLatin1String(type));
        QImage image = ReadRawPpm(bytes);
        if (image.isNull()) image = QImage::fromData(bytes);
        if (!image.isNull()) return image;
    }
    // When no listed type decodes, the clipboard's generic image data is the fallback;
    // qvariant_cast gives a null QImage when there is none.
    return qvariant_cast<QImage>(data.imageData());
}

// EMF is preferred over WMF, and SVG is asked for last without checking that it is present, so its
// bytes are empty when it is absent.
QImage metafileOf(const QMimeData& data) {
    if (data.hasFormat(QLatin1String(clipformats::Emf)))
        return RenderEmf(data.data(QLatin1String(clipformats::Emf)));
    if (data.hasFormat(QLatin1String(clipformats::Wmf)))
        return RenderWmf(data.data(QLatin1String(clipformats::Wmf)));
    return RenderSvg(data.data(QLatin1String(clipformats::Svg)));
}

// The text form of a component, when its data is text at all.
QString componentText(const QMimeData& data) {
    const QByteArray bytes = data.data(QLatin1String(clipformats::Component));
    // A NUL byte or any invalid UTF-8 rules out text and returns a null QString, so showText falls
    // through to the unknown-format message.
    if (bytes.isEmpty() || bytes.contains('\0')) return {};
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString() : text;
}

} // namespace

const QString TClipboardViewer::UnknownFormatText =
    QStringLiteral("Cannot display. Data in Clipboard is in an unknown format.");
const QString TClipboardViewer::EmptyText = QStringLiteral("Clipboard is empty");

TClipboardViewer::TClipboardViewer(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Base);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TClipboardViewer::clipboardChanged);
    // The first view waits for the event loop: reading another program's clipboard must
    // not hold up the window's creation.
    m_rebuildPending = true;
    QTimer::singleShot(0, this, &TClipboardViewer::rebuild);
}

void TClipboardViewer::setViewFormat(TClipboardViewFormat format) {
    m_viewFormat = format;
    RebuildNow();
}

void TClipboardViewer::clipboardChanged() {
    // The kept format is recomputed at once, so OnChange listeners and the later rebuild both see
    // it, although the view itself is built later.
    m_viewFormat =
        ViewFormatAfterChange(formatsOf(QGuiApplication::clipboard()->mimeData()), m_viewFormat);
    Q_EMIT OnChange();
    // A rebuild already queued reads the newest clipboard when it runs, so a second timer is not
    // needed.
    if (m_rebuildPending) return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, &TClipboardViewer::rebuild);
}

void TClipboardViewer::RebuildNow() {
    // Builds directly; a rebuild already queued still fires later and builds the same view again.
    rebuild();
}

void TClipboardViewer::rebuild() {
    // Cleared first, so a clipboard change after this point queues a fresh build.
    m_rebuildPending = false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QStringList formats = formatsOf(data);
    // Updates stay off while the old child is deleted and the new one is set, so the area never
    // paints blank in between.
    setUpdatesEnabled(false);
    // takeWidget hands the old child back instead of deleting it, so it is deleted here; the
    // QPointer m_view becomes null with it.
    delete takeWidget();
    // Drops any earlier large picture, so fitLargePicture does nothing unless this build keeps a
    // new one.
    m_large = QImage();
    m_shown = ChooseViewFormat(formats, m_viewFormat);
    // With no formats nothing is built, which leaves no child and m_shown at cvEmpty.
    if (!formats.isEmpty()) {
        switch (m_shown) {
        case TClipboardViewFormat::cvPalette:
            showPalette(data);
            break;
        case TClipboardViewFormat::cvBitmap:
        case TClipboardViewFormat::cvMetafile:
        case TClipboardViewFormat::cvPicture:
        case TClipboardViewFormat::cvIcon:
            showPicture(data, m_shown);
            break;
        // Text, OEM text, component and the unknown case all end up as text.
        default:
            showText(data, m_shown);
            break;
        }
    }
    setUpdatesEnabled(true);
}

void TClipboardViewer::setView(QWidget* view, bool fill) {
    // fill stretches the child over the viewport (text, palette, large picture); false keeps a
    // picture at its own size, centred by the area's alignment.
    setWidgetResizable(fill);
    setWidget(view);
    m_view = view;
}

void TClipboardViewer::showText(const QMimeData* data, TClipboardViewFormat format) {
    using F = TClipboardViewFormat;
    const QStringList formats = formatsOf(data);
    QString text;
    // OEM text is read only when it is asked for and present; otherwise plain text wins whenever
    // it is held, and component data is read only for a text or component request when no plain
    // text exists.
    if (format == F::cvOemText && data->hasFormat(QLatin1String(clipformats::OemText)))
        text = OemText(data->data(QLatin1String(clipformats::OemText)));
    else if (HoldsViewFormat(formats, F::cvText))
        text = data->text();
    else if ((format == F::cvText || format == F::cvComponent) &&
             HoldsViewFormat(formats, F::cvComponent))
        text = componentText(*data);
    // A null text means no path produced any; the message then depends on whether the clipboard
    // holds any format at all.
    if (text.isNull()) text = formats.isEmpty() ? EmptyText : UnknownFormatText;

    auto* edit = new QPlainTextEdit;
    edit->setObjectName(QStringLiteral("ClipText"));
    edit->setFrameShape(QFrame::NoFrame);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // OEM text is laid out in columns, so the style hint and fixed-pitch flag steer font matching
    // towards a monospaced face.
    if (format == F::cvOemText) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setFamily(QStringLiteral("monospace"));
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        edit->setFont(font);
    }
    edit->setPlainText(text);
    setView(edit, true);
}

void TClipboardViewer::showPalette(const QMimeData* data) {
    auto* grid = new TPaletteGrid;
    grid->setObjectName(QStringLiteral("PaletteGrid"));
    // The program's palette type is tried before the single colour and only the first present is
    // read; with neither, the grid shows no colours.
    for (const char* type : {clipformats::Palette, clipformats::Colour}) {
        if (!data->hasFormat(QLatin1String(type))) continue;
        grid->setColours(PaletteFromData(QLatin1String(type), data->data(QLatin1String(type))));
        break;
    }
    setView(grid, true);
}

void TClipboardViewer::showPicture(const QMimeData* data, TClipboardViewFormat format) {
    QImage image;
    switch (format) {
    case TClipboardViewFormat::cvIcon:
        image = IconFromMimeData(*data);
        break;
    case TClipboardViewFormat::cvMetafile:
        image = metafileOf(*data);
        break;
    case TClipboardViewFormat::cvPicture:
        image = QImage::fromData(data->data(QLatin1String(clipformats::Picture)));
        break;
    default:
        image = bitmapOf(*data);
        break;
    }
    if (image.isNull()) {
        // Data that claims a picture format but holds none cannot be shown.
        showText(data, TClipboardViewFormat::cvUnknown);
        return;
    }
    // The product is taken in 64 bits so a wide, tall image cannot overflow int; up to 4 x 2^20 =
    // 4,194,304 pixels, for example 2048 x 2048, the picture shows at full size.
    if (qint64(image.width()) * image.height() <= largePicturePixels) {
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("ClipPicture"));
        picture->setPixmap(QPixmap::fromImage(image));
        // Sized by hand, because the area does not resize a child it was not told to fill.
        picture->resize(image.size());
        setView(picture, false);
        return;
    }
    // Kept at full resolution, so every resize scales from the original rather than from an
    // earlier reduction.
    m_large = image;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("ClipLargePicture"));
    auto* column = new QVBoxLayout(box);
    auto* picture = new QLabel(box);
    picture->setObjectName(QStringLiteral("ClipPicture"));
    picture->setAlignment(Qt::AlignCenter);
    // A 1 x 1 minimum lets the layout shrink the label below its pixmap, so the window can still
    // be made smaller.
    picture->setMinimumSize(1, 1);
    auto* size = new QLabel(QStringLiteral("Actual size: %1 x %2 pixels, shown scaled to fit")
                                .arg(image.width())
                                .arg(image.height()),
                            box);
    size->setObjectName(QStringLiteral("ClipPictureSize"));
    size->setAlignment(Qt::AlignCenter);
    column->addWidget(picture, 1);
    column->addWidget(size);
    setView(box, true);
    // Fitted now, because the viewport already has its size and no resize may follow.
    fitLargePicture();
}

void TClipboardViewer::fitLargePicture() {
    // The label is found by name inside the current child, so for any other view nothing happens.
    auto* picture = m_view ? m_view->findChild<QLabel*>(QStringLiteral("ClipPicture")) : nullptr;
    if (m_large.isNull() || !picture) return;
    // 20 pixels across and 40 down are left for the margins and the size label; below that the
    // picture is left as it was.
    const QSize area = viewport()->size() - QSize(20, 40);
    if (area.width() < 1 || area.height() < 1) return;
    // A cheap reduction to twice the size first keeps the smooth pass small.
    const QSize fitted = m_large.size().scaled(area, Qt::KeepAspectRatio);
    QImage reduced = m_large;
    // Example: an 8000 x 6000 image fitted to 780 x 585 is more than four times wider, so it is
    // first reduced fast to 1560 x 1170 and then smoothed down to 780 x 585.
    if (m_large.width() > 4 * fitted.width())
        reduced = m_large.scaled(fitted * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    picture->setPixmap(QPixmap::fromImage(
        reduced.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void TClipboardViewer::resizeEvent(QResizeEvent* event) {
    // The base class runs first so the viewport has its new size before the picture is fitted.
    QScrollArea::resizeEvent(event);
    fitLargePicture();
}
