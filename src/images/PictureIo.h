#pragma once

#include <QByteArray>
#include <QString>

/// The picture codecs' only contact with files: whole-file reads of regular files and
/// writes that replace the target through a temporary file renamed into place. Paths are
/// the bytes of the name, so names that are not UTF-8 work.
namespace pictureio {

/// Pictures larger than this are not read into memory.
constexpr qint64 kMaxPictureFileBytes = qint64(1) << 30;

/// The file's bytes; on failure empty with a message naming the file and the reason in
/// `reason` (not a regular file, unreadable, larger than the limit).
QByteArray ReadWhole(const QByteArray& rawPath, QString* reason);

/// Writes `bytes` as the file at `rawPath` atomically; false on any failure, the file then
/// untouched, with a message naming the file and the reason in `error`. No bytes means
/// the picture could not be encoded.
bool Replace(const QByteArray& rawPath, const QByteArray& bytes, QString* error = nullptr);

} // namespace pictureio
