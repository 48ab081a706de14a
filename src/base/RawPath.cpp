/*
 * Resolves an absolute byte path part by part on a stack of names; a ".." at the root stays at the
 * root, e.g. "/../a" gives "/a".
 */
#include "base/RawPath.h"

#include <QList>

QByteArray CleanAbsolutePath(const QByteArray& path) {
    if (!path.startsWith('/')) return {};
    QList<QByteArray> parts;
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".") continue;
        if (part == "..") {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return '/' + parts.join('/');
}
