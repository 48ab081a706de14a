#pragma once

#include <QString>

/// The extension from the last "." of the name (dot included, empty without one),
/// upper-cased in ASCII and cut to four characters: "photo.jpeg" gives ".JPE".
QString ExtensionKey(const QString& fileName);
