/*
 * Writes the icon page's chosen icon to disk, either as an icon file or as a picture, and
 * completes the names that save dialogs return. Both writers check the icon first through
 * requireIcon, so a null icon throws before any file is touched.
 */
#include "icons/IconSaving.h"

#include "base/FileIo.h"
#include "base/KorError.h"
#include "icons/IcoWriter.h"
#include "images/PictureFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

void requireIcon(const QImage& icon, const QByteArray& rawPath) {
    if (icon.isNull())
        throw KorError(QStringLiteral("Cannot create file \"%1\". The icon cannot be read.")
                           .arg(QFile::decodeName(rawPath)));
}

} // namespace

void SaveIconFile(const QImage& icon, const QByteArray& rawPath) {
    requireIcon(icon, rawPath);
    fileio::Replace(rawPath, IcoFileBytes(icon));
}

void SaveIconPicture(const QImage& icon, const QByteArray& rawPath) {
    requireIcon(icon, rawPath);
    QString error;
    if (!WritePictureByExtension(IconOnWhite(icon), rawPath, &error)) throw KorError(error);
}

QString WithDefaultSuffix(const QString& path, const QString& selectedFilter,
                          const QString& defaultSuffix) {
    // A cancelled dialog gives an empty path, which comes back empty. A name that already has an
    // extension is kept, so "pic.ico" stays as it is.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    // The \w+ needs letters or digits after "*.", so a filter such as "(*.*)" does not match and
    // defaultSuffix is used.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)\\)"));
    const QRegularExpressionMatch match = pattern.match(selectedFilter);
    return path + '.' + (match.hasMatch() ? match.captured(1) : defaultSuffix);
}
