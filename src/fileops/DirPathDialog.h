#pragma once

#include "fileops/BrowseFolder.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFileOpsHost;

/// The layout both directory dialogs share: a label, the path in `Edit1`, "Browse" filling
/// it from the folder browser, the dialog's own action (enabled while a path is typed) and
/// "Cancel".
class TDirPathDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Edit1;
    QPushButton* BrowseBtn;
    QPushButton* CancelBtn;
    TBrowseFolder BrowseFolder1;

protected:
    struct Captions {
        const char* name;
        const char* title;
        const char* label;
        const char* actionName;
        const char* actionCaption;
    };
    TDirPathDialog(TFileOpsHost& host, const Captions& captions, QWidget* parent);

    /// The action button, made here and named by the dialog.
    QPushButton* actionButton() const { return m_action; }
    virtual void ActionClick() = 0;
    /// The typed path, taken in the tree's directory when relative.
    QByteArray typedPath() const;

    /// Starts the path box at a folder, kept as bytes so a name that is not UTF-8 survives.
    void startAt(const QByteArray& folder);

    TFileOpsHost& m_host;

private:
    void BrowseBtnClick();

    QPushButton* m_action;
    QByteArray m_start;
};
