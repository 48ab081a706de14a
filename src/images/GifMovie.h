#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QMovie;

/// An animated GIF ready to play: its bytes are read by the bytes of its path and held by
/// the movie, its first frame decoded so its size can be read. A null pointer on failure,
/// with a message naming the file and the reason in `error`; a header claiming more than
/// the picture limit is refused before a frame is decoded.
std::unique_ptr<QMovie> OpenGifMovie(const QByteArray& rawPath, QString* error = nullptr);
