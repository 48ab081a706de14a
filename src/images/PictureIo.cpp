#include "images/PictureIo.h"

#include "base/FileIo.h"
#include "base/KorError.h"

namespace pictureio {

QByteArray ReadWhole(const QByteArray& rawPath, QString* reason) {
    try {
        return fileio::ReadWhole(rawPath, kMaxPictureFileBytes);
    } catch (const KorError& error) {
        if (reason) *reason = error.text();
        return {};
    }
}

bool Replace(const QByteArray& rawPath, const QByteArray& bytes) {
    if (bytes.isEmpty()) return false;
    try {
        fileio::Replace(rawPath, bytes);
        return true;
    } catch (const KorError&) {
        return false;
    }
}

} // namespace pictureio
