/*
 * Shows one file's read-only, archive, system and hidden attributes as check boxes and writes back
 * the changes. Execute calls prepare, which reads a TAttributeState and keeps it along with the
 * path. It then runs the dialog modally and calls WriteChangedAttributes to compare that stored
 * state with checkedBits, so prepare must run before any write. Boxes the file system cannot set
 * are disabled, and a note says why.
 */
#include "fileops/FileAttrForm.h"

#include "browser/FileAttributes.h"
#include "core/Prompter.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TFileAttrForm::TFileAttrForm(QWidget* parent) : QDialog(parent) {
    setObjectName("FileAttrForm");
    setWindowTitle("File attributes");
    auto* column = new QVBoxLayout(this);
    // Each helper creates a widget, names it so it can be found by objectName, and places it;
    // labels use plain text so a file name is never read as rich text.
    const auto label = [&](QLabel*& target, const char* name) {
        target = new QLabel(this);
        target->setObjectName(QString::fromLatin1(name));
        target->setTextFormat(Qt::PlainText);
        column->addWidget(target);
    };
    label(FilePathName, "FilePathName");
    label(FileDirName, "FileDirName");
    label(ChangeDate, "ChangeDate");
    auto* group = new QGroupBox("Attributes", this);
    auto* grid = new QGridLayout(group);
    const auto box = [&](QCheckBox*& target, const char* name, const char* caption, int row) {
        target = new QCheckBox(QString::fromLatin1(caption), group);
        target->setObjectName(QString::fromLatin1(name));
        grid->addWidget(target, row, 0);
    };
    box(ReadOnlyBox, "ReadOnlyBox", "&Read Only", 0);
    box(ArchiveBox, "ArchiveBox", "&Archive", 1);
    box(SystemBox, "SystemBox", "&System", 2);
    box(HiddenBox, "HiddenBox", "&Hidden", 3);
    // Placed beside the hidden box, in its row 3.
    HiddenNote = new QLabel(group);
    HiddenNote->setObjectName("HiddenNote");
    grid->addWidget(HiddenNote, 3, 1);
    DosNote = new QLabel(group);
    DosNote->setObjectName("DosNote");
    DosNote->setWordWrap(true);
    grid->addWidget(DosNote, 4, 0, 1, 2);
    column->addWidget(group);
    auto* row = new QHBoxLayout;
    row->addStretch();
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    row->addWidget(OKBtn);
    row->addWidget(CancelBtn);
    column->addLayout(row);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFileAttrForm::prepare(const QByteArray& path) {
    m_path = path;
    m_state = TAttributeState::read(path);
    // With no slash, slash is -1, so FileDirName gets the whole path and FilePathName is empty;
    // "/home/a/b.txt" gives "b.txt" and "/home/a/".
    const qsizetype slash = path.lastIndexOf('/');
    FileDirName->setText(QFile::decodeName(path.mid(slash + 1)));
    FilePathName->setText(QFile::decodeName(path.left(slash + 1)));
    ChangeDate->setText(QLocale().toString(m_state.modified, QLocale::ShortFormat));
    ReadOnlyBox->setChecked(m_state.bits & FileAttr::ReadOnly);
    ArchiveBox->setChecked(m_state.bits & FileAttr::Archive);
    SystemBox->setChecked(m_state.bits & FileAttr::System);
    HiddenBox->setChecked(m_state.bits & FileAttr::Hidden);
    // These three depend on the extended attribute; read-only stays enabled because it is only a
    // permission bit.
    ArchiveBox->setEnabled(m_state.dosSettable);
    SystemBox->setEnabled(m_state.dosSettable);
    // A leading dot keeps the file hidden whatever the box says, so the box is shown checked and
    // locked.
    HiddenBox->setEnabled(m_state.dosSettable && !m_state.dotHidden);
    HiddenNote->setText(m_state.dotHidden ? QStringLiteral("(the name starts with a dot)")
                                          : QString());
    DosNote->setText(m_state.dosSettable ? QString() : m_state.dosRefusal);
}

quint32 TFileAttrForm::checkedBits() const {
    // Disabled boxes still count here; their bits either equal what was read or are dot-locked, so
    // WriteChangedAttributes writes nothing for them.
    quint32 bits = 0;
    if (ReadOnlyBox->isChecked()) bits |= FileAttr::ReadOnly;
    if (ArchiveBox->isChecked()) bits |= FileAttr::Archive;
    if (SystemBox->isChecked()) bits |= FileAttr::System;
    if (HiddenBox->isChecked()) bits |= FileAttr::Hidden;
    return bits;
}

bool TFileAttrForm::Execute(const QByteArray& path) {
    prepare(path);
    setResult(Rejected);
    if (prompter().execDialog(*this) != QDialog::Accepted) return false;
    QString reason;
    // A failed write is only reported, and Execute still returns true because OK was pressed.
    if (!WriteChangedAttributes(m_path, m_state, checkedBits(), &reason))
        prompter().message(MsgKind::Error,
                           QStringLiteral("Cannot change the attributes of \"%1\". %2")
                               .arg(QFile::decodeName(m_path), reason),
                           MsgButton::Ok);
    return true;
}
