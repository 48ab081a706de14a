/*
 * Loads and saves pictures for the image page and the modifier. Each loader picks a kind from the
 * extension or from the first bytes, reads the whole file through pictureio, and decodes it with
 * the matching codec or with Qt. Any failed or empty result becomes a null image with one message
 * naming the file. Qt decodes are checked against kMaxPicturePixels. The writers encode first and
 * hand the bytes to pictureio::Replace.
 */
#include "images/PictureFiles.h"

#include "images/BmpWriter.h"
#include "images/GifWriter.h"
#include "images/JpegCodec.h"
#include "images/Metafiles.h"
#include "images/PcxCodec.h"
#include "images/PictureIo.h"
#include "images/TgaCodec.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Other means the kind is still open: Load sniffs the content, and when that finds nothing Qt
// guesses the format.
enum class Kind { Pcx, Tga, Bmp, Jpeg, Emf, Wmf, Other };

// The extension key: from the last dot, upper-cased, cut to four characters.
QString ExtensionKey(const QByteArray& rawPath) {
    const QString name = QFileInfo(QFile::decodeName(rawPath)).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    // The cut keeps the dot, so "photo.jpeg" gives ".JPE" and maps to Jpeg; a name without a dot
    // gives an empty key, which matches no kind.
    return dot < 0 ? QString() : name.mid(dot, 4).toUpper();
}

Kind KindByContent(const QByteArray& bytes) {
    if (bytes.startsWith("BM")) return Kind::Bmp;
    if (bytes.startsWith("\xFF\xD8")) return Kind::Jpeg;
    if (bytes.startsWith('\x0A')) return Kind::Pcx;
    // The EMF test needs at least 44 bytes, because the four characters sit at offset 40.
    if (bytes.size() >= 44 && bytes.mid(40, 4) == " EMF") return Kind::Emf;
    if (bytes.startsWith("\xD7\xCD\xC6\x9A")) return Kind::Wmf;
    return Kind::Other;
}

QImage Failed(const QByteArray& rawPath, const QString& reason, QString* error) {
    if (error)
        *error = QStringLiteral("Cannot load \"%1\": %2.").arg(QFile::decodeName(rawPath), reason);
    return {};
}

QImage DecodeByQt(const QByteArray& bytes, const char* format, QString* reason) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    // The header's size is checked before read() so that an oversized claim never allocates. It is
    // checked again on the decoded image because reader.size() is invalid when the header gives
    // none.
    const QSize size = reader.size();
    if (size.isValid() &&
        !PictureSizeAllowed(size.width(), size.height(), kMaxPicturePixels, reason))
        return {};
    QImage image = reader.read();
    if (image.isNull()) {
        if (reason) *reason = reader.errorString().toLower();
        return {};
    }
    if (!PictureSizeAllowed(image.width(), image.height(), kMaxPicturePixels, reason)) return {};
    // A picture with its own colour profile is shown in sRGB.
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    return image;
}

QImage Decode(Kind kind, const QByteArray& bytes, QSize wanted, QString* reason, QSize* natural) {
    QImage image;
    switch (kind) {
    case Kind::Pcx:
        image = DecodePcx(bytes, reason);
        break;
    case Kind::Tga:
        image = DecodeTga(bytes, reason);
        break;
    case Kind::Bmp:
        image = DecodeByQt(bytes, "BMP", reason);
        break;
    case Kind::Jpeg: {
        JpegDecodeOptions options;
        options.wanted = wanted;
        // The JPEG decoder fills `natural` itself with the upright full size, which can differ
        // from the reduced image, so this case returns before the line below.
        return DecodeJpeg(bytes, reason, options, natural);
    }
    case Kind::Emf:
        image = RenderEmf(bytes, reason);
        break;
    case Kind::Wmf:
        image = RenderWmf(bytes, reason);
        break;
    case Kind::Other:
        image = DecodeByQt(bytes, nullptr, reason);
        break;
    }
    if (natural) *natural = image.size();
    return image;
}

QImage Load(const QByteArray& rawPath, Kind kind, QSize wanted, QString* error, QSize* natural) {
    QString reason;
    const QByteArray bytes = pictureio::ReadWhole(rawPath, &reason);
    // A read failure message from pictureio already names the file, so it goes out as it is and
    // not through Failed.
    if (!reason.isEmpty()) {
        if (error) *error = reason;
        return {};
    }
    if (bytes.isEmpty()) return Failed(rawPath, QStringLiteral("the file is empty"), error);
    // Only an undecided kind is sniffed; an extension that names a kind decides the decoder even
    // when the content differs.
    if (kind == Kind::Other) kind = KindByContent(bytes);
    const QImage image = Decode(kind, bytes, wanted, &reason, natural);
    // A decoder that fails without giving a reason gets the generic text.
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return Failed(rawPath,
                      reason.isEmpty() ? QStringLiteral("the picture cannot be decoded") : reason,
                      error);
    return image;
}

Kind KindByExtension(const QByteArray& rawPath) {
    const QString key = ExtensionKey(rawPath);
    if (key == ".PCX") return Kind::Pcx;
    if (key == ".TGA") return Kind::Tga;
    if (key == ".BMP" || key == ".DIB" || key == ".RLE") return Kind::Bmp;
    if (key == ".JPG" || key == ".JPE" || key == ".JIF") return Kind::Jpeg;
    if (key == ".EMF") return Kind::Emf;
    if (key == ".WMF") return Kind::Wmf;
    return Kind::Other;
}

} // namespace

QImage NViewLibLoad(const QByteArray& rawPath, QString* error) {
    const QString key = ExtensionKey(rawPath);
    // Only these five extensions are decoded by their own kind; every other name, .BMP and .JPG
    // included, goes by content, so an "x.jpg" that holds a PCX still loads.
    const bool own =
        key == ".PCX" || key == ".TGA" || key == ".DIB" || key == ".RLE" || key == ".JIF";
    return Load(rawPath, own ? KindByExtension(rawPath) : Kind::Other, QSize(), error, nullptr);
}

QImage LoadJpeg(const QByteArray& rawPath, QSize wanted, QString* error, QSize* natural) {
    return Load(rawPath, Kind::Jpeg, wanted, error, natural);
}

QImage LoadPicture(const QByteArray& rawPath, QString* error, QSize wanted, QSize* natural) {
    return Load(rawPath, KindByExtension(rawPath), wanted, error, natural);
}

bool WriteBmp(const QImage& image, const QByteArray& rawPath, QString* error) {
    return pictureio::Replace(rawPath, EncodeBmp(image), error);
}

bool WritePcx(const QImage& image, const QByteArray& rawPath, QString* error) {
    return pictureio::Replace(rawPath, EncodePcx(image), error);
}

bool WriteJpeg(const QImage& image, const QByteArray& rawPath, int quality, QString* error) {
    return pictureio::Replace(rawPath, EncodeJpeg(image, quality), error);
}

bool WriteGif(const QImage& image, const QByteArray& rawPath, bool transparent, bool interlaced,
              QString* error) {
    return pictureio::Replace(rawPath, EncodeGif(image, transparent, interlaced), error);
}

bool WritePictureByExtension(const QImage& image, const QByteArray& rawPath, QString* error) {
    // suffix() is everything after the last dot, lower-cased here, so "a.JPEG" is written as a
    // JPEG at quality 50 and "a.png" falls through to BMP.
    const QString suffix = QFileInfo(QFile::decodeName(rawPath)).suffix().toLower();
    if (suffix == "jpg" || suffix == "jpeg") return WriteJpeg(image, rawPath, 50, error);
    if (suffix == "pcx") return WritePcx(image, rawPath, error);
    if (suffix == "gif") return WriteGif(image, rawPath, false, false, error);
    return WriteBmp(image, rawPath, error);
}
