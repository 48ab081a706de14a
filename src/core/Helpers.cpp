/*
 * Thin wrappers that pass file queries and shell launching on to the platform layer's files and
 * shell services.
 */
#include "core/Helpers.h"

#include "platform/Host.h"

qint64 QueryFileSize(const QString& fileName) {
    return platform::files().size(fileName);
}

QDateTime QueryFileDate(const QString& fileName) {
    return platform::files().lastWrite(fileName);
}

bool ShellRunFile(const QString& fileName, const QString& parameters, const QString& directory) {
    return platform::shell().runFile(fileName, parameters, directory);
}
