/*
 * Answers a file operation's questions and shows its progress. Overwrite questions go to a fresh
 * TOverwriteDlg, and permanent deletion goes to a Yes/No prompt. A window-modal progress dialog is
 * created only after showAfterMs have passed since construction, and its label and bar updates are
 * then throttled. Both cancel() and the window's Cancel stop the operation; either is read on the
 * next progress call.
 */
#include "fileops/FileOpDialogs.h"

#include "core/Prompter.h"
#include "fileops/OverwriteDlg.h"

#include <QCoreApplication>
#include <QFile>
#include <QProgressDialog>

namespace {
// The bar runs from 0 to 1000, so a fraction maps to tenths of a percent.
constexpr int kProgressSteps = 1000;
constexpr int kUpdateEveryMs = 50;
} // namespace

TFileOpDialogs::TFileOpDialogs(QWidget* parent, const QString& verb, int showAfterMs)
    : m_parent(parent), m_verb(verb), m_showAfterMs(showAfterMs) {
    m_started.start();
}

TFileOpDialogs::~TFileOpDialogs() {
    delete m_window;
}

TFileOpFeedback::Overwrite TFileOpDialogs::askOverwrite(const Entry& source, const Entry& target) {
    TOverwriteDlg question(m_parent);
    return question.ask(source, target);
}

bool TFileOpDialogs::askDeletePermanently(const QByteArray& path) {
    return prompter().message(MsgKind::Confirmation,
                              QStringLiteral("\"%1\" cannot be moved to the trash. Delete it "
                                             "permanently?")
                                  .arg(QFile::decodeName(path)),
                              MsgButton::Yes | MsgButton::No) == MsgButton::Yes;
}

bool TFileOpDialogs::progress(const Progress& where) {
    if (m_cancelled) return false;
    if (!m_window) {
        // A quick operation never shows a window; until one appears, every report just lets the
        // work go on.
        if (m_started.elapsed() < m_showAfterMs) return true;
        m_window = new QProgressDialog(m_parent);
        m_window->setObjectName("FileOpProgress");
        m_window->setWindowTitle(m_verb);
        m_window->setWindowModality(Qt::WindowModal);
        m_window->setAutoClose(false);
        m_window->setAutoReset(false);
        m_window->setMinimumDuration(0);
        m_window->setRange(0, kProgressSteps);
        m_window->show();
    } else if (m_lastUpdate.isValid() && m_lastUpdate.elapsed() < kUpdateEveryMs &&
               !where.syncing) {
        return !m_window->wasCanceled();
    }
    m_lastUpdate.start();
    const QString name = QFile::decodeName(where.current.mid(where.current.lastIndexOf('/') + 1));
    m_window->setLabelText(where.syncing ? QStringLiteral("Writing to the device: %1").arg(name)
                                         : QStringLiteral("%1 %2").arg(m_verb, name));
    // Bytes take precedence over entries: 250 of 1000 bytes gives 0.25, which is set as 250 steps.
    double part = 0;
    if (where.totalBytes > 0)
        part = double(where.doneBytes) / double(where.totalBytes);
    else if (where.totalEntries > 0)
        part = double(where.doneEntries) / double(where.totalEntries);
    m_window->setValue(qBound(0, int(part * kProgressSteps), kProgressSteps));
    // Lets the window paint and lets its Cancel click arrive while the operation runs.
    QCoreApplication::processEvents();
    return !m_cancelled && m_window && !m_window->wasCanceled();
}
