/*
 * Builds and runs the non-modal "Zip Messages" tool window: a label, a read-only log, a hidden
 * progress bar and two buttons whose clicks go through Guarded handlers. Logged lines wait in
 * m_pending until a 50 ms single-shot timer appends them to the memo in one block, so a burst of
 * Log calls costs one widget update; ClearLog and FlushLog both stop that timer. Cancel goes
 * through TZipMaster: while it is busy the click asks it to cancel and the window stays open. Each
 * show centres the window on the primary screen, and each show or activation re-enables Cancel.
 */
#include "zip/Msgform.h"

#include "core/CommandGuard.h"
#include "kit/ProgressBar3D.h"
#include "zip/ZipMaster.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TMsgform::TMsgform(TZipMaster& master, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_master(master) {
    setObjectName(QStringLiteral("Msgform"));
    setWindowTitle(QStringLiteral("Zip Messages"));
    setSizeGripEnabled(true);
    setModal(false);
    resize(420, 300);
    auto* layout = new QVBoxLayout(this);
    FileBeingManipulated = new QLabel(QStringLiteral("File being manipulated"), this);
    FileBeingManipulated->setObjectName(QStringLiteral("FileBeingManipulated"));
    layout->addWidget(FileBeingManipulated);
    MsgMemo = new QPlainTextEdit(this);
    MsgMemo->setObjectName(QStringLiteral("MsgMemo"));
    MsgMemo->setReadOnly(true);
    MsgMemo->setUndoRedoEnabled(false);
    MsgMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(MsgMemo, 1);
    ProgressBar1 = new TProgressBar3D(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    CancelBut = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBut->setObjectName(QStringLiteral("CancelBut"));
    CancelBut->setToolTip(QStringLiteral("Cancel the current process"));
    CancelBut->setAutoDefault(false);
    DismissBut = new QPushButton(QStringLiteral("OK"), this);
    DismissBut->setObjectName(QStringLiteral("DismissBut"));
    DismissBut->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(CancelBut);
    buttons->addWidget(DismissBut);
    layout->addLayout(buttons);
    connect(CancelBut, &QPushButton::clicked, this, Guarded([this] { CancelButClick(); }));
    connect(DismissBut, &QPushButton::clicked, this, Guarded([this] { DismissButClick(); }));
    // Single-shot and only started when idle (see Log), so the first line of a burst fixes when
    // the burst is shown: lines logged within the next 50 ms go out with it.
    m_flush.setSingleShot(true);
    m_flush.setInterval(50);
    connect(&m_flush, &QTimer::timeout, this, [this] { FlushLog(); });
}

void TMsgform::ClearLog() {
    m_pending.clear();
    m_flush.stop();
    MsgMemo->clear();
}

void TMsgform::Log(const QString& line) {
    m_pending.append(line);
    // Restarting an active timer would push the flush back with every line; leaving it running
    // caps the delay of any line at about 50 ms.
    if (!m_flush.isActive()) m_flush.start();
}

void TMsgform::FlushLog() {
    m_flush.stop();
    if (m_pending.isEmpty()) return;
    // One append for the whole batch: the joined lines go in as new text below what is already
    // shown.
    MsgMemo->appendPlainText(m_pending.join('\n'));
    m_pending.clear();
}

QString TMsgform::LogText() const {
    return MsgMemo->toPlainText();
}

void TMsgform::CancelButClick() {
    // While a command runs, the window stays open so its log can still be read after the cancel.
    if (m_master.Busy())
        m_master.Cancel();
    else
        close();
}

void TMsgform::DismissButClick() {
    close();
}

void TMsgform::FormActivate() {
    CancelBut->setEnabled(true);
}

void TMsgform::showEvent(QShowEvent* event) {
    // Runs on every show, not just the first, so a window moved by the user comes back centred.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormActivate();
    QDialog::showEvent(event);
}

void TMsgform::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The base handler runs first; Cancel is then re-enabled whenever this window becomes the
    // active one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}
