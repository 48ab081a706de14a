#pragma once

#include "fileops/FileOpFeedback.h"
#include "fileops/FileTransfer.h"

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>

enum TFileOpMode { foCopy, foDelete, foMove, foRename };

enum TFileOpFlag {
    fofAllowUndo = 0x001,         ///< delete: to the trash rather than for good
    fofConfirmMouse = 0x002,      ///< kept for its name; no effect
    fofFilesOnly = 0x004,         ///< copy, move, delete: folders among the sources are left
    fofMultiDestFiles = 0x008,    ///< Destination names one target per source (";")
    fofNoConfirmation = 0x010,    ///< replace existing targets without asking
    fofNoConfirmMkDir = 0x020,    ///< kept for its name; folders are always made
    fofRenameOnCollision = 0x040, ///< an existing target makes the copy take a free name
    fofSilent = 0x080,            ///< no progress reports
    fofSimpleProgress = 0x100,    ///< kept for its name; progress is always simple
    fofWantMappingHandle = 0x200, ///< kept for its name; no effect
};
Q_DECLARE_FLAGS(TFileOpFlags, TFileOpFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFileOpFlags)

/// One file operation: copy or move the sources into the destination folder, delete them
/// (to the desktop trash with fofAllowUndo), or rename one source to the destination path.
/// The questions and progress go through the feedback; nothing is shown from here. Paths
/// are bytes; the text forms split and join on ";".
class TFileOperation {
public:
    TFileOpMode Mode() const { return m_mode; }
    void setMode(TFileOpMode mode) { m_mode = mode; }
    TFileOpFlags Options() const { return m_options; }
    void setOptions(TFileOpFlags options) { m_options = options; }
    /// The sources joined with ";" (lossy for names that are not UTF-8).
    QString Source() const;
    void setSource(const QString& source);
    const QList<QByteArray>& Sources() const { return m_sources; }
    void setSources(const QList<QByteArray>& sources) { m_sources = sources; }
    QString Destination() const;
    void setDestination(const QString& destination);
    const QByteArray& rawDestination() const { return m_destination; }
    void setRawDestination(const QByteArray& destination) { m_destination = destination; }
    QString Title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    /// Runs the operation; true when every source was done. After it: AbortByUser when the
    /// user cancelled, Failures the entries that failed with their reasons, Completed the
    /// sources that were done whole, and Skipped the targets the user kept.
    bool Execute(TFileOpFeedback& feedback);
    bool AbortByUser() const { return m_abortByUser; }
    const QList<TFileOpFailure>& Failures() const { return m_failures; }
    int Completed() const { return m_completed; }
    int Skipped() const { return m_skipped; }

private:
    void transfer(TFileOpFeedback& feedback);
    void remove(TFileOpFeedback& feedback);
    void rename();
    QByteArray targetFor(const QByteArray& source, int index) const;

    TFileOpMode m_mode = foCopy;
    TFileOpFlags m_options;
    QList<QByteArray> m_sources;
    QByteArray m_destination;
    QString m_title;
    bool m_abortByUser = false;
    QList<TFileOpFailure> m_failures;
    int m_completed = 0;
    int m_skipped = 0;
};
