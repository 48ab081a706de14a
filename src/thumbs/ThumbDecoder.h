#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

/// One slot's picture as the thumbnail loader made it.
struct ThumbPicture {
    QImage image;     ///< the still picture scaled to its slot, never larger; null for a GIF
    QSize natural;    ///< the picture's own size, read from its header
    bool gif = false; ///< an animated GIF: the slot plays the file itself
    QString error;    ///< why it could not be read; empty on success

    bool failed() const { return !error.isEmpty(); }
    /// True when the kept image is sharp enough for a slot panel of `panel`.
    bool covers(QSize panel) const;
};

/// Reads the picture at the bytes of a path for a slot panel of size `panel`, by its
/// extension. A JPEG is decoded at the smallest DCT scale that still covers the slot; any
/// other still picture is decoded whole and scaled down once. Safe to call from worker
/// threads.
ThumbPicture DecodeThumb(const QByteArray& rawPath, QSize panel);
