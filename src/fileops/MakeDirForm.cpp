#include "fileops/MakeDirForm.h"

#include "core/CommandGuard.h"
#include "core/Prompter.h"
#include "fileops/FileOpsHost.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

TMakeDirForm::TMakeDirForm(TFileOpsHost& host, QWidget* parent) : QDialog(parent), m_host(host) {
    setObjectName("MakeDirForm");
    setWindowTitle("New Directory");
    setWindowFlag(Qt::Tool);
    BrowseFolder1.ShowStatusText = true;
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("New directory :", this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    column->addWidget(Edit1);
    auto* row = new QHBoxLayout;
    BrowseBtn = new QPushButton("Browse", this);
    BrowseBtn->setObjectName("BrowseBtn");
    CreateBtn = new QPushButton("Create !", this);
    CreateBtn->setObjectName("CreateBtn");
    CreateBtn->setEnabled(false);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    row->addWidget(BrowseBtn);
    row->addStretch();
    row->addWidget(CreateBtn);
    row->addWidget(CancelBtn);
    column->addLayout(row);
    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { CreateBtn->setEnabled(!text.isEmpty()); });
    connect(BrowseBtn, &QPushButton::clicked, this, Guarded([this] { BrowseBtnClick(); }));
    connect(CreateBtn, &QPushButton::clicked, this, Guarded([this] { CreateBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TMakeDirForm::Execute() {
    setResult(Rejected);
    return prompter().execDialog(*this) == QDialog::Accepted;
}

void TMakeDirForm::BrowseBtnClick() {
    const QString folder = BrowseFolder1.Execute();
    if (!folder.isEmpty()) Edit1->setText(folder);
}

void TMakeDirForm::CreateBtnClick() {
    QByteArray path = QFile::encodeName(Edit1->text());
    if (!path.startsWith('/')) path = m_host.treeDirectory() + path;
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    if (::mkdir(path.constData(), 0777) != 0) {
        prompter().message(MsgKind::Warning, "Cannot create directory", MsgButton::Ok);
        return;
    }
    m_host.refreshTree();
    m_host.refreshZipExtractTree(path + '/');
    prompter().message(MsgKind::Information, "New directory created", MsgButton::Ok);
    accept();
}
