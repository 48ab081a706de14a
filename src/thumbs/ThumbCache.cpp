#include "thumbs/ThumbCache.h"

#include <QFileInfo>

std::optional<ThumbPicture> ThumbCache::find(const QString& path, QSize panel) {
    const auto it = m_entries.constFind(path);
    if (it == m_entries.constEnd()) return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists() || info.size() != it->bytes || info.lastModified() != it->modified ||
        !it->picture.covers(panel))
        return std::nullopt;
    m_order.removeOne(path);
    m_order.append(path);
    return it->picture;
}

void ThumbCache::put(const QString& path, const ThumbPicture& picture) {
    if (picture.failed()) return;
    const QFileInfo info(path);
    if (!m_entries.contains(path) && m_entries.size() >= m_capacity && !m_order.isEmpty())
        m_entries.remove(m_order.takeFirst());
    m_order.removeOne(path);
    m_order.append(path);
    m_entries.insert(path, {picture, info.size(), info.lastModified()});
}

void ThumbCache::clear() {
    m_entries.clear();
    m_order.clear();
}
