#include "base/ExtensionKey.h"

QString ExtensionKey(const QString& fileName) {
    // The extension never reaches past the last path separator.
    const qsizetype dot = fileName.lastIndexOf('.');
    if (dot < 0 || dot < fileName.lastIndexOf('/')) return {};
    QString key = fileName.mid(dot, 4);
    for (QChar& c : key)
        if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 'a' + 'A');
    return key;
}
