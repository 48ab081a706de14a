#pragma once

#include "base/KorError.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <limits>
#include <vector>

/// The one place where users' files are opened and replaced. Names are the bytes of the
/// path, so names that are not UTF-8 work; nothing here blocks on a FIFO or a device.
namespace fileio {

/// A failed file operation: the text names the file and the reason; the parts stay
/// available for callers that word their own message.
class FileIoError : public KorError {
public:
    FileIoError(QString text, QByteArray path, int code, QString reason)
        : KorError(std::move(text)), m_path(std::move(path)), m_code(code),
          m_reason(std::move(reason)) {}
    const QByteArray& path() const { return m_path; }
    /// The errno of the failure, 0 when the file's kind was refused.
    int code() const { return m_code; }
    /// The reason alone, without the file's name.
    const QString& reason() const { return m_reason; }

private:
    QByteArray m_path;
    int m_code;
    QString m_reason;
};

/// Owns a file descriptor; closes it when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release();

private:
    int m_fd = -1;
};

/// The reason for an errno, in words.
QString ErrorText(int code);

/// The reason a file of this st_mode cannot be opened as a document ("It is a named pipe
/// (FIFO)." and the like); empty for a regular file.
QString KindRefusal(unsigned mode);

/// Opens a regular file for reading without ever blocking: FIFOs, sockets, devices and
/// directories are refused. Throws FileIoError "Cannot open file "<path>". <reason>".
UniqueFd OpenForReading(const QByteArray& rawPath);

/// The whole of a regular file, refused when larger than `limit` bytes. Throws
/// FileIoError: the open errors above, but "Failed to Load Stream "<path>". <reason>"
/// for what is not a regular file and when reading fails; a message naming both sizes
/// when the file is too large.
QByteArray ReadWhole(const QByteArray& rawPath, qint64 limit);

/// Writes the new content onto the descriptor from offset 0; returns false with errno set.
using Writer = std::function<bool(int fd)>;

/// Replaces a file's content so that a failure never leaves a half-written file: the data
/// goes to a temporary file beside the target (mode and owner kept, synced) that is
/// renamed over it. Symbolic links are written through. Where the folder is not writable
/// but the file is, or where the file has other hard links that a rename would part from
/// it, the file is written in place, with its old content kept in the private temporary
/// folder until the write succeeded and put back when it failed.
/// With `mode` >= 0 the result gets those permission bits, else it keeps the old file's
/// (a new file gets 0666 less the umask; a file written in place keeps its own).
/// Throws FileIoError "Cannot create file "<path>". <reason>"; the file then is as before.
void Replace(const QByteArray& rawPath, const Writer& write, int mode = -1);
void Replace(const QByteArray& rawPath, const QByteArray& bytes, int mode = -1);

/// Replace, keeping an existing file's old content as its backup: the whole name with
/// `extension` added ("r.bin" -> "r.bin.bak"), so that no two files share a backup and no
/// other file of the user's is taken for one. The backup is written beside the file first
/// and put in place only once the file was replaced: a failed save leaves both the file and
/// an earlier backup as they were. A missing file, or an empty extension, keeps no backup.
/// Throws like Replace, naming the backup when that is what could not be written (when
/// only its last rename failed, the file already holds the new content).
void ReplaceKeepingBackup(const QByteArray& rawPath, const Writer& write,
                          const QByteArray& extension);

/// Copies the whole of `from` onto the empty file `to`, both from offset 0: by reflink where
/// the file system shares blocks, else only the ranges that hold data, so that a sparse
/// file's holes stay holes. Stops after more than `limit` bytes. Returns the bytes copied
/// (more than `limit` when the source is larger), or -1 with errno set.
qint64 CopyContent(int from, int to, qint64 limit = std::numeric_limits<qint64>::max() - 1);

/// A new content written to a temporary file beside its target and not yet put in place.
/// An empty temp means it was written in place at once (a folder that is not writable).
struct Staged {
    QByteArray temp;
    QByteArray target;
};

/// The first half of Replace for many files at once: the data goes to a temporary file
/// beside the target, neither synced nor renamed. Throws like Replace. Unlike Replace, a
/// target with other hard links is replaced under its name too: a copy puts a new file
/// there and leaves the content the other names share alone.
Staged Stage(const QByteArray& rawPath, const Writer& write, int mode = -1);

/// A staged file that could not be put in place: its target and errno.
struct CommitFailure {
    QByteArray target;
    int code = 0;
};

/// The second half: the staged files' data reaches the device (one sync per file system
/// rather than one per file), then each is renamed over its target, then their folders are
/// synced. A file that cannot be renamed is removed and reported.
std::vector<CommitFailure> CommitStaged(const std::vector<Staged>& staged);

/// A new file staged inside a folder held open: the folder's descriptor (open until the
/// commit), the temporary file's name in it and the name it is to take.
struct StagedAt {
    int folderFd = -1;
    QByteArray temp;
    QByteArray name;
    bool replace = false; ///< an existing file of that name is replaced, else it stays
};

/// Stage and CommitStaged inside an open folder, so that no link on the way is followed:
/// the data goes to a new temporary file in the folder (`mode` less the umask). Returns the
/// temporary file's name; empty, with errno set and nothing left, when it fails.
QByteArray StageAt(int folderFd, const Writer& write, unsigned mode);

/// Syncs the staged files' data (one sync per file system), renames each onto its name,
/// then syncs the folders. Returns one errno per file, 0 for one put in place; a file
/// that could not be (EEXIST where it was not to replace a file) is removed.
std::vector<int> CommitStagedAt(const std::vector<StagedAt>& staged);

/// Size and time of an entry, as the file list and the status bars show them.
struct EntryStamp {
    qint64 size = -1;      ///< -1 when there is no such entry
    qint64 modifiedNs = 0; ///< last change of content, in ns since the epoch
    bool exists() const { return size >= 0; }
};

/// The stamp of the entry at the path: a link's target, or the link itself when it dangles.
EntryStamp Stamp(const QByteArray& rawPath);

/// The bytes of a path a dialog answered. Dialogs show names decoded, which loses the bytes
/// of a name that is not UTF-8: `known` as shown gives back its bytes, and a path inside
/// the folder of `known` as shown keeps that folder's bytes. Any other path is encoded.
QByteArray ChosenPath(const QString& chosen, const QByteArray& known);

/// Writes all bytes at the descriptor's position, retrying short writes.
bool WriteAll(int fd, const char* data, qint64 size);

/// Creates (mode 0700) or checks a folder owned by this user and private to it.
bool EnsurePrivateDir(const QString& path);

/// The private per-user temporary folder Kor2Temp under the cache home, ending in "/";
/// empty when it cannot be made private.
QString PrivateTempDir();

} // namespace fileio
