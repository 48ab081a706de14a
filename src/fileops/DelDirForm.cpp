/*
 * Deletes a typed directory tree after a Yes/No confirmation, using a trash-allowing delete
 * operation whose questions and progress go through TFileOpDialogs. On success it refreshes the
 * host's tree, reports the change and closes the dialog as accepted. On failure it shows the first
 * failure's reason and leaves the dialog open.
 */
#include "fileops/DelDirForm.h"

#include "core/Prompter.h"
#include "fileops/FileOpDialogs.h"
#include "fileops/FileOperation.h"
#include "fileops/FileOpsHost.h"

#include <QLineEdit>

TDelDirForm::TDelDirForm(TFileOpsHost& host, QWidget* parent)
    : TDirPathDialog(host,
                     {"DelDirForm", "Delete Directory (including all sub-directories & files)",
                      "Delete directory", "DeleteBtn", "Delete"},
                     parent),
      DeleteBtn(actionButton()) {}

bool TDelDirForm::Execute() {
    Edit1->clear();
    // Preset so that a dialog closed any other way reads as rejected.
    setResult(Rejected);
    return prompter().execDialog(*this) == QDialog::Accepted;
}

void TDelDirForm::ActionClick() {
    if (prompter().message(MsgKind::Confirmation,
                           "Are you sure you wish to delete this directory ?",
                           MsgButton::Yes | MsgButton::No) != MsgButton::Yes)
        return;
    const QByteArray path = typedPath();
    // The tree must not stay inside what goes.
    m_host.moveTreeToDriveRoot();
    TFileOperation remove;
    remove.setMode(foDelete);
    // fofAllowUndo sends the tree to the trash; where a volume has none, the dialogs ask before
    // deleting it for good.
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
    m_host.directoriesChanged({});
    prompter().message(MsgKind::Information, "Directory deleted", MsgButton::Ok);
    accept();
}
