/*
 * Runs the New Directory dialog and makes the typed path with a single mkdir, so its parent must
 * exist. On success it refreshes the host's tree and announces the new folder.
 */
#include "fileops/MakeDirForm.h"

#include "core/Prompter.h"
#include "fileops/FileOpsHost.h"

#include <QLineEdit>

#include <sys/stat.h>

TMakeDirForm::TMakeDirForm(TFileOpsHost& host, QWidget* parent)
    : TDirPathDialog(host,
                     {"MakeDirForm", "New Directory", "New directory :", "CreateBtn", "Create !"},
                     parent),
      CreateBtn(actionButton()) {}

bool TMakeDirForm::Execute(const QByteArray& start) {
    if (!start.isEmpty()) startAt(start);
    setResult(Rejected);
    return prompter().execDialog(*this) == QDialog::Accepted;
}

void TMakeDirForm::ActionClick() {
    QByteArray path = typedPath();
    // Trailing slashes are dropped but a lone "/" stays: "a/b//" becomes "a/b".
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    // The umask narrows 0777, and any failure leaves the dialog open.
    if (::mkdir(path.constData(), 0777) != 0) {
        prompter().message(MsgKind::Warning, "Cannot create directory", MsgButton::Ok);
        return;
    }
    m_host.refreshTree();
    m_host.directoriesChanged(path + '/');
    prompter().message(MsgKind::Information, "New directory created", MsgButton::Ok);
    accept();
}
