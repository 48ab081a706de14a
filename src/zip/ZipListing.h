#pragma once

#include "zip/ZipDirEntry.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

/// What reading an archive's list of entries gave.
struct ZipListing {
    enum class Outcome {
        Listed,    ///< entries read (maybe none, for a fresh empty archive)
        Missing,   ///< no such file: a new archive lists as empty, without a message
        NoEntries, ///< nothing that looks like an entry: "No valid zip entries found"
        Failed,    ///< `error` says why; `entries` holds what was read before
    };
    Outcome outcome = Outcome::Listed;
    QString error;
    QList<ZipDirEntry> entries;
    bool fromCentralDirectory = false;
};

/// Lists an archive by its central directory (ZIP64 and data before the archive, such as
/// a self-extractor's program, included). Only where no central directory can be found
/// are the local headers walked from the first one within the first 60,000 bytes. Names
/// are left undecoded (FileName empty); every read is bounds-checked.
ZipListing ReadZipListing(const QByteArray& rawPath);

/// The same for an archive held in memory.
ZipListing ReadZipListingBytes(const QByteArray& bytes);

/// The local-header walk alone, as used where no central directory is found.
ZipListing WalkLocalHeaders(const QByteArray& bytes);

/// The DOS date and time of an entry as a date-time; invalid (null) when the date or the
/// time is not a real one.
QDateTime DosDateTime(quint32 dosDateTime);
