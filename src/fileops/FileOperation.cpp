/*
 * Runs one copy, move, delete or rename on byte paths and records how it went. Execute resets the
 * counters, picks the feedback (a wrapper that drops progress under fofSilent) and dispatches by
 * mode. Copy and move hand each source and its target to TFileTransfer, delete goes through TTrash
 * or RemoveTree, and rename moves a single source without replacing anything. Afterwards
 * Completed, Skipped, Failures and AbortByUser describe the run, and Execute returns true only
 * when every source was completed.
 */
#include "fileops/FileOperation.h"

#include "base/FileIo.h"
#include "fileops/Trash.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Trailing slashes are dropped but a lone "/" stays, so "/a/b//" becomes "/a/b" and "/" stays "/".
QByteArray withoutSlash(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QByteArray baseOf(const QByteArray& path) {
    const QByteArray trimmed = withoutSlash(path);
    return trimmed.mid(trimmed.lastIndexOf('/') + 1);
}

// lstat does not follow links, so a dangling link counts as existing and a link to a folder is not
// a folder.
bool exists(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

bool isFolder(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A free name beside the taken one: "name (2).ext", "name (3).ext", ...
QByteArray freeName(const QByteArray& path) {
    // A dot at position 0 is not a suffix, so "report.txt" tries "report (2).txt" while ".profile"
    // tries ".profile (2)"; the loop ends only at a name that does not exist.
    const QByteArray folder = path.left(path.lastIndexOf('/') + 1);
    const QByteArray name = path.mid(folder.size());
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray stem = dot > 0 ? name.left(dot) : name;
    const QByteArray suffix = dot > 0 ? name.mid(dot) : QByteArray();
    for (int n = 2;; ++n) {
        const QByteArray candidate = folder + stem + " (" + QByteArray::number(n) + ")" + suffix;
        if (!exists(candidate)) return candidate;
    }
}

// Stands in when the caller asked for no progress reports.
class SilentFeedback : public TFileOpFeedback {
public:
    explicit SilentFeedback(TFileOpFeedback& inner) : m_inner(inner) {}
    Overwrite askOverwrite(const Entry& source, const Entry& target) override {
        return m_inner.askOverwrite(source, target);
    }
    // Progress is swallowed, but questions still reach the inner feedback because they need an
    // answer.
    bool progress(const Progress&) override { return true; }
    bool askDeletePermanently(const QByteArray& path) override {
        return m_inner.askDeletePermanently(path);
    }

private:
    TFileOpFeedback& m_inner;
};

} // namespace

QString TFileOperation::Source() const {
    QStringList parts;
    for (const QByteArray& source : m_sources)
        parts.append(QFile::decodeName(source));
    return parts.join(';');
}

void TFileOperation::setSource(const QString& source) {
    m_sources.clear();
    for (const QString& part : source.split(';', Qt::SkipEmptyParts))
        m_sources.append(QFile::encodeName(part));
}

QString TFileOperation::Destination() const {
    return QFile::decodeName(m_destination);
}

void TFileOperation::setDestination(const QString& destination) {
    m_destination = QFile::encodeName(destination);
}

bool TFileOperation::Execute(TFileOpFeedback& feedback) {
    // Results are reset so the same object can be executed again.
    m_abortByUser = false;
    m_failures.clear();
    m_completed = 0;
    m_skipped = 0;
    SilentFeedback silent(feedback);
    TFileOpFeedback& used = m_options.testFlag(fofSilent) ? silent : feedback;
    switch (m_mode) {
    case foCopy:
    case foMove:
        transfer(used);
        break;
    case foDelete:
        remove(used);
        break;
    case foRename:
        rename();
        break;
    }
    // A source skipped by fofFilesOnly or left without a target is not counted as completed.
    return m_completed == m_sources.size();
}

QByteArray TFileOperation::targetFor(const QByteArray& source, int index) const {
    // The nth ";" part of the destination is the nth source's target; a source beyond the last
    // part gets an empty target and is passed over.
    if (m_options.testFlag(fofMultiDestFiles)) {
        const QList<QByteArray> targets = m_destination.split(';');
        return index < targets.size() ? withoutSlash(targets[index]) : QByteArray();
    }
    // Destination "/tmp/" and source "/a/b.txt" give "/tmp/b.txt"; destination "/" gives "/b.txt"
    // without a doubled slash.
    return withoutSlash(m_destination) + (m_destination == "/" ? "" : "/") + baseOf(source);
}

void TFileOperation::transfer(TFileOpFeedback& feedback) {
    // A single destination must be an existing folder; a non-folder gives ENOTDIR, a missing path
    // gives ENOENT, and nothing is transferred.
    if (!m_options.testFlag(fofMultiDestFiles) && !isFolder(m_destination)) {
        const int code = exists(m_destination) ? ENOTDIR : ENOENT;
        m_failures.append({m_destination, fileio::ErrorText(code)});
        return;
    }
    // The second argument is true unless fofNoConfirmation is set.
    TFileTransfer transfer(feedback, !m_options.testFlag(fofNoConfirmation));
    transfer.plan(m_sources);
    for (int i = 0; i < m_sources.size() && !transfer.cancelled(); ++i) {
        const QByteArray source = withoutSlash(m_sources[i]);
        if (m_options.testFlag(fofFilesOnly) && isFolder(source)) continue;
        QByteArray target = targetFor(source, i);
        if (target.isEmpty()) continue;
        // The free name is chosen before the transfer starts, so the copy goes to a name beside
        // the taken one.
        if (m_options.testFlag(fofRenameOnCollision) && exists(target)) target = freeName(target);
        const bool done =
            m_mode == foMove ? transfer.move(source, target) : transfer.copy(source, target);
        if (done) ++m_completed;
    }
    // The transfer's own failures and skip count replace what this object held.
    transfer.finish();
    m_abortByUser = transfer.cancelled();
    m_failures = transfer.failures();
    m_skipped = transfer.skipped();
}

void TFileOperation::remove(TFileOpFeedback& feedback) {
    TTrash trash;
    TFileOpFeedback::Progress where;
    where.totalEntries = int(m_sources.size());
    for (const QByteArray& raw : m_sources) {
        const QByteArray source = withoutSlash(raw);
        where.current = source;
        // Progress is reported before each entry is worked on, so the first report for n sources
        // shows 0 of n done.
        if (!feedback.progress(where)) {
            m_abortByUser = true;
            return;
        }
        ++where.doneEntries;
        if (m_options.testFlag(fofFilesOnly) && isFolder(source)) continue;
        QString reason;
        if (m_options.testFlag(fofAllowUndo)) {
            switch (trash.moveToTrash(source, &reason)) {
            case TTrash::Result::Trashed:
                ++m_completed;
                continue;
            case TTrash::Result::Failed:
                m_failures.append({source, reason});
                continue;
            case TTrash::Result::NoTrash:
                if (!feedback.askDeletePermanently(source)) {
                    ++m_skipped;
                    continue;
                }
                // Leaving the switch here falls through to permanent removal, which happens only
                // after the user agreed.
                break;
            }
        }
        if (RemoveTree(source, &reason))
            ++m_completed;
        else
            m_failures.append({source, reason});
    }
}

void TFileOperation::rename() {
    // Rename needs exactly one source; otherwise nothing runs and Execute returns false.
    if (m_sources.size() != 1) return;
    const QByteArray source = withoutSlash(m_sources.first());
    const QByteArray target = withoutSlash(m_destination);
    if (TFileTransfer::renameNoReplace(source, target)) {
        ++m_completed;
        return;
    }
    // errno is saved at once, before later calls can overwrite it.
    const int code = errno;
    m_failures.append({source, code == EEXIST
                                   ? QStringLiteral("A file named \"%1\" exists already.")
                                         .arg(QFile::decodeName(baseOf(target)))
                                   : fileio::ErrorText(code)});
}
