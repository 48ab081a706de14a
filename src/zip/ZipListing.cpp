/*
 * Lists an archive's entries from its bytes, read through a Source that is either an open file
 * read with pread or a byte array in memory. list first looks for the end-of-central-directory
 * record, following the ZIP64 locator when a field is saturated, and reads each central directory
 * record with its ZIP64 and Info-ZIP Unicode path extra fields. Only when no usable directory is
 * found does walk step from local header to local header, starting at the first local signature
 * within the opening 60000 bytes. Results come back as a ZipListing with an outcome and an error
 * text; ReadZipListing also turns a missing path and read errors into outcomes.
 */
#include "zip/ZipListing.h"

#include "base/FileIo.h"

#include <QDateTime>

#include <zlib.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 kLocalSig = 0x04034b50;
constexpr quint32 kCentralSig = 0x02014b50;
constexpr quint32 kEndSig = 0x06054b50;
constexpr quint32 kZip64EndSig = 0x06064b50;
constexpr quint32 kZip64LocatorSig = 0x07064b50;
// The first local header must start within this many bytes of the file's start; data placed before
// the archive may take up to that.
constexpr qint64 kFirstHeaderSearch = 60000;
// The end record is 22 bytes plus a comment of up to 0xffff bytes, so it always starts within this
// many bytes of the end.
constexpr qint64 kEndSearch = 22 + 0xffff;
// A directory claiming more than 1 GiB fails instead of being read into memory.
constexpr qint64 kMaxDirectory = qint64(1) << 30;

const QString kReadError = QStringLiteral("Error reading Zip File");

/// Random access to the archive's bytes; a read outside it gives less than asked.
class Source {
public:
    virtual ~Source() = default;
    virtual qint64 size() const = 0;
    virtual QByteArray read(qint64 pos, qint64 length) const = 0;
};

class MemorySource : public Source {
public:
    explicit MemorySource(const QByteArray& bytes) : m_bytes(bytes) {}
    qint64 size() const override { return m_bytes.size(); }
    QByteArray read(qint64 pos, qint64 length) const override {
        // A read that starts outside the bytes or asks for nothing gives an empty result; one that
        // runs past the end gives the bytes up to the end.
        if (pos < 0 || pos >= m_bytes.size() || length <= 0) return {};
        return m_bytes.mid(pos, qMin(length, m_bytes.size() - pos));
    }

private:
    // Only a reference: the bytes must stay alive while the source is used, as they do for the
    // calls below.
    const QByteArray& m_bytes;
};

class FdSource : public Source {
public:
    FdSource(int fd, qint64 size) : m_fd(fd), m_size(size) {}
    qint64 size() const override { return m_size; }
    QByteArray read(qint64 pos, qint64 length) const override {
        if (pos < 0 || pos >= m_size || length <= 0) return {};
        QByteArray out(qMin(length, m_size - pos), Qt::Uninitialized);
        qint64 done = 0;
        // pread may return fewer bytes than asked, so it loops; an interrupted call is retried,
        // and an error or the file's end leaves a short result that callers check by size.
        while (done < out.size()) {
            const ssize_t got =
                ::pread(m_fd, out.data() + done, size_t(out.size() - done), pos + done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += got;
        }
        out.truncate(done);
        return out;
    }

private:
    int m_fd;
    qint64 m_size;
};

quint16 u16(const char* p) {
    // Little-endian, as all ZIP fields are: bytes 0x50 0x4b give 0x4b50.
    return quint16(uchar(p[0]) | uchar(p[1]) << 8);
}
quint32 u32(const char* p) {
    return quint32(u16(p)) | quint32(u16(p + 2)) << 16;
}
quint64 u64(const char* p) {
    return quint64(u32(p)) | quint64(u32(p + 4)) << 32;
}

// The 26 bytes a local header holds after its signature, also found at offset 6 of a
// central directory record.
void readCommonFields(const char* p, ZipDirEntry& entry) {
    entry.Version = u16(p);
    entry.Flags = u16(p + 2);
    entry.Method = u16(p + 4);
    entry.DateTime = u32(p + 6);
    entry.CRC32 = u32(p + 10);
    entry.CompressedSize = u32(p + 14);
    entry.UncompressedSize = u32(p + 18);
    entry.NameLength = u16(p + 22);
    entry.ExtraLength = u16(p + 24);
    entry.CompressedSize64 = entry.CompressedSize;
    entry.UncompressedSize64 = entry.UncompressedSize;
}

void applyExtraFields(const char* p, qint64 length, ZipDirEntry& entry) {
    qint64 at = 0;
    // Each extra field is a 2-byte id, a 2-byte size and its data; a field that would run past the
    // block ends the scan.
    while (at + 4 <= length) {
        const quint16 id = u16(p + at);
        const quint16 size = u16(p + at + 2);
        const char* data = p + at + 4;
        if (at + 4 + size > length) break;
        // The ZIP64 field holds only the sizes that are 0xFFFFFFFF in the record, uncompressed
        // first: when only the compressed size is saturated, it sits at offset 0.
        if (id == 0x0001) {
            qint64 field = 0;
            if (entry.UncompressedSize == 0xffffffff && field + 8 <= size) {
                entry.UncompressedSize64 = u64(data + field);
                field += 8;
            }
            if (entry.CompressedSize == 0xffffffff && field + 8 <= size)
                entry.CompressedSize64 = u64(data + field);
        } else if (id == 0x7075 && size >= 5 && uchar(data[0]) == 1) {
            const quint32 crc = u32(data + 1);
            const uLong actual =
                crc32(0L, reinterpret_cast<const Bytef*>(entry.RawName.constData()),
                      uInt(entry.RawName.size()));
            // A path field made for another name (the name was changed later) is stale.
            if (crc == quint32(actual)) entry.UnicodeName = QByteArray(data + 5, size - 5);
        }
        at += 4 + size;
    }
}

struct EndRecord {
    qint64 position = -1; ///< of the (ZIP64) end record the directory ends before
    quint64 entries = 0;
    quint64 directorySize = 0;
    quint64 directoryOffset = 0;
};

bool findEndRecord(const Source& source, EndRecord& end) {
    const qint64 size = source.size();
    if (size < 22) return false;
    const qint64 tailStart = qMax<qint64>(0, size - kEndSearch);
    const QByteArray tail = source.read(tailStart, size - tailStart);
    // From the last possible start backward, so the signature nearest the end whose comment fits
    // is taken.
    for (qint64 i = tail.size() - 22; i >= 0; --i) {
        const char* p = tail.constData() + i;
        if (u32(p) != kEndSig) continue;
        if (i + 22 + u16(p + 20) > tail.size()) continue; // its comment would run past the end
        end.position = tailStart + i;
        // Offsets 10, 12 and 16 hold the total entry count, the directory's size and its stored
        // offset.
        end.entries = u16(p + 10);
        end.directorySize = u32(p + 12);
        end.directoryOffset = u32(p + 16);
        // Any saturated field means the real values live in the ZIP64 end record.
        if (end.entries == 0xffff || end.directorySize == 0xffffffff ||
            end.directoryOffset == 0xffffffff) {
            const QByteArray locator = source.read(end.position - 20, 20);
            // Without a locator just before the end record, the 32-bit values stand.
            if (end.position < 20 || locator.size() < 20 ||
                u32(locator.constData()) != kZip64LocatorSig)
                return true;
            // Offset 8 of the locator is the stored position of the ZIP64 end record.
            const quint64 stored = u64(locator.constData() + 8);
            // With data before the archive the stored offset is short by its length.
            for (const qint64 at : {qint64(end.position - 20 - 56), qint64(stored)}) {
                // The ZIP64 end record is 56 bytes read here and normally ends right at the
                // locator, so that place is tried first; offsets 32, 40 and 48 hold the count,
                // size and offset. If neither place has one, the 32-bit values stand.
                const QByteArray record = source.read(at, 56);
                if (at < 0 || record.size() < 56 || u32(record.constData()) != kZip64EndSig)
                    continue;
                // The directory now ends before the ZIP64 end record rather than the 32-bit one.
                end.position = at;
                end.entries = u64(record.constData() + 32);
                end.directorySize = u64(record.constData() + 40);
                end.directoryOffset = u64(record.constData() + 48);
                break;
            }
        }
        return true;
    }
    return false;
}

// Reads the central directory; false when there is none to read (the caller walks the
// local headers instead).
bool readCentralDirectory(const Source& source, ZipListing& listing) {
    EndRecord end;
    if (!findEndRecord(source, end)) return false;
    listing.fromCentralDirectory = true;
    // An archive with no entries: listed as empty, with no walk.
    if (end.directorySize == 0 && end.entries == 0) {
        listing.outcome = ZipListing::Outcome::NoEntries;
        return true;
    }
    // The directory must fit in the bytes before its end record, and under the size cap.
    if (end.directorySize > quint64(end.position) || end.directorySize > quint64(kMaxDirectory)) {
        listing.outcome = ZipListing::Outcome::Failed;
        listing.error = kReadError;
        return true;
    }
    // Assumes the directory ends where the end record starts, which still holds when data was
    // placed before the archive and the stored offset is short.
    qint64 start = end.position - qint64(end.directorySize);
    // Where the stored offset points at a directory, it wins (junk after the directory).
    if (end.directoryOffset + end.directorySize <= quint64(end.position)) {
        const QByteArray sig = source.read(qint64(end.directoryOffset), 4);
        if (sig.size() == 4 && u32(sig.constData()) == kCentralSig)
            start = qint64(end.directoryOffset);
    }
    const QByteArray directory = source.read(start, qint64(end.directorySize));
    // No central signature at the start: the caller walks the local headers, and the listing no
    // longer claims to come from the directory.
    if (directory.size() < 46 || u32(directory.constData()) != kCentralSig) {
        listing.fromCentralDirectory = false;
        return false;
    }
    const char* base = directory.constData();
    qint64 at = 0;
    // A count of 0xffff (ZIP64 values not found) is taken as unknown: records are read until they
    // stop.
    while (quint64(listing.entries.size()) < end.entries || end.entries == 0xffff) {
        if (at + 46 > directory.size() || u32(base + at) != kCentralSig) break;
        const char* p = base + at;
        const qint64 nameLength = u16(p + 28);
        const qint64 extraLength = u16(p + 30);
        const qint64 commentLength = u16(p + 32);
        // 46 fixed bytes, then name, extra and comment, whose lengths sit at offsets 28, 30 and
        // 32.
        const qint64 recordLength = 46 + nameLength + extraLength + commentLength;
        if (at + recordLength > directory.size()) break;
        ZipDirEntry entry;
        readCommonFields(p + 6, entry);
        // Offset 5 is the upper byte of "version made by"; offset 38 the external attributes.
        entry.MadeBySystem = quint8(uchar(p[5]));
        entry.ExternalAttributes = u32(p + 38);
        entry.RawName = QByteArray(p + 46, nameLength);
        // The entry's position in the directory, counting records read so far.
        entry.Index = listing.entries.size();
        applyExtraFields(p + 46 + nameLength, extraLength, entry);
        listing.entries.append(std::move(entry));
        at += recordLength;
    }
    // Fewer records than the end record promised: Failed, but the entries read are kept and no
    // walk follows.
    if (quint64(listing.entries.size()) < end.entries && end.entries != 0xffff) {
        listing.outcome = ZipListing::Outcome::Failed;
        listing.error = kReadError;
    }
    return true;
}

ZipListing walk(const Source& source) {
    ZipListing listing;
    const qint64 size = source.size();
    // Three bytes more, so a signature starting at the last searched offset can be read whole.
    const QByteArray head = source.read(0, kFirstHeaderSearch + 3);
    qint64 pos = -1;
    for (qint64 i = 0; i + 4 <= head.size() && i < kFirstHeaderSearch; ++i)
        if (u32(head.constData() + i) == kLocalSig) {
            pos = i;
            break;
        }
    if (pos < 0) {
        listing.outcome = ZipListing::Outcome::NoEntries;
        return listing;
    }
    const auto fail = [&](const QString& error) {
        listing.outcome = ZipListing::Outcome::Failed;
        listing.error = error;
        return listing;
    };
    quint32 sig = kLocalSig;
    pos += 4;
    for (;;) {
        if (sig == kLocalSig) {
            const QByteArray fields = source.read(pos, 26);
            if (fields.size() < 26) return fail(QStringLiteral("Error 2 reading Zip file"));
            ZipDirEntry entry;
            readCommonFields(fields.constData(), entry);
            pos += 26;
            entry.RawName = source.read(pos, entry.NameLength);
            if (entry.RawName.size() < entry.NameLength)
                return fail(QStringLiteral("Error 2 reading Zip file"));
            pos += entry.NameLength;
            listing.entries.append(entry);
            // Leaves room for the extra field, the data as stored and a 22-byte end record after
            // it; with less, the walk fails.
            if (size < pos + qint64(entry.ExtraLength) + qint64(entry.CompressedSize) + 22)
                return fail(QStringLiteral("Error 3 reading Zip file"));
            // Skips by the stored compressed size; the next 4 bytes are read as a signature.
            pos += qint64(entry.ExtraLength) + qint64(entry.CompressedSize);
        } else if (sig == kCentralSig || sig == kEndSig) {
            return listing;
        }
        const QByteArray next = source.read(pos, 4);
        if (next.size() < 4) return fail(kReadError);
        sig = u32(next.constData());
        pos += 4;
    }
}

ZipListing list(const Source& source) {
    ZipListing listing;
    if (readCentralDirectory(source, listing)) return listing;
    return walk(source);
}

} // namespace

ZipListing ReadZipListing(const QByteArray& rawPath) {
    struct stat info {};
    // Only a path that does not exist counts as Missing; other stat errors fall through to the
    // open and end as Failed.
    if (::stat(rawPath.constData(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        ZipListing missing;
        missing.outcome = ZipListing::Outcome::Missing;
        return missing;
    }
    try {
        const fileio::UniqueFd fd = fileio::OpenForReading(rawPath);
        struct stat opened {};
        // The size comes from the descriptor just opened, so it belongs to the file actually read.
        if (::fstat(fd.get(), &opened) != 0) throw KorError(kReadError);
        return list(FdSource(fd.get(), opened.st_size));
    } catch (const KorError&) {
        ZipListing failed;
        failed.outcome = ZipListing::Outcome::Failed;
        failed.error = kReadError;
        return failed;
    }
}

ZipListing ReadZipListingBytes(const QByteArray& bytes) {
    return list(MemorySource(bytes));
}

ZipListing WalkLocalHeaders(const QByteArray& bytes) {
    // Walks the local headers even when a central directory exists.
    return walk(MemorySource(bytes));
}

QDateTime DosDateTime(quint32 dosDateTime) {
    const quint16 date = quint16(dosDateTime >> 16);
    const quint16 time = quint16(dosDateTime & 0xffff);
    // Date bits 9-15 are years since 1980, 5-8 the month, 0-4 the day; time bits 11-15 the hour,
    // 5-10 the minute, 0-4 seconds in 2-second steps.
    const QDate day(1980 + (date >> 9), (date >> 5) & 15, date & 31);
    const QTime clock((time >> 11) & 31, (time >> 5) & 63, (time & 31) * 2);
    // Example: 0 gives month 0 and day 0, an invalid day, so the result is an empty QDateTime; a
    // seconds field of 30 or 31 (60 or 62 seconds) is invalid too.
    if (!day.isValid() || !clock.isValid()) return {};
    return QDateTime(day, clock);
}
