#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// Options of an add, as the component's AddOptions and AddCompLevel set them.
struct ZipAddOptions {
    int level = 9;            ///< compression level 0 (stored) to 9
    bool dirNames = false;    ///< store each file under its path without the leading "/"
    bool recurse = false;     ///< a folder adds its contents
    bool move = false;        ///< delete the files once the archive is written
    bool freshen = false;     ///< only replace entries that exist and are older
    bool update = false;      ///< replace older entries and add new ones
    bool zipTime = false;     ///< give the archive the time of its newest entry
    bool hiddenFiles = false; ///< include files whose name starts with "."
};

/// Options of an extract, as ExtrBaseDir and ExtrOptions set them.
struct ZipExtractOptions {
    QByteArray baseDir;     ///< target folder (ends in "/")
    bool dirNames = false;  ///< recreate the stored folders, else the last name component
    bool overwrite = false; ///< replace existing files
    bool freshen = false;   ///< only replace existing files that are older
    bool update = false;    ///< replace older files and write new ones
    /// An entry larger than this many bytes is not written: its stored size is checked
    /// before, and the data as it comes (a directory may lie); -1 for no limit.
    qint64 sizeLimit = -1;
};

/// One entry a delete or an extract works on: its place in the central directory, its
/// stored name (checked before anything is done) and the name to write it under.
struct ZipEntryRef {
    qint64 index = -1;
    QByteArray rawName;
    QString name; ///< decoded for display and extraction
    bool encrypted = false;
    bool symLink = false;
};

/// The message code of an entry that could not be read (damaged, or a wrong password):
/// the command goes on with the next entry.
constexpr int kZipEntryUnreadable = 2;

/// The progress calls of a command, as the page shows them.
enum class ZipProgressKind { NewFile = 0, Progress = 1, EndOfBatch = 2 };

/// What an engine calls while it runs; every member may be empty.
struct ZipCallbacks {
    std::function<void(ZipProgressKind kind, const QString& name, qint64 size)> progress;
    /// An engine message; `code` above 0 is an error, kZipEntryUnreadable one entry's.
    std::function<void(int code, const QString& text)> message;
    /// True when the user asked to cancel.
    std::function<bool()> cancelRequested;
    /// The password for encrypted entries; asked at most once per command, nothing when the
    /// user gave none.
    std::function<std::optional<QByteArray>()> password;
};

/// The engine that changes and extracts archives. Each command returns the number of files
/// it processed. A cancelled or failed add or delete leaves the archive as it was.
class ZipEngine {
public:
    virtual ~ZipEngine() = default;
    /// Adds files and folders (paths as bytes) to the archive, creating it when missing.
    /// Two files that would be stored under one name are refused before anything is written.
    virtual int Add(const QByteArray& archive, const QList<QByteArray>& paths,
                    const ZipAddOptions& options, const ZipCallbacks& callbacks) = 0;
    /// Removes the entries from the archive.
    virtual int Delete(const QByteArray& archive, const QList<ZipEntryRef>& entries,
                       const ZipCallbacks& callbacks) = 0;
    /// Writes the entries below options.baseDir; never outside it.
    virtual int Extract(const QByteArray& archive, const QList<ZipEntryRef>& entries,
                        const ZipExtractOptions& options, const ZipCallbacks& callbacks) = 0;
};
