/*
 * Keeps the entry list of one archive and runs add, delete and extract on it through a ZipEngine.
 * Setting the archive path or the name encoding lists the archive again, and so does an Add or
 * Delete that reports a count above zero. Each command takes its entries from the selection, else
 * from the file specifications, and clears both. A BusyScope marks the command as running, so a
 * second call of the same kind returns 0. Progress callbacks let pending events run at intervals,
 * and that is when Cancel can set the flag the engine polls.
 */
#include "zip/ZipMaster.h"

#include "base/KorError.h"
#include "core/Prompter.h"
#include "zip/LibZipEngine.h"
#include "zip/ZipListing.h"
#include "zip/ZipPasswordDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>
#include <utility>

namespace {

// Progress calls come by the hundred thousand (one per file at least): pending input runs
// at most this often (ms), which keeps Cancel and the window responsive without repainting
// the window for every file.
constexpr qint64 kEventInterval = 15;

/// Sets a flag for as long as it lives, and clears the cancel request at both ends,
/// keeping whether there was one at the end.
class BusyScope {
public:
    // Clearing the request here keeps a Cancel pressed between commands from stopping the new one.
    BusyScope(bool& busy, bool& cancel, bool& cancelled)
        : m_busy(busy), m_cancel(cancel), m_cancelled(cancelled) {
        m_busy = true;
        m_cancel = false;
    }
    ~BusyScope() {
        m_busy = false;
        // The value at the end is kept as WasCancelled, and the request is cleared so it does not
        // carry over into the next command.
        m_cancelled = std::exchange(m_cancel, false);
    }

private:
    bool& m_busy;
    bool& m_cancel;
    bool& m_cancelled;
};

// Compares the last four characters without regard to case, so "setup.EXE" counts and
// "setup.exe.zip" does not.
bool isSelfExtractor(const QString& path) {
    return path.right(4).compare(QLatin1String(".exe"), Qt::CaseInsensitive) == 0;
}

} // namespace

TZipMaster::TZipMaster(std::unique_ptr<ZipEngine> engine, QObject* parent)
    : QObject(parent), m_engine(engine ? std::move(engine) : std::make_unique<LibZipEngine>()) {
    // The lambda reads m_zipFilename when it is called, so the dialog names the archive that is
    // current at the time of the prompt, not at construction.
    m_passwordPrompt = [this] { return TZipPasswordDlg::Ask(m_zipFilename); };
    // The timer must be running before keepEventsRunning first asks for elapsed().
    m_sinceEvents.start();
}

TZipMaster::~TZipMaster() = default;

void TZipMaster::message(const QString& text) const {
    prompter().message(MsgKind::Information, text, MsgButton::Ok);
}

QStringList TZipMaster::FSpecArgs() const {
    QStringList specs;
    for (const QByteArray& spec : m_fspecArgs)
        specs.append(QFile::decodeName(spec));
    return specs;
}

void TZipMaster::setFSpecArgs(const QStringList& specs) {
    m_fspecArgs.clear();
    for (const QString& spec : specs)
        m_fspecArgs.append(QFile::encodeName(spec));
}

void TZipMaster::setZipFilename(const QString& path) {
    setRawZipFilename(QFile::encodeName(path));
}

void TZipMaster::setRawZipFilename(const QByteArray& path) {
    m_rawZipFilename = path;
    m_zipFilename = QFile::decodeName(path);
    List();
}

void TZipMaster::setNameEncoding(ZipNameEncoding encoding) {
    if (encoding == m_nameEncoding) return;
    m_nameEncoding = encoding;
    if (!m_rawZipFilename.isEmpty()) List();
}

void TZipMaster::List() {
    // Cleared first, so an empty path also ends with an empty list and OnDirUpdate.
    m_entries.clear();
    if (m_rawZipFilename.isEmpty()) {
        Q_EMIT OnDirUpdate();
        return;
    }
    ZipListing listing = ReadZipListing(m_rawZipFilename);
    // Names are decoded here with the current encoding, since ReadZipListing leaves FileName
    // empty.
    for (ZipDirEntry& entry : listing.entries)
        entry.FileName = DecodeEntryName(entry, m_nameEncoding);
    m_entries = std::move(listing.entries);
    if (listing.outcome == ZipListing::Outcome::NoEntries)
        message(QStringLiteral("No valid zip entries found"));
    Q_EMIT OnDirUpdate();
    // Throwing only after OnDirUpdate lets views show the entries read before the failure.
    if (listing.outcome == ZipListing::Outcome::Failed) throw KorError(listing.error);
}

void TZipMaster::keepEventsRunning(bool always) {
    // EndOfBatch passes always, so the last state of a batch is shown even when it comes within 15
    // ms of the previous call.
    if (!always && m_sinceEvents.elapsed() < kEventInterval) return;
    m_sinceEvents.restart();
    QCoreApplication::processEvents();
}

ZipCallbacks TZipMaster::callbacks() {
    ZipCallbacks calls;
    calls.progress = [this](ZipProgressKind kind, const QString& name, qint64 size) {
        Q_EMIT OnProgress(int(kind), name, size);
        keepEventsRunning(kind == ZipProgressKind::EndOfBatch);
    };
    calls.message = [this](int code, const QString& text) {
        QString line = text;
        // Trailing line ends are stripped, so "done\r\n" is emitted as "done".
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        Q_EMIT OnMessage(code, line);
    };
    calls.cancelRequested = [this] { return m_cancel; };
    calls.password = [this] { return m_passwordPrompt ? m_passwordPrompt() : std::nullopt; };
    return calls;
}

ZipEntryRef TZipMaster::refOf(const ZipDirEntry& entry) const {
    // The engine gets the stored bytes, taken from the Unicode path field when there is one,
    // alongside the decoded FileName.
    return {entry.Index, entry.UnicodeName.isEmpty() ? entry.RawName : entry.UnicodeName,
            entry.FileName, entry.Encrypted(), entry.IsSymLink()};
}

QList<ZipEntryRef> TZipMaster::refsOf(const QStringList& names) {
    // Each decoded name maps to every position that holds it, so a name stored twice yields both
    // entries; entries with a negative Index are left out.
    QHash<QString, QList<int>> byName;
    byName.reserve(m_entries.size());
    for (int i = 0; i < int(m_entries.size()); ++i)
        if (m_entries[i].Index >= 0) byName[m_entries[i].FileName].append(i);
    QList<ZipEntryRef> refs;
    for (const QString& name : names) {
        const auto found = byName.constFind(name);
        if (found == byName.constEnd()) {
            // An unknown name is reported and skipped; the other names are still taken.
            Q_EMIT OnMessage(0, "  not found in the archive: " + name);
            continue;
        }
        for (const int i : *found)
            refs.append(refOf(m_entries[i]));
    }
    return refs;
}

QList<ZipEntryRef> TZipMaster::takeRefs(bool allWhenNone) {
    QList<ZipEntryRef> refs;
    if (!m_selected.isEmpty()) {
        // Positions outside the current list, or of entries with a negative Index, are skipped.
        for (const int i : std::as_const(m_selected))
            if (i >= 0 && i < int(m_entries.size()) && m_entries[i].Index >= 0)
                refs.append(refOf(m_entries[i]));
    } else if (!m_fspecArgs.isEmpty()) {
        refs = refsOf(FSpecArgs());
    } else if (allWhenNone) {
        for (const ZipDirEntry& entry : std::as_const(m_entries))
            if (entry.Index >= 0) refs.append(refOf(entry));
    }
    // Both are cleared whichever source was used, so no command reuses the previous one's entries.
    m_selected.clear();
    m_fspecArgs.clear();
    return refs;
}

int TZipMaster::Add() {
    // These checks come before the busy test, so a call without files or without an archive always
    // shows its message.
    if (m_fspecArgs.isEmpty()) return message(QStringLiteral("Error - no files to zip")), 0;
    if (m_zipFilename.isEmpty()) return message(QStringLiteral("Error - no zip file specified")), 0;
    if (isSelfExtractor(m_zipFilename))
        return message(QStringLiteral(
                   "Error - this pgm can NOT add files to a self-extracting archive")),
               0;
    // A second Add or Delete, started from an event run during the first one's progress, returns 0
    // here.
    if (m_addDeleteBusy) return 0;
    int result = 0;
    {
        // The scope closes before List, so the busy flag is already false when OnDirUpdate fires.
        const BusyScope busy(m_addDeleteBusy, m_cancel, m_cancelled);
        ZipAddOptions options;
        options.level = m_addCompLevel;
        options.dirNames = m_addOptions.testFlag(AddDirNames);
        options.recurse = m_addOptions.testFlag(AddRecurseDirs);
        options.move = m_addOptions.testFlag(AddMove);
        options.update = m_addOptions.testFlag(AddUpdate);
        // Update wins over freshen: with both flags set, only update goes to the engine.
        options.freshen = m_addOptions.testFlag(AddFreshen) && !options.update;
        options.zipTime = m_addOptions.testFlag(AddZipTime);
        options.hiddenFiles = m_addOptions.testFlag(AddHiddenFiles);
        // The specifications are taken out before the engine runs, so they are cleared whatever
        // the engine then does.
        const QList<QByteArray> paths = std::exchange(m_fspecArgs, {});
        result = m_engine->Add(m_rawZipFilename, paths, options, callbacks());
    }
    if (result > 0) List();
    return result;
}

int TZipMaster::Delete() {
    if (m_fspecArgs.isEmpty() && m_selected.isEmpty())
        return message(QStringLiteral("Error - no files selected for deletion")), 0;
    struct stat info {};
    // stat requires an existing file, so a missing archive gets the same message as no archive at
    // all.
    if (m_rawZipFilename.isEmpty() || ::stat(m_rawZipFilename.constData(), &info) != 0)
        return message(QStringLiteral("Error - no zip file specified")), 0;
    if (isSelfExtractor(m_zipFilename))
        return message(QStringLiteral(
                   "Error - this pgm can NOT delete files from a self-extracting archive")),
               0;
    if (m_addDeleteBusy) return 0;
    int result = 0;
    {
        const BusyScope busy(m_addDeleteBusy, m_cancel, m_cancelled);
        // false here: with no selection and no name found, nothing is deleted, rather than every
        // entry.
        const QList<ZipEntryRef> refs = takeRefs(false);
        result = m_engine->Delete(m_rawZipFilename, refs, callbacks());
    }
    if (result > 0) List();
    return result;
}

int TZipMaster::Extract() {
    if (m_extractBusy) return 0;
    const BusyScope busy(m_extractBusy, m_cancel, m_cancelled);
    ZipExtractOptions options;
    struct stat info {};
    // Any base that is not an existing folder, an empty one included, falls back to the current
    // directory.
    const bool isDir = ::stat(m_extrBaseDir.constData(), &info) == 0 && S_ISDIR(info.st_mode);
    const QByteArray base = isDir ? m_extrBaseDir : QFile::encodeName(QDir::currentPath());
    // A slash is appended when missing, so "/tmp/out" becomes "/tmp/out/".
    options.baseDir = base.endsWith('/') ? base : base + '/';
    options.dirNames = m_extrOptions.testFlag(ExtrDirNames);
    options.overwrite = m_extrOptions.testFlag(ExtrOverWrite);
    options.update = m_extrOptions.testFlag(ExtrUpdate);
    options.freshen = m_extrOptions.testFlag(ExtrFreshen) && !options.update;
    options.sizeLimit = m_extrSizeLimit;
    // true here: with nothing selected or named, every entry is extracted. Unlike Add and Delete,
    // the entry list is not read again afterwards.
    return m_engine->Extract(m_rawZipFilename, takeRefs(true), options, callbacks());
}
