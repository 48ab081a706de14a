// Input: the bytes of a file opened as an archive. Listing it (central directory, or the
// local-header walk) must stay inside the bytes, and every name must decode and map to an
// output path that stays below the target.
#include "zip/ZipListing.h"
#include "zip/ZipNames.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

const QByteArray& scratchPath() {
    static const QByteArray path = [] {
        char name[] = "/tmp/fuzz_ziparchive-XXXXXX.zip";
        const int fd = ::mkstemps(name, 4);
        if (fd < 0) std::abort();
        ::close(fd);
        return QByteArray(name);
    }();
    return path;
}

void check(const ZipListing& listing, size_t size) {
    for (const ZipDirEntry& entry : listing.entries) {
        if (qsizetype(entry.RawName.size()) > qsizetype(size)) std::abort();
        if (qsizetype(entry.UnicodeName.size()) > qsizetype(size)) std::abort();
        for (const ZipNameEncoding encoding : {ZipNameEncoding::Automatic, ZipNameEncoding::Gbk}) {
            const QString name = DecodeEntryName(entry, encoding);
            for (const bool keepDirs : {true, false}) {
                const ZipOutputPath out = SafeOutputPath(name, keepDirs);
                for (const QString& part : out.components)
                    if (part.isEmpty() || part == QLatin1String("..") || part.contains('/')) std::abort();
            }
        }
        (void)DosDateTime(entry.DateTime);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    check(ReadZipListingBytes(bytes), size);
    check(WalkLocalHeaders(bytes), size);

    const QByteArray& path = scratchPath();
    FILE* out = std::fopen(path.constData(), "wb");
    if (!out) std::abort();
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);
    const ZipListing fromFile = ReadZipListing(path);
    if (fromFile.entries.size() != ReadZipListingBytes(bytes).entries.size()) std::abort();
    check(fromFile, size);
    return 0;
}
