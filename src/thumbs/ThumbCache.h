#pragma once

#include "thumbs/ThumbDecoder.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// The thumbnails of the last few pages, so that paging back shows them at once. An entry
/// is given out only while its file keeps its size and time and its image is sharp enough
/// for the slot; the least recently used entries go first.
class ThumbCache {
public:
    explicit ThumbCache(int capacity = 4 * 9) : m_capacity(capacity) {}

    /// The kept thumbnail of `path` for a slot panel of `panel`, if still good.
    std::optional<ThumbPicture> find(const QString& path, QSize panel);
    /// Keeps a decoded thumbnail (failures are not kept: they are read again).
    void put(const QString& path, const ThumbPicture& picture);
    void clear();
    int size() const { return int(m_entries.size()); }

private:
    struct Entry {
        ThumbPicture picture;
        qint64 bytes;
        QDateTime modified;
    };
    int m_capacity;
    QHash<QString, Entry> m_entries;
    QList<QString> m_order; ///< least recently used first
};
