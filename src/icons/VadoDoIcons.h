#pragma once

#include <QImage>
#include <QString>

/// Holds the one icon being saved or copied: the icon at IconIndex of FileName.
class TVadoDoIcons {
public:
    QString FileName() const { return m_fileName; }
    /// A new name counts the file's icons, sets IconIndex to 0 and takes icon 0. `rawPath`
    /// is the bytes of the name on disk; empty means the name's own encoding.
    void setFileName(const QString& fileName, const QByteArray& rawPath = {});
    int NumberOfIcons() const { return m_numberOfIcons; }
    void setNumberOfIcons(int count) { m_numberOfIcons = count; }
    int IconIndex() const { return m_iconIndex; }
    /// Takes the icon at that index again (a null icon when the file has none there).
    void setIconIndex(int index);
    const QImage& icon() const { return m_icon; }

private:
    QString m_fileName;
    QByteArray m_rawPath;
    int m_numberOfIcons = -1;
    int m_iconIndex = 0;
    QImage m_icon;
};
