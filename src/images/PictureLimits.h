#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

/// The most pixels a decoder allocates for one picture: a header claiming more is refused
/// before anything is allocated (a few hundred bytes must not make gigabytes).
constexpr qint64 kMaxPicturePixels = qint64(256) * 1024 * 1024;

/// "w x h pixels, more than N megapixels" when a picture of w x h (both > 0) holds more
/// than `maxPixels`; empty when it does not.
inline QString PixelsOverLimit(qint64 w, qint64 h, qint64 maxPixels) {
    if (w <= 0 || h <= 0 || w * h <= maxPixels) return {};
    return QStringLiteral("%1 x %2 pixels, more than %3 megapixels")
        .arg(w)
        .arg(h)
        .arg(maxPixels / (1024 * 1024));
}

/// True when a picture of w x h may be allocated; otherwise `reason` says why (a size of
/// 0 is no picture at all).
inline bool PictureSizeAllowed(qint64 w, qint64 h, qint64 maxPixels, QString* reason) {
    if (w <= 0 || h <= 0) {
        if (reason) *reason = QStringLiteral("the picture is %1 x %2 pixels").arg(w).arg(h);
        return false;
    }
    const QString over = PixelsOverLimit(w, h, maxPixels);
    if (!over.isEmpty()) {
        if (reason) *reason = QStringLiteral("the picture claims ") + over;
        return false;
    }
    return true;
}
