#pragma once

#include "fileops/FileOpFeedback.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>

#include <functional>

/// Answers a file operation's questions from a script and records what it was told.
class ScriptedFeedback : public TFileOpFeedback {
public:
    QList<Overwrite> answers; ///< unanswered questions get Cancel
    QList<QByteArray> askedTargets;
    QList<QByteArray> askedPermanently;
    bool deletePermanently = false;
    qint64 cancelAtBytes = -1; ///< progress answers "cancel" once this much is done
    bool sawSyncing = false;
    int progressCalls = 0;

    Overwrite askOverwrite(const Entry&, const Entry& target) override {
        askedTargets.append(target.path);
        return answers.isEmpty() ? Overwrite::Cancel : answers.takeFirst();
    }
    bool progress(const Progress& where) override {
        ++progressCalls;
        sawSyncing = sawSyncing || where.syncing;
        return cancelAtBytes < 0 || where.doneBytes < cancelAtBytes;
    }
    bool askDeletePermanently(const QByteArray& path) override {
        askedPermanently.append(path);
        return deletePermanently;
    }
};

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

/// Every name in the folder, hidden ones included.
inline QStringList NamesIn(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
