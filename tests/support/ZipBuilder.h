#pragma once

#include <QByteArray>
#include <QList>

#include <zlib.h>

/// Zip archives written byte by byte (stored entries), so a test controls every field:
/// data descriptors, prefixes, ZIP64 records, names in any encoding, hostile paths.
namespace zipbuild {

struct Entry {
    QByteArray name;
    QByteArray data;
    quint16 flags = 0;
    quint32 dosDateTime = (quint32(0x5821) << 16) | 0x6000; ///< 2024-01-01 12:00:00
    QByteArray extra = {};
    bool descriptor = false; ///< sizes and CRC after the data, zero in the local header
    quint32 unixMode = 0100644;
    quint64 claimedSize = 0; ///< when set, both headers claim this many bytes uncompressed
    bool badCrc = false;     ///< both headers give a CRC the data does not have
};

inline void put16(QByteArray& out, quint32 value) {
    out.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
}
inline void put32(QByteArray& out, quint32 value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}
inline void put64(QByteArray& out, quint64 value) {
    put32(out, quint32(value));
    put32(out, quint32(value >> 32));
}

inline quint32 crcOf(const QByteArray& bytes) {
    return quint32(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

/// A ZIP64 extra field with the sizes both headers then leave at 0xFFFFFFFF.
inline QByteArray zip64SizesField(quint64 uncompressed, quint64 compressed) {
    QByteArray field;
    put16(field, 0x0001);
    put16(field, 16);
    put64(field, uncompressed);
    put64(field, compressed);
    return field;
}

/// An Info-ZIP Unicode path field for a stored name.
inline QByteArray unicodePathField(const QByteArray& storedName, const QByteArray& utf8) {
    QByteArray field;
    put16(field, 0x7075);
    put16(field, quint32(5 + utf8.size()));
    field.append(char(1));
    put32(field, crcOf(storedName));
    return field + utf8;
}

struct Options {
    QByteArray prefix = {}; ///< bytes before the archive (a self-extractor's program)
    bool zip64 = false;     ///< the end record points to ZIP64 records
    bool centralDirectory = true;
};

inline QByteArray build(const QList<Entry>& entries, const Options& options = {}) {
    QByteArray out = options.prefix;
    QByteArray directory;
    for (const Entry& given : entries) {
        Entry e = given;
        const bool huge = e.claimedSize > 0xfffffffeULL;
        if (huge) e.extra += zip64SizesField(e.claimedSize, quint64(e.data.size()));
        const quint32 size = huge ? 0xffffffff : quint32(e.data.size());
        const quint32 claimed =
            huge ? 0xffffffff : (e.claimedSize ? quint32(e.claimedSize) : quint32(e.data.size()));
        const quint32 offset = quint32(out.size() - options.prefix.size());
        const quint32 crc = crcOf(e.data) ^ (e.badCrc ? 1u : 0u);
        const quint16 flags = quint16(e.flags | (e.descriptor ? 0x0008 : 0));
        QByteArray local("PK\3\4", 4);
        put16(local, 20);
        put16(local, flags);
        put16(local, 0); // stored
        put32(local, e.dosDateTime);
        put32(local, e.descriptor ? 0 : crc);
        put32(local, e.descriptor ? 0 : size);
        put32(local, e.descriptor ? 0 : claimed);
        put16(local, quint32(e.name.size()));
        put16(local, quint32(e.extra.size()));
        out += local + e.name + e.extra + e.data;
        if (e.descriptor) {
            out += QByteArray("PK\7\x08", 4);
            put32(out, crc);
            put32(out, quint32(e.data.size()));
            put32(out, quint32(e.data.size()));
        }
        QByteArray central("PK\1\2", 4);
        put16(central, 0x0300 | 20); // made by Unix
        put16(central, 20);
        put16(central, flags);
        put16(central, 0);
        put32(central, e.dosDateTime);
        put32(central, crc);
        put32(central, size);
        put32(central, claimed);
        put16(central, quint32(e.name.size()));
        put16(central, quint32(e.extra.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, e.unixMode << 16);
        put32(central, offset);
        directory += central + e.name + e.extra;
    }
    if (!options.centralDirectory) return out;
    const quint32 directoryOffset = quint32(out.size() - options.prefix.size());
    out += directory;
    if (options.zip64) {
        const quint64 zip64At = quint64(out.size() - options.prefix.size());
        QByteArray record("PK\6\6", 4);
        put64(record, 44);
        put16(record, 45);
        put16(record, 45);
        put32(record, 0);
        put32(record, 0);
        put64(record, quint64(entries.size()));
        put64(record, quint64(entries.size()));
        put64(record, quint64(directory.size()));
        put64(record, directoryOffset);
        QByteArray locator("PK\6\7", 4);
        put32(locator, 0);
        put64(locator, zip64At);
        put32(locator, 1);
        out += record + locator;
    }
    QByteArray end("PK\5\6", 4);
    put16(end, 0);
    put16(end, 0);
    put16(end, options.zip64 ? 0xffff : quint32(entries.size()));
    put16(end, options.zip64 ? 0xffff : quint32(entries.size()));
    put32(end, options.zip64 ? 0xffffffff : quint32(directory.size()));
    put32(end, options.zip64 ? 0xffffffff : directoryOffset);
    put16(end, 0);
    return out + end;
}

} // namespace zipbuild
