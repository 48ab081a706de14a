#pragma once

#include "fileops/BrowseFolder.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFileOpsHost;

/// "Delete Directory (including all sub-directories & files)": moves a directory with
/// everything below it to the trash (asking before deleting for good where there is none).
class TDelDirForm : public QDialog {
    Q_OBJECT
public:
    TDelDirForm(TFileOpsHost& host, QWidget* parent = nullptr);

    /// Empties the path and runs the dialog through the prompter; true when deleted.
    bool Execute();

    QLineEdit* Edit1;
    QPushButton* BrowseBtn;
    QPushButton* DeleteBtn;
    QPushButton* CancelBtn;
    TBrowseFolder BrowseFolder1;

private:
    void BrowseBtnClick();
    void DeleteBtnClick();

    TFileOpsHost& m_host;
};
