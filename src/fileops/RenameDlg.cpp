/*
 * Builds the rename dialog and renames through a TFileOperation in foRename mode with quiet
 * feedback. prepare() stores the directory, ending in a slash, and the stored name bytes.
 * OKBtnClick() checks both names, completes the new one and joins each to that directory. Only a
 * successful operation accepts the dialog; any refusal or failure shows an error and leaves it
 * open.
 */
#include "fileops/RenameDlg.h"

#include "core/CommandGuard.h"
#include "core/Prompter.h"
#include "fileops/FileOperation.h"
#include "fileops/FileOpsRules.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TRenameDlg::TRenameDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("RenameDlg");
    setWindowTitle("Rename File");
    setWindowFlag(Qt::Tool);
    auto* grid = new QGridLayout(this);
    CurrentDir = new QLabel(this);
    CurrentDir->setObjectName("CurrentDir");
    CurrentDir->setTextFormat(Qt::PlainText);
    grid->addWidget(CurrentDir, 0, 0, 1, 2);
    grid->addWidget(new QLabel("From:", this), 1, 0);
    FromFileName = new QLineEdit(this);
    FromFileName->setObjectName("FromFileName");
    grid->addWidget(FromFileName, 1, 1);
    grid->addWidget(new QLabel("To:", this), 2, 0);
    ToFileName = new QLineEdit(this);
    ToFileName->setObjectName("ToFileName");
    grid->addWidget(ToFileName, 2, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    OKBtn = new QPushButton("&OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("&Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    row->addWidget(OKBtn);
    row->addWidget(CancelBtn);
    grid->addLayout(row, 3, 0, 1, 2);
    connect(OKBtn, &QPushButton::clicked, this, Guarded([this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TRenameDlg::prepare(const QByteArray& directory, const QByteArray& rawName) {
    // A missing slash is added so names can be appended directly: "/tmp" becomes "/tmp/".
    m_directory = directory.endsWith('/') ? directory : directory + '/';
    m_rawName = rawName;
    CurrentDir->setText(QFile::decodeName(m_directory));
    FromFileName->setText(QFile::decodeName(rawName));
    // The new name starts empty and takes the focus on every run.
    ToFileName->clear();
    ToFileName->setFocus();
}

bool TRenameDlg::Execute(const QByteArray& directory, const QByteArray& rawName) {
    prepare(directory, rawName);
    setResult(Rejected);
    return prompter().execDialog(*this) == QDialog::Accepted;
}

void TRenameDlg::OKBtnClick() {
    const QString from = FromFileName->text();
    QString to = ToFileName->text();
    if (from.isEmpty() || to.isEmpty()) {
        prompter().message(MsgKind::Error, "You have to complete both sections !", MsgButton::Ok);
        return;
    }
    // Each name goes through NameRefusal; the first refusal text is shown and nothing is renamed.
    for (const QString& name : {from, to}) {
        const QString refusal = NameRefusal(name);
        if (!refusal.isEmpty()) {
            prompter().message(MsgKind::Error, refusal, MsgButton::Ok);
            return;
        }
    }
    to = CompleteRenameTarget(from, to);
    // The completed name is shown, so the box and any error message name what was actually tried.
    ToFileName->setText(to);
    // The name as shown may be lossy; while it is unchanged the stored bytes are used.
    const QByteArray rawFrom =
        from == QFile::decodeName(m_rawName) ? m_rawName : QFile::encodeName(from);
    TFileOperation rename;
    rename.setMode(foRename);
    rename.setSources({m_directory + rawFrom});
    // The target is always encoded from the typed text, never taken from stored bytes.
    rename.setRawDestination(m_directory + QFile::encodeName(to));
    TQuietFeedback quiet;
    if (!rename.Execute(quiet)) {
        // The first recorded failure supplies the reason; with none, the message ends after the
        // two names.
        const QString reason =
            rename.Failures().isEmpty() ? QString() : rename.Failures().first().reason;
        prompter().message(
            MsgKind::Error,
            QStringLiteral("Cannot rename \"%1\" to \"%2\". %3").arg(from, to, reason),
            MsgButton::Ok);
        return;
    }
    accept();
}
