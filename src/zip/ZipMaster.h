#pragma once

#include "zip/ZipDirEntry.h"
#include "zip/ZipEngine.h"
#include "zip/ZipNames.h"

#include <QElapsedTimer>
#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

/// The program's zip archive component (ZipMaster1): the entries of the current archive,
/// read from its central directory, and the add, delete and extract commands, run through a
/// ZipEngine. Messages to the user go through the prompter; the engine's own messages and
/// progress come out as OnMessage and OnProgress, and every progress call lets pending
/// user input run, which is how a Cancel reaches a running command.
class TZipMaster : public QObject {
    Q_OBJECT
public:
    enum AddOption {
        AddDirNames = 0x01,
        AddRecurseDirs = 0x02,
        AddMove = 0x04,
        AddFreshen = 0x08,
        AddUpdate = 0x10,
        AddZipTime = 0x20,
        AddForceDOS = 0x40,
        AddHiddenFiles = 0x80,
    };
    Q_DECLARE_FLAGS(AddOpts, AddOption)
    enum ExtrOption {
        ExtrDirNames = 0x01,
        ExtrOverWrite = 0x02,
        ExtrFreshen = 0x04,
        ExtrUpdate = 0x08
    };
    Q_DECLARE_FLAGS(ExtrOpts, ExtrOption)

    /// Runs on `engine`, or on libzip when none is given.
    explicit TZipMaster(std::unique_ptr<ZipEngine> engine = nullptr, QObject* parent = nullptr);
    ~TZipMaster() override;

    bool Verbose() const { return m_verbose; }
    void setVerbose(bool verbose) { m_verbose = verbose; }
    bool Trace() const { return m_trace; }
    void setTrace(bool trace) { m_trace = trace; }
    int AddCompLevel() const { return m_addCompLevel; }
    void setAddCompLevel(int level) { m_addCompLevel = level; }
    AddOpts AddOptions() const { return m_addOptions; }
    void setAddOptions(AddOpts options) { m_addOptions = options; }
    /// The folder extracted into, as the bytes of its path.
    QByteArray ExtrBaseDir() const { return m_extrBaseDir; }
    void setExtrBaseDir(const QByteArray& dir) { m_extrBaseDir = dir; }
    ExtrOpts ExtrOptions() const { return m_extrOptions; }
    void setExtrOptions(ExtrOpts options) { m_extrOptions = options; }
    /// Entries larger than this many bytes are not extracted; -1 for no limit.
    qint64 ExtrSizeLimit() const { return m_extrSizeLimit; }
    void setExtrSizeLimit(qint64 limit) { m_extrSizeLimit = limit; }
    /// The file specifications of the next command; cleared after every command.
    QStringList FSpecArgs() const;
    void setFSpecArgs(const QStringList& specs);
    /// The same as bytes: the files an add takes, also by names that are not UTF-8.
    void setRawFSpecArgs(const QList<QByteArray>& specs) { m_fspecArgs = specs; }
    /// The entries the next Delete or Extract takes, by their place in Entries(); used
    /// instead of FSpecArgs, so that two entries of one name stay apart. Cleared after
    /// every command.
    void setSelectedEntries(const QList<int>& entries) { m_selected = entries; }
    QString ZipFilename() const { return m_zipFilename; }
    /// Sets the archive and lists it at once (see List).
    void setZipFilename(const QString& path);
    /// The same for a path given as its bytes.
    void setRawZipFilename(const QByteArray& path);
    QByteArray RawZipFilename() const { return m_rawZipFilename; }
    /// How names without the UTF-8 mark are read; a change lists the archive again.
    ZipNameEncoding NameEncoding() const { return m_nameEncoding; }
    void setNameEncoding(ZipNameEncoding encoding);
    /// Asks for the password of encrypted entries; by default a dialog through the prompter.
    void setPasswordPrompt(std::function<std::optional<QByteArray>()> prompt) {
        m_passwordPrompt = std::move(prompt);
    }

    int Count() const { return int(m_entries.size()); }
    const QList<ZipDirEntry>& Entries() const { return m_entries; }

    /// Reads the entries again; always ends with OnDirUpdate. A missing file lists as empty
    /// without a message; an archive without entries says "No valid zip entries found"; a
    /// listing that fails throws KorError after OnDirUpdate, with the entries read so far.
    void List();
    /// Adds the files of FSpecArgs; returns the engine's count of files added.
    int Add();
    /// Removes the selected entries (else those named in FSpecArgs); returns the count
    /// removed. Removing every entry leaves an empty archive, not no file.
    int Delete();
    /// Extracts the selected entries (else those named in FSpecArgs, all when none are
    /// named) below ExtrBaseDir.
    int Extract();

    bool AddDeleteBusy() const { return m_addDeleteBusy; }
    bool ExtractBusy() const { return m_extractBusy; }
    bool Busy() const { return m_addDeleteBusy || m_extractBusy; }
    /// Asks the running command to stop; the engine sees it at its next progress step.
    void Cancel() { m_cancel = true; }
    bool CancelRequested() const { return m_cancel; }
    /// The last command ended at the user's request.
    bool WasCancelled() const { return m_cancelled; }

Q_SIGNALS:
    void OnDirUpdate();
    /// kind 0 new file, 1 progress, 2 end of batch.
    void OnProgress(int kind, const QString& fileName, qint64 fileSize);
    void OnMessage(int errCode, const QString& message);

private:
    ZipCallbacks callbacks();
    QList<ZipEntryRef> refsOf(const QStringList& names);
    /// The entries of the command: the selected ones, else those named in FSpecArgs, else
    /// (with `allWhenNone`) every entry. Clears both.
    QList<ZipEntryRef> takeRefs(bool allWhenNone);
    ZipEntryRef refOf(const ZipDirEntry& entry) const;
    void keepEventsRunning(bool always);
    void message(const QString& text) const;

    std::unique_ptr<ZipEngine> m_engine;
    bool m_verbose = false;
    bool m_trace = false;
    int m_addCompLevel = 9;
    AddOpts m_addOptions;
    QByteArray m_extrBaseDir;
    ExtrOpts m_extrOptions;
    qint64 m_extrSizeLimit = -1;
    QList<QByteArray> m_fspecArgs;
    QList<int> m_selected;
    QString m_zipFilename;
    QByteArray m_rawZipFilename;
    ZipNameEncoding m_nameEncoding = ZipNameEncoding::Automatic;
    std::function<std::optional<QByteArray>()> m_passwordPrompt;
    QList<ZipDirEntry> m_entries;
    bool m_addDeleteBusy = false;
    bool m_extractBusy = false;
    bool m_cancel = false;
    bool m_cancelled = false;
    QElapsedTimer m_sinceEvents;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TZipMaster::AddOpts)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZipMaster::ExtrOpts)
