#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class QMovie;

/// The image page's animated-GIF control (`GImage1`): plays its animation in a loop,
/// stretched to the control's size.
class TGifImage : public QWidget {
    Q_OBJECT
public:
    explicit TGifImage(QWidget* parent = nullptr);
    ~TGifImage() override;

    /// Takes the movie and starts playing it.
    void setMovie(std::unique_ptr<QMovie> movie);
    /// The frame showing now; null without a movie.
    QImage currentFrame() const;
    /// The natural size of the current frame.
    QSize frameSize() const;
    /// The frames shown since the movie was set (the animation plays).
    int framesShown() const { return m_framesShown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QMovie> m_movie;
    int m_framesShown = 0;
};
