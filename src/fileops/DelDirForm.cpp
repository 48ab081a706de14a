#include "fileops/DelDirForm.h"

#include "core/CommandGuard.h"
#include "core/Prompter.h"
#include "fileops/FileOpDialogs.h"
#include "fileops/FileOperation.h"
#include "fileops/FileOpsHost.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDelDirForm::TDelDirForm(TFileOpsHost& host, QWidget* parent) : QDialog(parent), m_host(host) {
    setObjectName("DelDirForm");
    setWindowTitle("Delete Directory (including all sub-directories & files)");
    setWindowFlag(Qt::Tool);
    BrowseFolder1.ShowStatusText = true;
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("Delete directory", this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    column->addWidget(Edit1);
    auto* row = new QHBoxLayout;
    BrowseBtn = new QPushButton("Browse", this);
    BrowseBtn->setObjectName("BrowseBtn");
    DeleteBtn = new QPushButton("Delete", this);
    DeleteBtn->setObjectName("DeleteBtn");
    DeleteBtn->setEnabled(false);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    row->addWidget(BrowseBtn);
    row->addStretch();
    row->addWidget(DeleteBtn);
    row->addWidget(CancelBtn);
    column->addLayout(row);
    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { DeleteBtn->setEnabled(!text.isEmpty()); });
    connect(BrowseBtn, &QPushButton::clicked, this, Guarded([this] { BrowseBtnClick(); }));
    connect(DeleteBtn, &QPushButton::clicked, this, Guarded([this] { DeleteBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDelDirForm::Execute() {
    Edit1->clear();
    setResult(Rejected);
    return prompter().execDialog(*this) == QDialog::Accepted;
}

void TDelDirForm::BrowseBtnClick() {
    const QString folder = BrowseFolder1.Execute();
    if (!folder.isEmpty()) Edit1->setText(folder);
}

void TDelDirForm::DeleteBtnClick() {
    if (prompter().message(MsgKind::Confirmation,
                           "Are you sure you wish to delete this directory ?",
                           MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    QByteArray path = QFile::encodeName(Edit1->text());
    if (!path.startsWith('/')) path = m_host.treeDirectory() + path;
    // The tree must not stay inside what goes.
    m_host.moveTreeToDriveRoot();
    TFileOperation remove;
    remove.setMode(foDelete);
    remove.setOptions(fofAllowUndo | fofNoConfirmation);
    remove.setSources({path});
    TFileOpDialogs dialogs(m_host.parentWindow(), "Deleting");
    const bool done = remove.Execute(dialogs);
    if (!done) {
        if (remove.Failures().isEmpty()) return; // the user kept it
        prompter().message(
            MsgKind::Error,
            QStringLiteral("Delete Error !\n%1").arg(remove.Failures().first().reason),
            MsgButton::Ok);
        return;
    }
    m_host.refreshTree();
    m_host.refreshZipExtractTree({});
    prompter().message(MsgKind::Information, "Directory deleted", MsgButton::Ok);
    accept();
}
