#include "images/StretchImage.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// Beyond this many pixels the stretched picture is not kept (a 16-fold zoom of a photo
// would take gigabytes).
constexpr qint64 kMaxKeptPixels = qint64(4096) * 4096;

} // namespace

TStretchImage::TStretchImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStretchImage::setPicture(const QImage& picture) {
    m_picture = picture;
    m_stretched = QPixmap();
    update();
}

void TStretchImage::resizeEvent(QResizeEvent* event) {
    m_stretched = QPixmap();
    QWidget::resizeEvent(event);
}

void TStretchImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (m_picture.isNull() || width() <= 0 || height() <= 0) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    if (qint64(width()) * height() <= kMaxKeptPixels) {
        if (m_stretched.size() != size())
            m_stretched = QPixmap::fromImage(
                m_picture.size() == size()
                    ? m_picture
                    : m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter.drawPixmap(event->rect(), m_stretched, event->rect());
        return;
    }
    // Only the exposed part, from the matching part of the picture.
    const QRectF target = event->rect();
    const qreal sx = qreal(m_picture.width()) / width();
    const qreal sy = qreal(m_picture.height()) / height();
    const QRectF source(target.x() * sx, target.y() * sy, target.width() * sx,
                        target.height() * sy);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture, source);
}
