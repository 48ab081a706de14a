#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

/// Writing the icon taken from the icon page to the bytes of a path. Both throw KorError
/// naming the file when the icon is missing or the file cannot be written; the target is
/// then left as it was.

/// Writes the icon as an icon file holding that one icon (whatever the name's extension:
/// a .cur name gets the same icon form).
void SaveIconFile(const QImage& icon, const QByteArray& rawPath);

/// Draws the icon on white at its own size and writes it as a picture chosen by the
/// name's extension: .jpg or .jpeg JPEG at quality 50, .pcx PCX, .gif GIF, else BMP.
void SaveIconPicture(const QImage& icon, const QByteArray& rawPath);

/// The name a save dialog answered, with the default extension added when it has none:
/// the extension of the filter chosen ("Cursor files  (*.cur)" gives "cur"), else
/// `defaultSuffix`.
QString WithDefaultSuffix(const QString& path, const QString& selectedFilter,
                          const QString& defaultSuffix);
