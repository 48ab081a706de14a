#pragma once

#include "fileops/DirPathDialog.h"

/// "Delete Directory (including all sub-directories & files)": moves a directory with
/// everything below it to the trash (asking before deleting for good where there is none).
class TDelDirForm : public TDirPathDialog {
    Q_OBJECT
public:
    TDelDirForm(TFileOpsHost& host, QWidget* parent = nullptr);

    /// Empties the path and runs the dialog through the prompter; true when deleted.
    bool Execute();

    QPushButton* DeleteBtn;

private:
    void ActionClick() override;
};
