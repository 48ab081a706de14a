/*
 * Keeps decoded thumbnails by their path bytes, while m_order lists paths least recently used
 * first; find and put both move a path to its end. A hit also needs the file's current size and
 * time to match those stamped at put.
 */
#include "thumbs/ThumbCache.h"

#include "base/FileIo.h"

std::optional<ThumbPicture> ThumbCache::find(const QByteArray& rawPath, QSize panel) {
    const auto it = m_entries.constFind(rawPath);
    if (it == m_entries.constEnd()) return std::nullopt;
    const fileio::EntryStamp stamp = fileio::Stamp(rawPath);
    if (!stamp.exists() || stamp.size != it->bytes || stamp.modifiedNs != it->modifiedNs ||
        !it->picture.covers(panel))
        return std::nullopt;
    m_order.removeOne(rawPath);
    m_order.append(rawPath);
    return it->picture;
}

void ThumbCache::put(const QByteArray& rawPath, const ThumbPicture& picture) {
    if (picture.failed()) return;
    const fileio::EntryStamp stamp = fileio::Stamp(rawPath);
    // Only a new path going into a full cache evicts the front of m_order; replacing a kept path
    // keeps the count.
    if (!m_entries.contains(rawPath) && m_entries.size() >= m_capacity && !m_order.isEmpty())
        m_entries.remove(m_order.takeFirst());
    m_order.removeOne(rawPath);
    m_order.append(rawPath);
    m_entries.insert(rawPath, {picture, stamp.size, stamp.modifiedNs});
}

void ThumbCache::clear() {
    m_entries.clear();
    m_order.clear();
}
