/*
 * Deflates each buffer with the smallest window from 2^9 to 2^15 bytes that covers it. Each window
 * size has its own zlib stream, set up on first use and reset for each later buffer; the
 * destructor ends only the streams that were set up.
 */
#include "zip/SmallDeflate.h"

#include <QtGlobal>

SmallDeflater::~SmallDeflater() {
    for (size_t i = 0; i < m_streams.size(); ++i)
        if (m_ready[i]) deflateEnd(&m_streams[i]);
}

bool SmallDeflater::Deflate(const QByteArray& data, QByteArray& out) {
    int windowBits = kSmallestWindow;
    // Example: 300 bytes stops at 9 (512 ≥ 300), slot 0; 1000 bytes gives 10; anything over 16384
    // bytes stays at 15.
    while (windowBits < kLargestWindow && (qsizetype(1) << windowBits) < data.size())
        ++windowBits;
    const size_t slot = size_t(windowBits - kSmallestWindow);
    z_stream& stream = m_streams[slot];
    if (!m_ready[slot]) {
        // The hash table grows with the window, up to zlib's default at the largest one.
        const int memLevel = qBound(1, windowBits - 7, 8);
        // A negative window size makes zlib write raw deflate, without its header or trailer.
        if (deflateInit2(&stream, m_level, Z_DEFLATED, -windowBits, memLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            return false;
        m_ready[slot] = true;
    } else if (deflateReset(&stream) != Z_OK) {
        return false;
    }
    // deflateBound leaves room for the whole result, so the single Z_FINISH call must end the
    // stream; anything else is reported as failure.
    out.resize(qsizetype(deflateBound(&stream, uLong(data.size()))));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) return false;
    out.resize(qsizetype(stream.total_out));
    return true;
}
