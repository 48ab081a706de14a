#pragma once

#include <QString>
#include <QtGlobal>

/// File work of the hex document on descriptors: reads, writes and moves of byte ranges
/// inside its working copy.
namespace hexio {

/// Opens a private read/write file (created when missing, emptied when `truncate`).
int openWorking(const QString& path, bool truncate);

bool readAt(int fd, char* data, qint64 count, qint64 offset);
bool writeAt(int fd, const char* data, qint64 count, qint64 offset);
/// Moves `count` bytes at `from` to `to` within one file, in bounded chunks, correct for
/// overlapping ranges in either direction.
bool moveRange(int fd, qint64 from, qint64 to, qint64 count);

} // namespace hexio
