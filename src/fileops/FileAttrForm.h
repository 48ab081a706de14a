#pragma once

#include "fileops/AttributeState.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

/// "File attributes": read-only, archive, system and hidden of one file. Only the
/// attributes whose box changed are written.
class TFileAttrForm : public QDialog {
    Q_OBJECT
public:
    explicit TFileAttrForm(QWidget* parent = nullptr);

    /// Fills the dialog for the file, runs it through the prompter and, on "OK", writes
    /// what changed (a failed write is shown). True when "OK" was pressed.
    bool Execute(const QByteArray& path);
    /// The fill step alone.
    void prepare(const QByteArray& path);
    /// The FileAttr bits the boxes show.
    quint32 checkedBits() const;

    QLabel* FilePathName;
    QLabel* FileDirName;
    QLabel* ChangeDate;
    QCheckBox* ReadOnlyBox;
    QCheckBox* ArchiveBox;
    QCheckBox* SystemBox;
    QCheckBox* HiddenBox;
    QLabel* HiddenNote; ///< why the hidden box cannot change
    QLabel* DosNote;    ///< why hidden, system and archive cannot be set here
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    QByteArray m_path;
    TAttributeState m_state;
};
