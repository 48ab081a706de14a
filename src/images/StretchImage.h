#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

/// The image page's still-picture control (`Image1`): its picture drawn stretched to the
/// control's own size. The stretched pixmap is made once per size and kept, so a large
/// photo repaints and scrolls smoothly; a control too large to keep as one pixmap draws
/// only the part being painted.
class TStretchImage : public QWidget {
    Q_OBJECT
public:
    explicit TStretchImage(QWidget* parent = nullptr);

    /// The picture as decoded (a large JPEG may be a reduced one).
    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_picture;
    QPixmap m_stretched;
};
