#pragma once

#include "fileops/FileOpFeedback.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QWidget;

/// The program's side of a running file operation: the overwrite question and the
/// permanent-delete question through the prompter, and a progress window with Cancel that
/// appears once the work has taken longer than `showAfterMs`.
class TFileOpDialogs : public TFileOpFeedback {
public:
    /// `verb` starts the progress line ("Copying", "Moving", "Deleting").
    TFileOpDialogs(QWidget* parent, const QString& verb, int showAfterMs = 500);
    ~TFileOpDialogs() override;

    Overwrite askOverwrite(const Entry& source, const Entry& target) override;
    bool progress(const Progress& where) override;
    bool askDeletePermanently(const QByteArray& path) override;

    /// The progress window once it shows (objectName "FileOpProgress"), else nullptr.
    QProgressDialog* progressWindow() const { return m_window; }
    /// Stops the operation at its next progress step, as the window's Cancel does.
    void cancel() { m_cancelled = true; }

private:
    QWidget* m_parent;
    QString m_verb;
    int m_showAfterMs;
    QElapsedTimer m_started;
    QElapsedTimer m_lastUpdate;
    QPointer<QProgressDialog> m_window;
    bool m_cancelled = false;
};
