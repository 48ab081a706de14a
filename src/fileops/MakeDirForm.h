#pragma once

#include "fileops/DirPathDialog.h"

/// "New Directory": makes one directory (its parent must exist). The path typed stays for
/// the next use; a relative one is taken in the tree's directory.
class TMakeDirForm : public TDirPathDialog {
    Q_OBJECT
public:
    TMakeDirForm(TFileOpsHost& host, QWidget* parent = nullptr);

    /// Runs the dialog through the prompter, the path box starting at `start` when one is
    /// given; true when a directory was made.
    bool Execute(const QByteArray& start = {});

    QPushButton* CreateBtn;

private:
    void ActionClick() override;
};
