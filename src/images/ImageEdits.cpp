/*
 * Helpers for the modifier's working image. FillArea and PasteInto convert the image to RGB888
 * before writing and clip areas to it, so a rectangle partly outside touches only the pixels
 * inside. PasteAt builds a new RGB888 image instead.
 */
#include "images/ImageEdits.h"

#include "images/ImageOps.h"

#include <QPainter>

#include <algorithm>

QRect SelectionBetween(QPoint anchor, QPoint mouse, QSize bounds) {
    if (bounds.isEmpty()) return {};
    const auto clampX = [&](int x) { return std::clamp(x, 0, bounds.width() - 1); };
    const auto clampY = [&](int y) { return std::clamp(y, 0, bounds.height() - 1); };
    const int x1 = clampX(anchor.x()), x2 = clampX(mouse.x());
    const int y1 = clampY(anchor.y()), y2 = clampY(mouse.y());
    // With bounds 10x10, an anchor of (5,5) and a mouse at (-3,20) clamp to (5,5) and (0,9). That
    // gives the rectangle from (0,5) to (5,9), 6 pixels wide and 5 high.
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                 QPoint(std::max(x1, x2), std::max(y1, y2)));
}

void FillArea(QImage& image, QRect area) {
    if (image.isNull()) return;
    if (image.format() != QImage::Format_RGB888) image.convertTo(QImage::Format_RGB888);
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // The RGB888 format makes each pixel three bytes, which this pointer arithmetic relies on.
        // An empty intersection runs no rows.
        uchar* p = image.scanLine(y) + 3 * inside.left();
        for (int x = 0; x < inside.width(); ++x, p += 3)
            p[0] = p[1] = p[2] = qRed(kModifierBackground);
    }
}

QImage PasteAt(const QImage& image, const QImage& clip, QPoint at) {
    const QPoint corner(std::max(at.x(), 0), std::max(at.y(), 0));
    const QSize size(std::max(image.width(), corner.x() + clip.width()),
                     std::max(image.height(), corner.y() + clip.height()));
    QImage result(size, QImage::Format_RGB888);
    // If the result cannot be allocated, the image comes back as it was.
    if (result.isNull()) return image;
    result.fill(QColor(kModifierBackground));
    QPainter painter(&result);
    painter.drawImage(0, 0, image);
    painter.drawImage(corner, clip);
    return result;
}

void PasteInto(QImage& image, const QImage& clip, QRect area) {
    const QRect inside = area.intersected(image.rect());
    if (inside.isEmpty() || clip.isNull()) return;
    if (image.format() != QImage::Format_RGB888) image.convertTo(QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(inside, clip);
}

QImage WorkingCopy(const QImage& picture) {
    if (picture.isNull()) return {};
    if (!picture.hasAlphaChannel()) return picture.convertToFormat(QImage::Format_RGB888);
    QImage copy(picture.size(), QImage::Format_RGB888);
    copy.fill(Qt::white);
    QPainter painter(&copy);
    painter.drawImage(0, 0, picture);
    return copy;
}
