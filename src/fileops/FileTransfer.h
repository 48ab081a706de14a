#pragma once

#include "base/FileIo.h"
#include "fileops/FileOpFeedback.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/stat.h>
#include <vector>

/// An entry that an operation could not handle, and why.
struct TFileOpFailure {
    QByteArray path;
    QString reason;
};

/// The copying and moving of files, links and folder trees. A file is copied to a
/// temporary name beside its target, synced and renamed into place, so a failed or
/// cancelled copy never leaves a partial file and an existing target is replaced only by a
/// complete copy. Copies are put in place in batches, one sync for many small files. A
/// move renames within a file system and copies across them, removing the source only
/// once its copy is on the device and in place.
class TFileTransfer {
public:
    /// With `confirm` an existing target is replaced only after the overwrite question.
    TFileTransfer(TFileOpFeedback& feedback, bool confirm);
    /// Puts what is still pending in place (finish()).
    ~TFileTransfer();

    /// Sizes the sources, so progress can tell how far the work is.
    void plan(const QList<QByteArray>& sources);
    /// Copies (or moves) the source to the target path (its new full name). True when the
    /// entry and everything below it arrived; false when any of it failed, was skipped or
    /// the user cancelled (see cancelled()).
    bool copy(const QByteArray& source, const QByteArray& target);
    bool move(const QByteArray& source, const QByteArray& target);
    /// Puts the pending copies in place; after it every copy reported done is on the device.
    /// A copy that cannot be put in place after all is added to failures().
    void finish();

    bool cancelled() const { return m_cancelled; }
    int skipped() const { return m_skipped; }
    const QList<TFileOpFailure>& failures() const { return m_failures; }

    /// Renames without ever replacing an existing entry; false with errno set (EEXIST when
    /// the target exists).
    static bool renameNoReplace(const QByteArray& from, const QByteArray& to);

private:
    struct Cancelled {};

    bool guarded(bool move, const QByteArray& source, const QByteArray& target);
    bool copyEntry(const QByteArray& source, const QByteArray& target, bool asked);
    bool copyFile(const QByteArray& source, const struct stat& info, const QByteArray& target,
                  bool asked);
    bool copyFolder(const QByteArray& source, const struct stat& info, const QByteArray& target);
    bool copyLink(const QByteArray& source, const struct stat& info, const QByteArray& target,
                  bool asked);
    bool moveEntry(const QByteArray& source, const QByteArray& target);
    bool moveAcross(const QByteArray& source, const QByteArray& target, bool asked);
    /// The target is in the way: true when it may be replaced; throws Cancelled.
    bool mayReplace(const QByteArray& source, const struct stat& info, const QByteArray& target,
                    const struct stat& targetInfo);
    bool fail(const QByteArray& path, const QString& reason);
    void report(const QByteArray& current, bool syncing = false);
    bool writeData(int from, int to, const QByteArray& source);
    /// True when every pending copy could be put in place.
    bool flush();

    /// A folder made by a copy gets its source's mode and times only once the files
    /// copied into it are in place (a rename into it would change its time again).
    struct FolderFix {
        QByteArray path;
        mode_t mode;
        struct timespec times[2];
    };

    TFileOpFeedback& m_feedback;
    bool m_confirm;
    bool m_yesToAll = false;
    bool m_noToAll = false;
    bool m_cancelled = false;
    int m_skipped = 0;
    TFileOpFeedback::Progress m_progress;
    QList<TFileOpFailure> m_failures;
    std::vector<char> m_buffer;
    std::vector<fileio::Staged> m_pending;
    qint64 m_pendingBytes = 0;
    std::vector<FolderFix> m_folderFixes;
};
