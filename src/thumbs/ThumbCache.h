#pragma once

#include "thumbs/ThumbDecoder.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <optional>

/// The thumbnails of the last few pages, so that paging back shows them at once. An entry
/// is given out only while its file keeps its size and time and its image is sharp enough
/// for the slot; the least recently used entries go first.
class ThumbCache {
public:
    explicit ThumbCache(int capacity = 4 * 9) : m_capacity(capacity) {}

    /// The kept thumbnail of the file at `rawPath` for a slot panel of `panel`, if still good.
    std::optional<ThumbPicture> find(const QByteArray& rawPath, QSize panel);
    /// Keeps a decoded thumbnail (failures are not kept: they are read again).
    void put(const QByteArray& rawPath, const ThumbPicture& picture);
    void clear();
    int size() const { return int(m_entries.size()); }

private:
    struct Entry {
        ThumbPicture picture;
        qint64 bytes;
        qint64 modifiedNs;
    };
    int m_capacity;
    QHash<QByteArray, Entry> m_entries;
    QList<QByteArray> m_order; ///< least recently used first
};
