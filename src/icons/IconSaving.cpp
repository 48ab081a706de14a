#include "icons/IconSaving.h"

#include "core/FileIo.h"
#include "core/KorError.h"
#include "icons/IcoWriter.h"
#include "images/PictureFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

void requireIcon(const QImage& icon, const QString& path) {
    if (icon.isNull())
        throw KorError(
            QStringLiteral("Cannot create file \"%1\". The icon cannot be read.").arg(path));
}

} // namespace

void SaveIconFile(const QImage& icon, const QString& path) {
    requireIcon(icon, path);
    fileio::Replace(QFile::encodeName(path), IcoFileBytes(icon));
}

void SaveIconPicture(const QImage& icon, const QString& path) {
    requireIcon(icon, path);
    if (!WritePictureByExtension(IconOnWhite(icon), QFile::encodeName(path)))
        throw KorError(QStringLiteral("Cannot create file \"%1\".").arg(path));
}

QString WithDefaultSuffix(const QString& path, const QString& selectedFilter,
                          const QString& defaultSuffix) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)\\)"));
    const QRegularExpressionMatch match = pattern.match(selectedFilter);
    return path + '.' + (match.hasMatch() ? match.captured(1) : defaultSuffix);
}
