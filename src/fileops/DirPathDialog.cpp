/*
 * Builds the window the directory dialogs share and turns its path box into a byte path. A
 * subclass supplies the captions and ActionClick. The base enables the action button only while
 * the box holds text and fills the box from the folder browser. typedPath resolves what was typed,
 * keeping the exact bytes of a start folder set by startAt.
 */
#include "fileops/DirPathDialog.h"

#include "core/CommandGuard.h"
#include "fileops/FileOpsHost.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDirPathDialog::TDirPathDialog(TFileOpsHost& host, const Captions& captions, QWidget* parent)
    : QDialog(parent), m_host(host) {
    setObjectName(QString::fromLatin1(captions.name));
    setWindowTitle(QString::fromLatin1(captions.title));
    setWindowFlag(Qt::Tool);
    // With this set, the browser shows its starting folder shortened.
    BrowseFolder1.ShowStatusText = true;
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QString::fromLatin1(captions.label), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    column->addWidget(Edit1);
    auto* row = new QHBoxLayout;
    BrowseBtn = new QPushButton("Browse", this);
    BrowseBtn->setObjectName("BrowseBtn");
    m_action = new QPushButton(QString::fromLatin1(captions.actionCaption), this);
    m_action->setObjectName(QString::fromLatin1(captions.actionName));
    m_action->setEnabled(false);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    row->addWidget(BrowseBtn);
    row->addStretch();
    row->addWidget(m_action);
    row->addWidget(CancelBtn);
    column->addLayout(row);
    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_action->setEnabled(!text.isEmpty()); });
    connect(BrowseBtn, &QPushButton::clicked, this, Guarded([this] { BrowseBtnClick(); }));
    connect(m_action, &QPushButton::clicked, this, Guarded([this] { ActionClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TDirPathDialog::startAt(const QByteArray& folder) {
    m_start = folder;
    Edit1->setText(QFile::decodeName(folder));
}

// After startAt("/data/x/"), typing "/data/x/new" yields those original bytes plus "new", while a
// plain "new" yields treeDirectory() followed by "new".
QByteArray TDirPathDialog::typedPath() const {
    const QString text = Edit1->text();
    const QString start = QFile::decodeName(m_start);
    // What was typed after the start folder goes on after its own bytes.
    if (!m_start.isEmpty() && text.startsWith(start))
        return m_start + QFile::encodeName(text.mid(start.size()));
    // Text that does not extend the start folder is encoded as a whole; a path without a leading
    // slash is appended to the host's tree directory as it stands.
    const QByteArray path = QFile::encodeName(text);
    return path.startsWith('/') ? path : m_host.treeDirectory() + path;
}

void TDirPathDialog::BrowseBtnClick() {
    const QString folder = BrowseFolder1.Execute();
    if (!folder.isEmpty()) Edit1->setText(folder);
}
