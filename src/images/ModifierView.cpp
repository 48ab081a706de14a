/*
 * A scroll area that paints one working image at a percentage zoom, centred on grey when it is
 * smaller than the view and scrolled otherwise, and that turns left-button drags into a selection
 * in image pixels. shownRect is the shared mapping: painting, toImage and toViewport all derive
 * from it and the scroll bar values. updateScrollBars therefore has to run whenever the image, the
 * zoom or the view size changes. A selection is dropped on a zoom change, or when a new image no
 * longer contains it.
 */
#include "images/ModifierView.h"

#include "images/ImageEdits.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <climits>
#include <cmath>

TModifierView::TModifierView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The grey Window colour fills whatever the image does not cover, since paintEvent draws only
    // the image and the frame.
    viewport()->setAutoFillBackground(true);
    QPalette grey = viewport()->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    viewport()->setPalette(grey);
    viewport()->setCursor(Qt::CrossCursor);
}

void TModifierView::setImage(QImage image) {
    m_image = std::move(image);
    // A selection survives only if it lies wholly inside the new image; e.g. a 50×50 selection at
    // (80,80) is dropped when a 100×100 image comes in.
    if (!m_selection.isNull() && !m_image.rect().contains(m_selection)) m_selection = QRect();
    updateScrollBars();
    viewport()->update();
}

QImage TModifierView::takeImage() {
    QImage image = std::move(m_image);
    // The explicit reset leaves m_image null, so isEmpty holds until setImage. Neither the scroll
    // bars nor the view are refreshed here.
    m_image = QImage();
    return image;
}

void TModifierView::setZoom(int zoom) {
    if (zoom <= 0) return;
    m_zoom = zoom;
    m_selection = QRect();
    updateScrollBars();
    viewport()->update();
}

void TModifierView::setSelection(const QRect& selection) {
    m_selection = selection;
    viewport()->update();
}

QRect TModifierView::shownRect() const {
    // The products are taken in qint64 before dividing by 100; e.g. 640 px at 150 % gives 960.
    const qint64 w = qint64(m_image.width()) * m_zoom / 100;
    const qint64 h = qint64(m_image.height()) * m_zoom / 100;
    const QSize room = viewport()->size();
    // A small image stands in the middle of the view, a large one scrolls.
    const int left =
        w < room.width() ? int((room.width() - w) / 2) : -horizontalScrollBar()->value();
    const int top =
        h < room.height() ? int((room.height() - h) / 2) : -verticalScrollBar()->value();
    // Sizes are capped at INT_MAX / 2, so left plus width stays within int.
    return QRect(left, top, int(qMin<qint64>(w, INT_MAX / 2)), int(qMin<qint64>(h, INT_MAX / 2)));
}

QPoint TModifierView::toImage(const QPoint& viewportPoint) const {
    const QRect shown = shownRect();
    const double scale = m_zoom / 100.0;
    // floor rather than truncation: a point half a pixel left of the image at 200 % gives
    // floor(−0.5) = −1, not 0.
    return {int(std::floor((viewportPoint.x() - shown.left()) / scale)),
            int(std::floor((viewportPoint.y() - shown.top()) / scale))};
}

QPoint TModifierView::toViewport(const QPoint& imagePoint) const {
    const QRect shown = shownRect();
    const double scale = m_zoom / 100.0;
    // The 0.5 aims at the pixel's centre; e.g. pixel 3 at 200 % maps to shown.left() + 7.
    return {shown.left() + int(std::floor((imagePoint.x() + 0.5) * scale)),
            shown.top() + int(std::floor((imagePoint.y() + 0.5) * scale))};
}

void TModifierView::updateScrollBars() {
    const QSize room = viewport()->size();
    const qint64 w = qint64(m_image.width()) * m_zoom / 100;
    const qint64 h = qint64(m_image.height()) * m_zoom / 100;
    // The range is how far the scaled image exceeds the view, never below 0; e.g. 960 px in a 600
    // px view scrolls from 0 to 360.
    horizontalScrollBar()->setRange(0,
                                    int(qBound<qint64>(0, w - room.width(), qint64(INT_MAX / 2))));
    verticalScrollBar()->setRange(0,
                                  int(qBound<qint64>(0, h - room.height(), qint64(INT_MAX / 2))));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setPageStep(room.height());
}

void TModifierView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TModifierView::scrollContentsBy(int, int) {
    // shownRect reads the scroll values itself, so a repaint replaces the base class's scrolling
    // of the viewport's pixels.
    viewport()->update();
}

void TModifierView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (isEmpty()) return;
    const QRect shown = shownRect();
    const double scale = m_zoom / 100.0;
    // Only the visible part of the image is scaled, whatever the zoom.
    const QRectF visible = QRectF(shown).intersected(QRectF(viewport()->rect()));
    // Maps the visible part back into image pixels; e.g. at 400 % with the image 400 px scrolled
    // off the left, viewport x 0 is source x 100.
    const QRectF source((visible.left() - shown.left()) / scale,
                        (visible.top() - shown.top()) / scale, visible.width() / scale,
                        visible.height() / scale);
    // Smoothing is used only when shrinking; from 100 % up, the pixels show as sharp blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < 100);
    painter.drawImage(visible, m_image, source);
    if (!m_selection.isNull()) {
        // Width and height times the scale cover the corner pixels too. The frame is drawn solid
        // white under black dashes so it shows on any colour. The −1 adjustment keeps its right
        // and bottom edges on the last selected pixels.
        const QRectF frame(shown.left() + m_selection.left() * scale,
                           shown.top() + m_selection.top() * scale, m_selection.width() * scale,
                           m_selection.height() * scale);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
}

void TModifierView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The press only sets the anchor, which is also the paste point; the selection changes
        // only once the mouse moves.
        m_anchor = toImage(event->position().toPoint());
        m_dragging = true;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void TModifierView::mouseMoveEvent(QMouseEvent* event) {
    // Moves count only after a left press inside this view and while that button is still held;
    // SelectionBetween gets the image size along with both corners.
    if (m_dragging && (event->buttons() & Qt::LeftButton) && !isEmpty())
        setSelection(
            SelectionBetween(m_anchor, toImage(event->position().toPoint()), m_image.size()));
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TModifierView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_dragging = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
    // Emitted for every button, after the base class has handled the release.
    Q_EMIT mouseReleased();
}
