#pragma once

#include <QByteArray>

#include <zlib.h>

#include <array>

/// The general purpose bits 1 and 2 of a deflated entry: the compression level it was made
/// with (maximum, normal, fast, super fast).
constexpr quint16 DeflateLevelFlags(int level) {
    return level >= 8 ? 0x0002 : level == 2 ? 0x0004 : level == 1 ? 0x0006 : 0;
}

/// Raw deflate of whole small files, one stream per window size reused from file to file.
/// Setting up a stream with the largest window clears more memory than a file of a few
/// hundred bytes takes to compress; a window just large enough for the file compresses it
/// as well, since no match can reach further back than its start.
class SmallDeflater {
public:
    explicit SmallDeflater(int level) : m_level(level) {}
    ~SmallDeflater();
    SmallDeflater(const SmallDeflater&) = delete;
    SmallDeflater& operator=(const SmallDeflater&) = delete;

    int Level() const { return m_level; }
    /// The raw deflate stream of `data` at the level given; false when zlib fails.
    bool Deflate(const QByteArray& data, QByteArray& out);

private:
    static constexpr int kSmallestWindow = 9;
    static constexpr int kLargestWindow = 15;

    int m_level;
    std::array<z_stream, kLargestWindow - kSmallestWindow + 1> m_streams{};
    std::array<bool, kLargestWindow - kSmallestWindow + 1> m_ready{};
};
