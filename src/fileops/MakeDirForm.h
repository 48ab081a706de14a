#pragma once

#include "fileops/BrowseFolder.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFileOpsHost;

/// "New Directory": makes one directory (its parent must exist). The path typed stays for
/// the next use; a relative one is taken in the tree's directory.
class TMakeDirForm : public QDialog {
    Q_OBJECT
public:
    TMakeDirForm(TFileOpsHost& host, QWidget* parent = nullptr);

    /// Runs the dialog through the prompter; true when a directory was made.
    bool Execute();

    QLineEdit* Edit1;
    QPushButton* BrowseBtn;
    QPushButton* CreateBtn;
    QPushButton* CancelBtn;
    TBrowseFolder BrowseFolder1;

private:
    void BrowseBtnClick();
    void CreateBtnClick();

    TFileOpsHost& m_host;
};
