/*
 * Opens a GIF from the bytes of its path as a QMovie that owns an in-memory copy of the file. A
 * separate probe reads only the header, to check the format and the picture limit before the movie
 * decodes anything. The movie then decodes its first frame so its size is known.
 */
#include "images/GifMovie.h"

#include "images/PictureIo.h"
#include "images/PictureLimits.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMovie>

namespace {

std::unique_ptr<QMovie> Failed(const QByteArray& rawPath, const QString& reason, QString* error) {
    if (error)
        *error = QStringLiteral("Cannot load \"%1\": %2.").arg(QFile::decodeName(rawPath), reason);
    return nullptr;
}

} // namespace

std::unique_ptr<QMovie> OpenGifMovie(const QByteArray& rawPath, QString* error) {
    QString reason;
    const QByteArray bytes = pictureio::ReadWhole(rawPath, &reason);
    if (!reason.isEmpty()) {
        // A read error is passed on as it is, without the "Cannot load" wording that Failed adds.
        if (error) *error = reason;
        return nullptr;
    }
    if (bytes.isEmpty()) return Failed(rawPath, QStringLiteral("the file is empty"), error);
    {
        QBuffer probe;
        probe.setData(bytes);
        QImageReader reader(&probe, "gif");
        const QSize size = reader.size();
        if (!reader.canRead())
            return Failed(rawPath, QStringLiteral("it is not a GIF picture"), error);
        if (!PictureSizeAllowed(size.width(), size.height(), kMaxPicturePixels, &reason))
            return Failed(rawPath, reason, error);
    }
    auto movie = std::make_unique<QMovie>();
    // The buffer is the movie's child, so it lives exactly as long as the movie.
    auto* buffer = new QBuffer(movie.get());
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    movie->setDevice(buffer);
    movie->setFormat("gif");
    movie->setCacheMode(QMovie::CacheNone);
    // Jumping to frame 0 decodes that frame, so currentImage and its size are usable as soon as
    // the movie is returned.
    if (!movie->isValid() || !movie->jumpToFrame(0) || movie->currentImage().isNull())
        return Failed(rawPath, QStringLiteral("the picture cannot be decoded"), error);
    if (movie->currentImage().width() == 0 || movie->currentImage().height() == 0)
        return Failed(rawPath, QStringLiteral("the picture is 0 pixels wide or high"), error);
    return movie;
}
