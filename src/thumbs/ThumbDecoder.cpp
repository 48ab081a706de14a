/*
 * Turns one file into a ThumbPicture for a slot of a given size. The loader picked from the name
 * chooses between reading only a GIF's header, an external library, a JPEG decode given the slot's
 * space, and a plain load. covers later decides whether a kept result is still good for another
 * panel size.
 */
#include "thumbs/ThumbDecoder.h"

#include "base/ExtensionKey.h"
#include "images/PictureFiles.h"
#include "images/PictureIo.h"
#include "thumbs/ThumbPages.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

bool ThumbPicture::covers(QSize panel) const {
    // A GIF or an empty image has nothing to sharpen, so it counts as covering any panel.
    if (gif || image.isNull()) return true;
    const QSize wanted = ThumbFit(natural, panel).size();
    // An image at its natural size cannot get sharper; otherwise it must reach the fitted size in
    // both width and height.
    return image.size() == natural ||
           (image.width() >= wanted.width() && image.height() >= wanted.height());
}

ThumbPicture DecodeThumb(const QByteArray& rawPath, QSize panel) {
    ThumbPicture thumb;
    const QString path = QFile::decodeName(rawPath);
    const ThumbLoader loader = ThumbLoaderFor(path);
    if (loader == ThumbLoader::None) return thumb;
    if (loader == ThumbLoader::Gif) {
        // The movie is opened where it plays; here only its size is read.
        thumb.gif = true;
        const QByteArray bytes = pictureio::ReadWhole(rawPath, &thumb.error);
        if (!thumb.error.isEmpty()) return thumb;
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer, "gif");
        thumb.natural = reader.size();
        if (!reader.canRead() || thumb.natural.isEmpty())
            thumb.error = QStringLiteral("Cannot load \"%1\": it is not a GIF picture.").arg(path);
        return thumb;
    }
    const QString key = ExtensionKey(path);
    const bool jpeg = key == ".JPG" || key == ".JPE";
    // The space the fitted picture can take at most.
    const QSize space = ThumbSpace(panel).expandedTo(QSize(1, 1));
    QImage image = loader == ThumbLoader::External ? NViewLibLoad(rawPath, &thumb.error)
                   : jpeg ? LoadJpeg(rawPath, space, &thumb.error, &thumb.natural)
                          : LoadPicture(rawPath, &thumb.error);
    if (image.isNull()) {
        if (thumb.error.isEmpty()) thumb.error = QStringLiteral("Cannot load \"%1\".").arg(path);
        return thumb;
    }
    thumb.error.clear();
    // Only LoadJpeg reports a header size; other loaders, and a JPEG whose header gave none, take
    // the decoded image's size.
    if (!jpeg || thumb.natural.isEmpty()) thumb.natural = image.size();
    const QSize fitted = ThumbFit(thumb.natural, panel).size();
    // Only shrinks, never enlarges; an empty fitted size leaves the image as decoded.
    if (!fitted.isEmpty() && (image.width() > fitted.width() || image.height() > fitted.height()))
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    thumb.image = std::move(image);
    return thumb;
}
