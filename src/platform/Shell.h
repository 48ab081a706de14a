#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace platform {

/// The desktop's open and run facilities (stands in for ShellExecute).
class Shell {
public:
    virtual ~Shell() = default;
    /// Opens a web address or document with the desktop's registered program.
    virtual bool openUrl(const QUrl& url) = 0;
    /// Runs an executable file directly, or opens any other file with its default program.
    /// Each argument is passed whole; parameters are split like a shell command line.
    virtual bool runFile(const QString& fileName, const QString& parameters,
                         const QString& directory) = 0;
    /// A user's file by the bytes of its path: an executable runs in its own folder, any
    /// other file opens with its default program.
    virtual bool openFile(const QByteArray& path) = 0;
};

} // namespace platform
