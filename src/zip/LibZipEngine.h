#pragma once

#include "zip/ZipEngine.h"

/// The engine on libzip. Adds and deletes write a new archive beside the old one and
/// replace it only when everything succeeded, so a cancel or an error leaves it untouched.
/// Extraction writes each entry itself below the target: through folders it made or found
/// (never through a symbolic link), a new file created exclusively, an existing one
/// replaced only when asked and then through a temporary file renamed over it.
class LibZipEngine : public ZipEngine {
public:
    int Add(const QByteArray& archive, const QList<QByteArray>& paths, const ZipAddOptions& options,
            const ZipCallbacks& callbacks) override;
    int Delete(const QByteArray& archive, const QList<ZipEntryRef>& entries,
               const ZipCallbacks& callbacks) override;
    int Extract(const QByteArray& archive, const QList<ZipEntryRef>& entries,
                const ZipExtractOptions& options, const ZipCallbacks& callbacks) override;
};
