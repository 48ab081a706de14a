/*
 * One slot of the thumbnail grid: a grey panel holding a still-picture control, a GIF control, a
 * name label and a pop-up menu. showPicture and showGif each hide and empty the other control,
 * keep the file's path, set and place the label and fit the shown control with ThumbFit; clear
 * undoes all of it. The other methods tell what the slot holds only by which control is visible,
 * and the event filter turns double clicks and right clicks on either control into a load request
 * and the pop-up.
 */
#include "thumbs/ThumbSlot.h"

#include "base/FileIo.h"
#include "base/KorError.h"
#include "core/CommandGuard.h"
#include "core/Helpers.h"
#include "images/GifImage.h"
#include "images/GifMovie.h"
#include "images/PictureFiles.h"
#include "images/StretchImage.h"
#include "kit/BannerMenu.h"
#include "kit/Controls.h"
#include "thumbs/ThumbPages.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMovie>

namespace {
// The label sits 1 pixel above the bottom edge, covering the panel's lowest 17 pixels.
constexpr int kLabelHeight = 16;
}

TThumbSlot::TThumbSlot(int number, QWidget* parent) : QWidget(parent) {
    const QString k = QString::number(number);
    setObjectName("TP" + k);
    setAutoFillBackground(true);
    gray();
    TI = new TStretchImage(this);
    TI->setObjectName("TI" + k);
    TG = new TGifImage(this);
    TG->setObjectName("TG" + k);
    TL = new QLabel(this);
    TL->setObjectName("TL" + k);
    TL->setAlignment(Qt::AlignCenter);
    TL->setStyleSheet(QStringLiteral("background: black; color: white;"));
    // Hidden at the start so a new slot counts as empty for pictureShowing, gifShowing and the
    // pop-up.
    TI->hide();
    TG->hide();
    TL->hide();

    TPop = new TBannerMenu({}, this, QStringLiteral("Thumbs"));
    TPop->setObjectName("TPop" + k);
    TC = NewMenuItem(TPop, "TC" + k, QStringLiteral("Copy to clipboard"));
    TLoad = NewMenuItem(TPop, "TLoad" + k, QStringLiteral("Load into ImageView"));
    TPop->addSeparator();
    Name = NewMenuItem(TPop, "Name" + k, QStringLiteral("Name :"));
    Size = NewMenuItem(TPop, "Size" + k, QStringLiteral("Size :"));
    Height = NewMenuItem(TPop, "Height" + k, QStringLiteral("Height :"));
    Width = NewMenuItem(TPop, "Width" + k, QStringLiteral("Width :"));
    // Refreshed on every opening, so the items describe whatever the slot shows at that moment.
    connect(TPop, &QMenu::aboutToShow, this, Guarded([this] {
                TPop->setBannerText(QStringLiteral("Thumbs"));
                refreshInformation();
            }));
    connect(TC, &QAction::triggered, this, Guarded([this] { copyToClipboard(); }));
    connect(TLoad, &QAction::triggered, this, &TThumbSlot::loadRequested);
    for (QWidget* control : {static_cast<QWidget*>(TI), static_cast<QWidget*>(TG)})
        control->installEventFilter(this);
}

void TThumbSlot::gray() {
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(grey);
    update();
}

void TThumbSlot::showPicture(const QString& name, const QByteArray& rawPath,
                             const ThumbPicture& picture) {
    TG->setMovie(nullptr);
    TG->hide();
    m_path = rawPath;
    m_natural = picture.natural;
    TI->setPicture(picture.image);
    TI->show();
    TL->setText(name);
    placeLabel();
    fitPicture();
}

bool TThumbSlot::showGif(const QString& name, const QByteArray& rawPath, QString* error) {
    std::unique_ptr<QMovie> movie = OpenGifMovie(rawPath, error);
    // A failed GIF empties the whole slot, so the earlier picture does not stay on under the old
    // path.
    if (!movie) {
        clear();
        return false;
    }
    TI->setPicture({});
    TI->hide();
    m_path = rawPath;
    TG->setMovie(std::move(movie));
    TG->show();
    TL->setText(name);
    placeLabel();
    fitGif();
    return true;
}

void TThumbSlot::clear() {
    m_path.clear();
    m_natural = {};
    TI->setPicture({});
    TG->setMovie(nullptr);
    TI->hide();
    TG->hide();
    TL->clear();
    TL->hide();
    update();
}

void TThumbSlot::fitPicture() {
    if (pictureShowing()) TI->setGeometry(ThumbFit(m_natural, size()));
}

void TThumbSlot::fitGif() {
    if (gifShowing()) TG->setGeometry(ThumbFit(TG->frameSize(), size()));
}

void TThumbSlot::placeLabel() {
    const QString text = TL->text();
    TL->setVisible(!text.isEmpty());
    // The label is the text's advance plus 8, capped at the panel width: 60 pixels of text in a
    // 100-pixel panel give a 68-pixel label at x 16.
    const int width = qMin(this->width(), TL->fontMetrics().horizontalAdvance(text) + 8);
    TL->setGeometry((this->width() - width) / 2, height() - kLabelHeight - 1, width, kLabelHeight);
}

void TThumbSlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the label follows a resize here; the controls are refitted through fitPicture and
    // fitGif.
    placeLabel();
}

void TThumbSlot::contextMenuEvent(QContextMenuEvent* event) {
    TPop->popup(event->globalPos());
}

QString TThumbSlot::name() const {
    return TL->text();
}

bool TThumbSlot::pictureShowing() const {
    // isVisibleTo(this) reads the control's own shown state relative to the slot, so the answer
    // holds while the sheet itself is hidden.
    return TI->isVisibleTo(this);
}

bool TThumbSlot::gifShowing() const {
    return TG->isVisibleTo(this);
}

QSize TThumbSlot::pictureSize() const {
    if (gifShowing()) return TG->frameSize();
    return m_natural;
}

void TThumbSlot::refreshInformation() {
    Name->setText(ThumbNameText(name()));
    Size->setText(ThumbSizeText(fileio::Stamp(m_path).size));
    // With neither control showing the two items keep what they said before.
    if (!pictureShowing() && !gifShowing()) return;
    Height->setText(ThumbHeightText(pictureSize().height()));
    Width->setText(ThumbWidthText(pictureSize().width()));
}

void TThumbSlot::copyToClipboard() {
    QImage picture;
    if (gifShowing()) {
        // With neither control visible nothing is copied and the clipboard keeps what it had.
        picture = TG->currentFrame();
    } else if (pictureShowing()) {
        // The slot keeps only the thumbnail: the picture is read again whole.
        QString error;
        picture = LoadPicture(m_path, &error);
        // The failure leaves the clipboard unchanged and propagates as KorError with the loader's
        // message.
        if (picture.isNull()) throw KorError(error);
    }
    if (!picture.isNull()) QGuiApplication::clipboard()->setImage(picture);
}

bool TThumbSlot::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT loadRequested();
        // Consumed, so the control never handles the double click or context menu itself.
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        TPop->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
