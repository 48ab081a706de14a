#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>

/// The picture modifier's image view (`ImageEn`): holds the 24-bit working image and
/// shows it at a zoom percentage on grey, centred, with scroll bars. Dragging with the left
/// button makes the rectangular selection (image pixels, both corners included) and the
/// point where the button last went down is the paste point.
class TModifierView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TModifierView(QWidget* parent = nullptr);

    const QImage& image() const { return m_image; }
    /// Replaces the working image; a selection that no longer fits is dropped.
    void setImage(QImage image);
    /// Takes the working image out for an operation that changes it in place.
    QImage takeImage();
    bool isEmpty() const { return m_image.isNull() || m_image.width() == 0; }

    int zoom() const { return m_zoom; }
    /// Sets the zoom (a percentage above 0; others are ignored) and removes the selection.
    void setZoom(int zoom);

    /// The selection in image pixels; null when there is none.
    QRect selection() const { return m_selection; }
    void setSelection(const QRect& selection);
    void clearSelection() { setSelection({}); }
    /// Where the left button last went down, in image pixels.
    QPoint pastePoint() const { return m_anchor; }

    /// The image pixel under a point of the viewport.
    QPoint toImage(const QPoint& viewportPoint) const;
    /// The viewport point at the centre of an image pixel.
    QPoint toViewport(const QPoint& imagePoint) const;

Q_SIGNALS:
    /// A mouse button was released over the view.
    void mouseReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    /// The shown image's rectangle in viewport coordinates.
    QRect shownRect() const;
    void updateScrollBars();

    QImage m_image;
    int m_zoom = 100;
    QRect m_selection;
    QPoint m_anchor;
    bool m_dragging = false;
};
