/*
 * Plays a QMovie inside a widget. setMovie takes ownership and starts it, each new frame raises
 * the counter and repaints, and paintEvent stretches the current frame over the whole widget.
 */
#include "images/GifImage.h"

#include <QMovie>
#include <QPaintEvent>
#include <QPainter>

TGifImage::TGifImage(QWidget* parent) : QWidget(parent) {}

TGifImage::~TGifImage() = default;

void TGifImage::setMovie(std::unique_ptr<QMovie> movie) {
    // Replacing the pointer deletes any previous movie, and that movie's connections go with it.
    m_movie = std::move(movie);
    m_framesShown = 0;
    if (m_movie) {
        connect(m_movie.get(), &QMovie::frameChanged, this, [this] {
            ++m_framesShown;
            update();
        });
        // A GIF without a loop count plays once by itself; the control plays it for ever.
        QMovie* movie = m_movie.get();
        // The connection is queued, so the restart runs after finished has been delivered rather
        // than inside it.
        connect(movie, &QMovie::finished, movie, &QMovie::start, Qt::QueuedConnection);
        m_movie->start();
    }
    update();
}

QImage TGifImage::currentFrame() const {
    return m_movie ? m_movie->currentImage() : QImage();
}

QSize TGifImage::frameSize() const {
    return currentFrame().size();
}

void TGifImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage frame = currentFrame();
    if (frame.isNull()) {
        // Without a movie or frame, the exposed area is painted in the window colour.
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), frame);
}
