/*
 * Wraps fileio's throwing read and replace in the pictures' error-string style, so codec callers
 * test a result and never catch KorError.
 */
#include "images/PictureIo.h"

#include "base/FileIo.h"
#include "base/KorError.h"

#include <QFile>

namespace pictureio {

QByteArray ReadWhole(const QByteArray& rawPath, QString* reason) {
    try {
        return fileio::ReadWhole(rawPath, kMaxPictureFileBytes);
    } catch (const KorError& error) {
        if (reason) *reason = error.text();
        return {};
    }
}

bool Replace(const QByteArray& rawPath, const QByteArray& bytes, QString* error) {
    // An empty encoding is reported here and never reaches the file, which then stays as it was.
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cannot create file \"%1\". The picture cannot be encoded.")
                         .arg(QFile::decodeName(rawPath));
        return false;
    }
    try {
        fileio::Replace(rawPath, bytes);
        return true;
    } catch (const KorError& failure) {
        if (error) *error = failure.text();
        return false;
    }
}

} // namespace pictureio
