/*
 * Adds files to, deletes entries from and extracts entries out of zip archives through libzip,
 * reporting every message, progress step, cancellation check and password request through optional
 * ZipCallbacks handlers. Add first collects the paths into AddItem records, walking folders when
 * asked, and refuses the whole batch if two different files would share a stored name. It then
 * hands each file to libzip as a FileFeed source read by feedCallback, and writes the archive in
 * one step in finish. Delete checks each listed entry with sameEntry before removing it, and
 * writes a bare end record itself when no entries remain. Extract resolves each entry to a held
 * folder through ExtractTarget, stages file data under a temporary name, and puts files in place
 * in ExtractBatch batches; links are made under a temporary name and renamed.
 */
#include "zip/LibZipEngine.h"

#include "base/FileIo.h"
#include "base/RawPath.h"
#include "zip/ExtractTarget.h"
#include "zip/SmallDeflate.h"
#include "zip/ZipListing.h"
#include "zip/ZipNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace {

// Calls the caller's message handler only when one is set; in this file code 0 carries notes and 1
// carries failures.
void say(const ZipCallbacks& callbacks, int code, const QString& text) {
    if (callbacks.message) callbacks.message(code, text);
}

void progress(const ZipCallbacks& callbacks, ZipProgressKind kind, const QString& name,
              qint64 size) {
    if (callbacks.progress) callbacks.progress(kind, name, size);
}

// Without a cancel handler this is always false, so the operation runs to the end.
bool cancelled(const ZipCallbacks& callbacks) {
    return callbacks.cancelRequested && callbacks.cancelRequested();
}

QString libzipError(zip_t* archive) {
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// zip_open reports failure only as an integer code, with no archive to ask, so the code is wrapped
// in a zip_error_t to get its text and then released.
QString openError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// ---- adding -------------------------------------------------------------------------------

/// Files up to this size are read whole and deflated here, the rest by libzip as it goes.
constexpr qint64 kSmallFile = 256 * 1024;

/// A file read for the archive while it is written; announces itself when libzip opens it.
/// With a deflater, the file is read whole when opened and handed over already deflated.
struct FileFeed {
    QByteArray path;
    QString name;
    // Starts as the size from stat; deflateWhole replaces it with the number of bytes actually
    // read, which STAT then reports.
    qint64 size = 0;
    time_t mtime = 0;
    const ZipCallbacks* callbacks = nullptr;
    SmallDeflater* deflater = nullptr;
    fileio::UniqueFd fd;
    // The whole compressed file when a deflater is set; READ copies out of it from `served` on.
    QByteArray deflated;
    qsizetype served = 0;
    // Set only by deflateWhole, so STAT reports a CRC only for data compressed here, next to the
    // deflate method.
    bool haveCrc = false;
    uLong crc = 0;
    zip_error_t error{};
    // Keeps the NewFile progress and the "adding" message to the first OPEN of the source.
    bool announced = false;
};

// Reads the open file whole and deflates it; false with the feed's error set when it cannot.
bool deflateWhole(FileFeed& feed) {
    // The size from before is a hint: a file that changed meanwhile is taken as it is now.
    QByteArray data(qsizetype(feed.size) + 1, Qt::Uninitialized);
    // The buffer is one byte larger than the expected size, so an unchanged file hits end of file
    // without a resize: for 1000 bytes the buffer holds 1001, the read gets 1000 and the next read
    // returns 0.
    qsizetype have = 0;
    for (;;) {
        // Doubles only when full, which happens only if the file grew since it was stat'ed.
        if (have == data.size()) data.resize(data.size() * 2);
        const ssize_t got = ::read(feed.fd.get(), data.data() + have, size_t(data.size() - have));
        if (got == 0) break;
        // A read broken by a signal is retried; any other failure is stored for libzip's ERROR
        // command.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            zip_error_set(&feed.error, ZIP_ER_READ, errno);
            return false;
        }
        have += got;
    }
    data.truncate(have);
    // The descriptor is closed as soon as the data is in memory; READ never touches it on this
    // path.
    feed.fd = fileio::UniqueFd();
    if (!feed.deflater->Deflate(data, feed.deflated)) {
        zip_error_set(&feed.error, ZIP_ER_ZLIB, 0);
        return false;
    }
    feed.size = data.size();
    feed.crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.constData()),
                     uInt(data.size()));
    feed.haveCrc = true;
    // READ starts from the first deflated byte after every OPEN.
    feed.served = 0;
    return true;
}

// libzip's callback for one file source; `state` is the FileFeed, which this source owns from its
// creation until FREE deletes it.
zip_int64_t feedCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* feed = static_cast<FileFeed*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        try {
            // A failed open throws KorError; errno is taken as the cause given to libzip.
            feed->fd = fileio::OpenForReading(feed->path);
        } catch (const KorError&) {
            zip_error_set(&feed->error, ZIP_ER_OPEN, errno);
            return -1;
        }
        if (!feed->announced) {
            feed->announced = true;
            progress(*feed->callbacks, ZipProgressKind::NewFile, feed->name, feed->size);
            say(*feed->callbacks, 0, "  adding: " + feed->name);
        }
        // With a deflater, OPEN does all the reading and compressing, so READ only copies from
        // memory.
        if (feed->deflater && !deflateWhole(*feed)) return -1;
        return 0;
    case ZIP_SOURCE_READ: {
        if (feed->deflater) {
            // Hands out at most what is left, and 0 once all is served, which ends the data: 70000
            // deflated bytes read in 65536-byte requests come as 65536, 4464, then 0.
            const qsizetype count = qMin(qsizetype(length), feed->deflated.size() - feed->served);
            std::memcpy(data, feed->deflated.constData() + feed->served, size_t(count));
            feed->served += count;
            return count;
        }
        // Uncompressed data comes straight from the file; a read of 0 at end of file ends the
        // data.
        for (;;) {
            const ssize_t got = ::read(feed->fd.get(), data, length);
            if (got >= 0) return got;
            if (errno != EINTR) {
                zip_error_set(&feed->error, ZIP_ER_READ, errno);
                return -1;
            }
        }
    }
    // Frees the descriptor and the compressed bytes but keeps size and CRC, which STAT still
    // reports.
    case ZIP_SOURCE_CLOSE:
        feed->fd = fileio::UniqueFd();
        feed->deflated = QByteArray();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        st->size = zip_uint64_t(feed->size);
        st->mtime = feed->mtime;
        if (feed->deflater) {
            // Marked as deflated, the data is copied into the archive as it comes.
            st->valid |= ZIP_STAT_COMP_METHOD;
            st->comp_method = ZIP_CM_DEFLATE;
        }
        if (feed->haveCrc) {
            st->valid |= ZIP_STAT_CRC;
            st->crc = zip_uint32_t(feed->crc);
        }
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        // Data deflated here carries the level hint libzip would have set for it.
        auto* attributes = static_cast<zip_file_attributes_t*>(data);
        zip_file_attributes_init(attributes);
        if (feed->deflater) {
            attributes->valid = ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
            attributes->general_purpose_bit_flags = DeflateLevelFlags(feed->deflater->Level());
            attributes->general_purpose_bit_mask = 0x0006;
        }
        return sizeof(zip_file_attributes_t);
    }
    // Passes the stored error to libzip when a command returned -1.
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&feed->error, data, length);
    // The feed dies with its source, so no caller may use it after the source is freed.
    case ZIP_SOURCE_FREE:
        zip_error_fini(&feed->error);
        delete feed;
        return 0;
    // The list of handled commands ends with -1; any other command falls to the default case.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default:
        zip_error_set(&feed->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// One file or folder to add: the path to read, the stored name, and the stat result that gives its
// size, mtime, mode and identity.
struct AddItem {
    QByteArray path;
    QByteArray name; ///< name in the archive, the file's own bytes; ends in "/" for a folder
    struct stat info {};
};

// The path made absolute and clean ("." and ".." resolved, no trailing "/") by its bytes,
// so that names that are not UTF-8 keep them.
QByteArray absolutePath(const QByteArray& path) {
    return CleanAbsolutePath(
        path.startsWith('/') ? path : QFile::encodeName(QDir::currentPath()) + '/' + path);
}

// With dirNames the absolute path without its leading "/", else only the last component:
// "/home/u/a/b.txt" gives "home/u/a/b.txt" or "b.txt".
QByteArray storedName(const QByteArray& absolute, bool dirNames) {
    return dirNames ? absolute.mid(1) : absolute.mid(absolute.lastIndexOf('/') + 1);
}

// Adds what a folder holds, depth first, each folder before its contents. Entries are
// stat'ed through the folder's descriptor; links are followed for files but never into
// folders, so a link cannot make the walk loop. `path` is absolute.
void collectFolder(int folderFd, const QByteArray& path, const ZipAddOptions& options,
                   QList<AddItem>& items) {
    // On success the DIR owns folderFd and closedir closes it; on failure the descriptor is closed
    // here.
    DIR* folder = ::fdopendir(folderFd);
    if (!folder) {
        ::close(folderFd);
        return;
    }
    while (const dirent* found = ::readdir(folder)) {
        const char* name = found->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        // Names starting with "." are skipped unless hiddenFiles is set.
        if (name[0] == '.' && !options.hiddenFiles) continue;
        AddItem inner;
        // fstatat with flag 0 follows links, so a link to a folder is stat'ed as a folder: with
        // dirNames its name is added, but openat with O_NOFOLLOW refuses it and its contents are
        // not walked.
        if (::fstatat(::dirfd(folder), name, &inner.info, 0) != 0) continue;
        const bool isDir = S_ISDIR(inner.info.st_mode);
        // Devices, sockets, pipes and links whose target cannot be stat'ed are skipped without a
        // message.
        if (!S_ISREG(inner.info.st_mode) && !isDir) continue;
        inner.path = path + '/' + name;
        if (!isDir) {
            inner.name = storedName(inner.path, options.dirNames);
            items.append(inner);
            continue;
        }
        if (options.dirNames) {
            inner.name = storedName(inner.path, true) + '/';
            items.append(inner);
        }
        const int inside =
            ::openat(::dirfd(folder), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inside >= 0) collectFolder(inside, inner.path, options, items);
    }
    ::closedir(folder);
}

// Turns one path given by the caller into items. stat follows links here, so a link given by name
// is added as what it points to.
void collect(const QByteArray& path, const ZipAddOptions& options, const ZipCallbacks& callbacks,
             QList<AddItem>& items) {
    AddItem item;
    if (::stat(path.constData(), &item.info) != 0) {
        say(callbacks, 0, "  not found: " + QFile::decodeName(path));
        return;
    }
    const QByteArray absolute = absolutePath(path);
    if (S_ISREG(item.info.st_mode)) {
        // The path to read stays as given; only the stored name comes from the absolute form.
        items.append({path, storedName(absolute, options.dirNames), item.info});
        return;
    }
    if (!S_ISDIR(item.info.st_mode)) {
        say(callbacks, 0, "  skipped (not a regular file): " + QFile::decodeName(absolute));
        return;
    }
    if (options.dirNames) items.append({path, storedName(absolute, true) + '/', item.info});
    // Without recurse, a folder adds at most its own entry.
    if (!options.recurse) return;
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) collectFolder(folder, absolute, options, items);
}

// Finds entries by their stored names. libzip looks names up by their UTF-8 form, which a
// name that is not UTF-8 does not have: such a name is found by its bytes, in a table made
// when first needed.
class StoredNames {
public:
    explicit StoredNames(zip_t* archive) : m_archive(archive) {}
    // The normal lookup comes first; for a UTF-8 name its answer is final, found or not.
    zip_int64_t find(const QByteArray& name) {
        const zip_int64_t found = zip_name_locate(m_archive, name.constData(), 0);
        if (found >= 0 || IsUtf8(name)) return found;
        if (!m_built) build();
        return m_byBytes.value(name, -1);
    }
    // Before build there is no table to update: build reads every name from the archive when it
    // first runs.
    void added(const QByteArray& name, zip_int64_t index) {
        if (m_built) m_byBytes.insert(name, index);
    }

private:
    void build() {
        m_built = true;
        const zip_int64_t count = zip_get_num_entries(m_archive, 0);
        // ZIP_FL_ENC_RAW returns the stored bytes as they are, so the table matches names
        // collected from the disk.
        for (zip_int64_t i = 0; i < count; ++i)
            if (const char* name = zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_RAW))
                m_byBytes.insert(name, i);
    }

    zip_t* m_archive;
    bool m_built = false;
    QHash<QByteArray, zip_int64_t> m_byBytes;
};

// Carries the callbacks through libzip's void pointer into the C callbacks below.
struct Closing {
    const ZipCallbacks* callbacks;
};

// libzip reports a fraction from 0 to 1, passed on as a percentage: 0.42 becomes 42.
void closeProgress(zip_t*, double done, void* state) {
    const auto* closing = static_cast<Closing*>(state);
    progress(*closing->callbacks, ZipProgressKind::Progress, {}, qint64(done * 100));
}

// A nonzero answer makes libzip stop writing.
int closeCancel(zip_t*, void* state) {
    return cancelled(*static_cast<Closing*>(state)->callbacks) ? 1 : 0;
}

// Writes the changed archive; false (archive untouched) when cancelled or failing.
bool finish(zip_t* archive, const ZipCallbacks& callbacks) {
    Closing closing{&callbacks};
    // With a precision of 0.001 the progress handler runs about once per tenth of a percent
    // written.
    zip_register_progress_callback_with_state(archive, 0.001, closeProgress, nullptr, &closing);
    zip_register_cancel_callback_with_state(archive, closeCancel, nullptr, &closing);
    if (zip_close(archive) == 0) return true;
    // Cancellation is a note; any other failure of zip_close is reported as an error.
    const bool byUser = zip_error_code_zip(zip_get_error(archive)) == ZIP_ER_CANCELLED;
    say(callbacks, byUser ? 0 : 1,
        byUser ? QStringLiteral("Cancelled: the archive was not changed")
               : "Cannot write the archive: " + libzipError(archive));
    // After a failed close the handle still exists, and is freed here without writing.
    zip_discard(archive);
    return false;
}

// Replaces the archive by one without entries: the end record alone.
bool writeEmpty(const QByteArray& path, const ZipCallbacks& callbacks) {
    // Checked here because this path never goes through finish and its cancel callback.
    if (cancelled(callbacks)) {
        say(callbacks, 0, QStringLiteral("Cancelled: the archive was not changed"));
        return false;
    }
    QByteArray end("PK\5\6", 4);
    end.append(18, '\0');
    try {
        // Replace throws KorError on failure, and the text is passed on as an error.
        fileio::Replace(path, end);
    } catch (const KorError& error) {
        say(callbacks, 1, error.text());
        return false;
    }
    say(callbacks, 0, QStringLiteral("  no entries are left: the archive is kept, empty"));
    return true;
}

// Flags differ by caller: ZIP_CREATE for Add, 0 for Delete, ZIP_RDONLY for Extract.
zip_t* openArchive(const QByteArray& path, int flags, const ZipCallbacks& callbacks) {
    int code = 0;
    zip_t* archive = zip_open(path.constData(), flags, &code);
    if (!archive)
        say(callbacks, 1, "Cannot open " + QFile::decodeName(path) + ": " + openError(code));
    return archive;
}

// The entry still is the one the page listed.
bool sameEntry(zip_t* archive, const ZipEntryRef& ref) {
    // If the archive changed since it was listed, the index may name another entry; the raw bytes
    // or the UTF-8 form of the shown name must match.
    const char* name = zip_get_name(archive, zip_uint64_t(ref.index), ZIP_FL_ENC_RAW);
    if (!name) return false;
    const QByteArray stored(name);
    return stored == ref.rawName || stored == ref.name.toUtf8();
}

// ---- extracting ---------------------------------------------------------------------------

QByteArray temporaryName() {
    // A random 64-bit number in base 36 behind a dot prefix, used as the first name of a link
    // before it is renamed onto its leaf.
    return ".korvane-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// Failed covers the write side and the size limit, Unreadable the archive side, Cancelled a stop
// between chunks.
enum class WriteResult { Written, Failed, Unreadable, Cancelled };

QString tooLarge(qint64 limit) {
    return QStringLiteral("larger than %1 bytes").arg(limit);
}

WriteResult copyOut(zip_file_t* file, int fd, const ZipEntryRef& ref, qint64 limit,
                    const ZipCallbacks& callbacks, QString& reason) {
    // One 64 KiB buffer per thread, reused by every call.
    static thread_local QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        if (got < 0) {
            reason = QString::fromLocal8Bit(zip_file_strerror(file));
            return WriteResult::Unreadable;
        }
        if (got == 0) return WriteResult::Written;
        total += got;
        // The limit counts bytes actually inflated, not the size the entry claims: with a limit of
        // 100000, the second full read brings the total to 131072 and the copy fails.
        if (limit >= 0 && total > limit) {
            reason = tooLarge(limit);
            return WriteResult::Failed;
        }
        if (!fileio::WriteAll(fd, buffer.constData(), got)) {
            reason = fileio::ErrorText(errno);
            return WriteResult::Failed;
        }
        // Only full chunks report progress, each as its own size, and only then is cancellation
        // checked; a final short chunk does neither.
        if (got == buffer.size()) {
            progress(callbacks, ZipProgressKind::Progress, ref.name, got);
            if (cancelled(callbacks)) return WriteResult::Cancelled;
        }
    }
}

QString unreadable(const ZipEntryRef& ref, const QString& reason) {
    return "  cannot read: " + ref.name + " (" + reason + ")";
}

// Two files that would be stored under one name: the second would replace the first in
// the archive. Names both, and false, for the first such pair.
bool namesAreUnique(const QList<AddItem>& items, const ZipCallbacks& callbacks) {
    QHash<QByteArray, const AddItem*> byName;
    for (const AddItem& item : items) {
        // A reference into the table's slot, null the first time a name is seen, so one lookup
        // both checks and records the name.
        const AddItem*& first = byName[item.name];
        // The same file reached twice, even by differently written paths, is not a clash.
        if (first && absolutePath(first->path) != absolutePath(item.path)) {
            say(callbacks, 1,
                "Two files would be stored as " + QFile::decodeName(item.name) + ": " +
                    QFile::decodeName(absolutePath(first->path)) + " and " +
                    QFile::decodeName(absolutePath(item.path)) +
                    ". Nothing was added; use \"Save DirNames\" to keep both.");
            return false;
        }
        if (!first) first = &item;
    }
    return true;
}

void commit(ExtractBatch& batch, const ZipCallbacks& callbacks) {
    // EEXIST means the name was taken and the file was not marked to replace it, so it is only a
    // note; other codes are errors.
    for (const auto& [name, code] : batch.commit()) {
        if (code == EEXIST)
            say(callbacks, 0, "  skipped (exists): " + name);
        else
            say(callbacks, 1, "Cannot write " + name + ": " + fileio::ErrorText(code));
    }
}

// A Unix-made entry keeps its permission bits, with the file-type and special bits dropped:
// attributes 0100755 shifted left 16 give 0755. Any other entry, or bits of zero, gives 0666.
mode_t entryMode(zip_t* archive, const ZipEntryRef& ref) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, zip_uint64_t(ref.index), 0, &system,
                                         &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0777) != 0)
        return mode_t((attributes >> 16) & 0777);
    return 0666;
}

} // namespace

// Returns the number of files written, without folders, or 0 when nothing was written.
int LibZipEngine::Add(const QByteArray& archivePath, const QList<QByteArray>& paths,
                      const ZipAddOptions& options, const ZipCallbacks& callbacks) {
    QList<AddItem> items;
    for (const QByteArray& path : paths)
        collect(path, options, callbacks, items);
    // A clash stops everything before the archive is opened.
    if (!namesAreUnique(items, callbacks)) return 0;
    zip_t* archive = openArchive(archivePath, ZIP_CREATE, callbacks);
    if (!archive) return 0;
    // The archive never takes itself in.
    struct stat archiveInfo {};
    // When stat fails, no item is skipped as being the archive itself.
    const bool archiveExists = ::stat(archivePath.constData(), &archiveInfo) == 0;
    int added = 0;
    time_t newest = 0;
    // One deflater serves every small file, since each is deflated whole while its source opens;
    // its level is clamped to 1 through 9.
    SmallDeflater deflater(qBound(1, options.level, 9));
    StoredNames names(archive);
    for (const AddItem& item : items) {
        if (cancelled(callbacks)) {
            say(callbacks, 0, QStringLiteral("Cancelled: the archive was not changed"));
            zip_discard(archive);
            return 0;
        }
        // Device and inode match the archive even when it was reached through another path.
        if (archiveExists && item.info.st_dev == archiveInfo.st_dev &&
            item.info.st_ino == archiveInfo.st_ino)
            continue;
        // The file's own bytes are stored, also for a name that is not UTF-8.
        const QByteArray& name = item.name;
        const zip_int64_t existing = names.find(name);
        // Freshen replaces only existing entries older than the file; update also adds new ones.
        // Freshen alone with no entry: known is false, so older is false and the file is skipped.
        // An entry without an mtime is never older, so either option skips it.
        if (options.freshen || options.update) {
            zip_stat_t st;
            const bool known =
                existing >= 0 && zip_stat_index(archive, zip_uint64_t(existing), 0, &st) == 0;
            const bool older =
                known && (st.valid & ZIP_STAT_MTIME) && st.mtime < item.info.st_mtime;
            if (options.freshen && !options.update && !older) continue;
            if (options.update && known && !older) continue;
        }
        zip_int64_t index;
        if (name.endsWith('/')) {
            // A folder already in the archive is left as it is.
            if (existing >= 0) continue;
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_GUESS);
            // A folder holds no data: storing it spares setting up a compressor for nothing.
            if (index >= 0) zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        } else {
            auto* feed = new FileFeed;
            feed->path = item.path;
            feed->name = QFile::decodeName(item.name);
            feed->size = item.info.st_size;
            feed->mtime = item.info.st_mtime;
            feed->callbacks = &callbacks;
            // Only files of 1 byte to 256 KiB at a nonzero level are deflated here; empty and
            // larger files go through libzip.
            const bool small = options.level > 0 && feed->size > 0 && feed->size <= kSmallFile;
            if (small) feed->deflater = &deflater;
            zip_error_init(&feed->error);
            // Once created, the source owns the feed; without a source it is deleted here and the
            // item dropped without a message.
            zip_source_t* source = zip_source_function(archive, feedCallback, feed);
            if (!source) {
                delete feed;
                continue;
            }
            // A replaced entry keeps its index, which is needed for the attributes below.
            if (existing >= 0)
                index = zip_file_replace(archive, zip_uint64_t(existing), source, 0) == 0 ? existing
                                                                                          : -1;
            else
                index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_GUESS);
            if (index < 0) {
                // Freeing the unused source sends FREE, which deletes the feed.
                zip_source_free(source);
            } else {
                // Data deflated here already carries its method through STAT; other files get
                // theirs here, level 0 meaning stored.
                if (!small)
                    zip_set_file_compression(archive, zip_uint64_t(index),
                                             options.level <= 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                             zip_uint32_t(qBound(1, options.level, 9)));
                ++added;
            }
        }
        if (index < 0) {
            say(callbacks, 1,
                "Cannot add " + QFile::decodeName(item.name) + ": " + libzipError(archive));
            continue;
        }
        // Keeps the byte table current, so a later item with the same name that is not UTF-8 finds
        // this entry.
        names.added(name, index);
        // The mode, type bits included, is cut to 16 bits and placed in the upper half of the
        // external attributes.
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(item.info.st_mode & 0177777) << 16);
        zip_file_set_mtime(archive, zip_uint64_t(index), item.info.st_mtime, 0);
        newest = qMax(newest, item.info.st_mtime);
    }
    // Until finish nothing is written, so a cancellation or failure up to here leaves the archive
    // as it was.
    if (!finish(archive, callbacks)) return 0;
    // With zipTime the archive takes the newest mtime among the added items.
    if (options.zipTime && newest > 0) {
        const struct utimbuf times { newest, newest };
        ::utime(archivePath.constData(), &times);
    }
    // Moved files are removed only after the archive was written; folders stay, and failed
    // removals are not reported.
    if (options.move)
        for (const AddItem& item : items)
            if (!item.name.endsWith('/')) ::unlink(item.path.constData());
    progress(callbacks, ZipProgressKind::EndOfBatch, {}, 0);
    return added;
}

int LibZipEngine::Delete(const QByteArray& archivePath, const QList<ZipEntryRef>& entries,
                         const ZipCallbacks& callbacks) {
    zip_t* archive = openArchive(archivePath, 0, callbacks);
    if (!archive) return 0;
    // Counted before any delete, so a request that removes every entry can be told apart: 3
    // entries, 3 deleted.
    const zip_int64_t total = zip_get_num_entries(archive, 0);
    int deleted = 0;
    for (const ZipEntryRef& ref : entries) {
        if (!sameEntry(archive, ref)) {
            say(callbacks, 0, "  not found in the archive: " + ref.name);
            continue;
        }
        progress(callbacks, ZipProgressKind::NewFile, ref.name, 0);
        if (zip_delete(archive, zip_uint64_t(ref.index)) != 0) {
            say(callbacks, 1, "Cannot delete " + ref.name + ": " + libzipError(archive));
            continue;
        }
        say(callbacks, 0, "  deleting: " + ref.name);
        ++deleted;
    }
    // libzip removes an archive left without entries; the user's file stays, empty.
    if (deleted > 0 && deleted == total) {
        // The changes are dropped, so libzip neither writes nor removes the file, and writeEmpty
        // writes the empty archive instead.
        zip_discard(archive);
        if (!writeEmpty(archivePath, callbacks)) return 0;
        progress(callbacks, ZipProgressKind::EndOfBatch, {}, 0);
        return deleted;
    }
    if (!finish(archive, callbacks)) return 0;
    progress(callbacks, ZipProgressKind::EndOfBatch, {}, 0);
    return deleted;
}

int LibZipEngine::Extract(const QByteArray& archivePath, const QList<ZipEntryRef>& entries,
                          const ZipExtractOptions& options, const ZipCallbacks& callbacks) {
    ExtractTarget target(options.baseDir);
    if (!target.valid()) {
        say(callbacks, 1, "Cannot open the target folder " + QFile::decodeName(options.baseDir));
        return 0;
    }
    zip_t* archive = openArchive(archivePath, ZIP_RDONLY, callbacks);
    if (!archive) return 0;
    // Links count here when made; files count through batch.placed once their batch is put in
    // place.
    int written = 0; // links; files count when their batch is put in place
    ExtractBatch batch;
    // The password is asked for at most once per call, and only when an encrypted entry is
    // reached; no answer skips every encrypted entry.
    bool asked = false;
    std::optional<QByteArray> password;
    for (const ZipEntryRef& ref : entries) {
        if (cancelled(callbacks)) {
            say(callbacks, 0, QStringLiteral("Cancelled"));
            break;
        }
        if (!sameEntry(archive, ref)) {
            say(callbacks, 0, "  not found in the archive: " + ref.name);
            continue;
        }
        const bool folderEntry = ref.name.endsWith('/') || ref.name.endsWith('\\');
        if (folderEntry && !options.dirNames) continue;
        const ZipOutputPath out = SafeOutputPath(ref.name, options.dirNames);
        // No components means SafeOutputPath refused the name, and its reason is shown.
        if (out.components.isEmpty()) {
            say(callbacks, 0, "  refused: " + ref.name + " (" + out.refusal + ")");
            continue;
        }
        QString reason;
        QStringList components = out.components;
        // With "." as the leaf, the folder held for a folder entry is the entry's own path, which
        // is all such an entry needs.
        if (folderEntry) components.append(QStringLiteral("."));
        const ExtractTarget::Folder held = target.folderFor(components, reason);
        if (!held) {
            say(callbacks, 0, "  refused: " + ref.name + " (" + reason + ")");
            continue;
        }
        if (folderEntry) continue;
        const int folder = held->get();
        const QByteArray leaf = QFile::encodeName(components.last());
        struct stat existing {};
        const bool exists =
            ::fstatat(folder, leaf.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(ref.index), 0, &st);
        // The size the entry claims is checked first; copyOut checks the bytes actually inflated.
        if (options.sizeLimit >= 0 && (st.valid & ZIP_STAT_SIZE) &&
            st.size > zip_uint64_t(options.sizeLimit)) {
            say(callbacks, 0, "  skipped (" + tooLarge(options.sizeLimit) + "): " + ref.name);
            continue;
        }
        if (exists) {
            // Overwrite always replaces; freshen or update replace only with a newer entry. A
            // missing file is skipped by freshen alone and written otherwise.
            const bool newer = (st.valid & ZIP_STAT_MTIME) && st.mtime > existing.st_mtime;
            const bool replace =
                options.overwrite || ((options.freshen || options.update) && newer);
            if (!replace) {
                say(callbacks, 0, "  skipped (exists): " + ref.name);
                continue;
            }
        } else if (options.freshen && !options.update) {
            continue;
        }
        zip_file_t* file = nullptr;
        if (ref.encrypted) {
            if (!asked) {
                asked = true;
                if (callbacks.password) password = callbacks.password();
            }
            if (!password) {
                say(callbacks, 0, "  skipped (no password): " + ref.name);
                continue;
            }
            file = zip_fopen_index_encrypted(archive, zip_uint64_t(ref.index), 0,
                                             password->constData());
            if (!file && zip_error_code_zip(zip_get_error(archive)) == ZIP_ER_WRONGPASSWD) {
                say(callbacks, kZipEntryUnreadable, "  skipped (wrong password): " + ref.name);
                // The error is cleared so it does not show in a later entry's message.
                zip_error_clear(archive);
                continue;
            }
        } else {
            file = zip_fopen_index(archive, zip_uint64_t(ref.index), 0);
        }
        if (!file) {
            say(callbacks, kZipEntryUnreadable, unreadable(ref, libzipError(archive)));
            zip_error_clear(archive);
            continue;
        }
        progress(callbacks, ZipProgressKind::NewFile, ref.name, qint64(st.size));
        say(callbacks, 0, "  inflating: " + ref.name);
        if (ref.symLink) {
            // A link target is read up to 4096 bytes and must pass SafeOutputPath as a path inside
            // the target, or the link is refused.
            QByteArray link(qMin<qint64>(qint64(st.size), 4096), '\0');
            const zip_int64_t got = zip_fread(file, link.data(), zip_uint64_t(link.size()));
            link.truncate(qMax<zip_int64_t>(got, 0));
            zip_fclose(file);
            const ZipOutputPath inside = SafeOutputPath(QFile::decodeName(link), true);
            if (got <= 0 || inside.components.isEmpty()) {
                say(callbacks, 0, "  refused: " + ref.name + " (link points outside the target)");
                continue;
            }
            // Made under a temporary name, then renamed onto the leaf, so anything already there
            // is replaced in one step.
            const QByteArray temp = temporaryName();
            if (::symlinkat(link.constData(), folder, temp.constData()) != 0 ||
                ::renameat(folder, temp.constData(), folder, leaf.constData()) != 0) {
                say(callbacks, 1, "Cannot write " + ref.name + ": " + fileio::ErrorText(errno));
                ::unlinkat(folder, temp.constData(), 0);
                continue;
            }
            ++written;
            continue;
        }
        // Written beside its name and put in place with its batch, synced: a crash never
        // leaves a half-written file under the entry's name.
        WriteResult result = WriteResult::Failed;
        // StageAt returns the temporary name, or an empty one when staging or the copy failed.
        const QByteArray temp = fileio::StageAt(
            folder,
            [&](int fd) {
                result = copyOut(file, fd, ref, options.sizeLimit, callbacks, reason);
                // The entry's mtime is put on the staged file before it is put in place.
                if (result == WriteResult::Written && (st.valid & ZIP_STAT_MTIME)) {
                    const struct timespec times[2] = {{st.mtime, 0}, {st.mtime, 0}};
                    ::futimens(fd, times);
                }
                return result == WriteResult::Written;
            },
            entryMode(archive, ref));
        // Saved before zip_fclose, which may change errno.
        const int code = errno;
        zip_fclose(file);
        if (temp.isEmpty()) {
            if (result == WriteResult::Cancelled) {
                say(callbacks, 0, QStringLiteral("Cancelled"));
                // A cancellation ends the loop, but the files staged so far are still put in place
                // by the commit below.
                break;
            }
            if (result == WriteResult::Unreadable)
                say(callbacks, kZipEntryUnreadable, unreadable(ref, reason));
            else
                say(callbacks, 1,
                    "Cannot write " + ref.name + ": " +
                        (reason.isEmpty() ? fileio::ErrorText(code) : reason));
            continue;
        }
        // Another entry of the batch may take the name first: only a replace replaces it.
        batch.add(held, {folder, temp, leaf, exists || options.overwrite}, ref.name,
                  qint64(st.size));
        // A full batch is put in place at once; the rest waits for the final commit.
        if (batch.full()) commit(batch, callbacks);
    }
    commit(batch, callbacks);
    // The archive was opened read-only, so it is freed without writing.
    zip_discard(archive);
    progress(callbacks, ZipProgressKind::EndOfBatch, {}, 0);
    return written + batch.placed();
}
