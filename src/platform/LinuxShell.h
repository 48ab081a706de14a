#pragma once

#include "platform/Shell.h"

namespace platform {

/// Opens through the desktop's URL handlers and starts executables directly.
class LinuxShell : public Shell {
public:
    bool openUrl(const QUrl& url) override;
    bool runFile(const QString& fileName, const QString& parameters,
                 const QString& directory) override;
    bool openFile(const QByteArray& path) override;
};

/// The file: address of a path given as bytes; bytes that are not UTF-8 stay
/// percent-encoded, so the program that opens it finds the same file.
QUrl FileUrlOfBytes(const QByteArray& path);

} // namespace platform
