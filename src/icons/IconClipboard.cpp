/*
 * Reads the first icon from clipboard data in the program's icon format, decoding it as an .ICO
 * file.
 */
#include "icons/IconClipboard.h"

#include "icons/IconContainer.h"

#include <QMimeData>

QImage IconFromMimeData(const QMimeData& data) {
    const QString type = QString::fromLatin1(IconMimeType);
    if (!data.hasFormat(type)) return {};
    return IconContainer::fromBytes(data.data(type)).image(0);
}
