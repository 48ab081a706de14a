#pragma once

#include <QByteArray>

/// An absolute path made clean by its bytes ("." and ".." resolved, empty parts dropped, no
/// trailing "/"; the root stays "/"), so names that are not UTF-8 keep them. Empty for a
/// relative path.
QByteArray CleanAbsolutePath(const QByteArray& path);
