#pragma once

// Picture files of every loader group the Thumbs sheet knows, written by the program's own
// encoders or byte by byte.

#include "PictureFixtures.h"
#include "images/BmpWriter.h"
#include "images/JpegCodec.h"
#include "images/PcxCodec.h"

#include <QImage>

/// A picture of `size` in one colour.
inline QImage Plain(QSize size, QColor colour = Qt::darkCyan) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline QByteArray JpegOf(QSize size) {
    return EncodeJpeg(Plain(size), 80);
}

/// A JPEG padded after its end marker to exactly `bytes` (the decoder stops at the marker).
inline QByteArray JpegOfBytes(QSize size, int bytes) {
    QByteArray jpeg = JpegOf(size);
    jpeg.append(QByteArray(qMax<qsizetype>(0, bytes - jpeg.size()), '\0'));
    return jpeg;
}

inline QByteArray BmpOf(QSize size) {
    return EncodeBmp(Plain(size, Qt::darkYellow));
}

inline QByteArray PcxOf(QSize size) {
    return EncodePcx(Plain(size, Qt::darkMagenta));
}

inline QByteArray GifOf(QSize size) {
    return AnimatedGif(size, {Qt::red, Qt::green, Qt::blue});
}
