/*
 * Caches one icon taken from a file. setFileName reloads only when the name or path is new, while
 * setIconIndex opens the file again to take another icon.
 */
#include "icons/VadoDoIcons.h"

#include "icons/IconContainer.h"

#include <QFile>

void TVadoDoIcons::setFileName(const QString& fileName, const QByteArray& rawPath) {
    const QByteArray raw = rawPath.isEmpty() ? QFile::encodeName(fileName) : rawPath;
    if (fileName == m_fileName && raw == m_rawPath) return;
    m_fileName = fileName;
    m_rawPath = raw;
    const IconContainer icons = IconContainer::open(m_rawPath);
    m_numberOfIcons = icons.count();
    m_iconIndex = 0;
    m_icon = icons.image(0);
}

void TVadoDoIcons::setIconIndex(int index) {
    m_iconIndex = index;
    m_icon = IconContainer::open(m_rawPath).image(index);
}
