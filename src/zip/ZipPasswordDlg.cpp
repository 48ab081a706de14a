/*
 * Builds a password prompt that names the archive, with a masked line edit and OK and Cancel
 * buttons wired to accept and reject. Ask makes a fresh dialog on the stack and runs it through
 * the shared prompter's execDialog rather than exec.
 */
#include "zip/ZipPasswordDlg.h"

#include "core/Prompter.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TZipPasswordDlg::TZipPasswordDlg(const QString& archive, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ZipPasswordDlg"));
    setWindowTitle(QStringLiteral("Password"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Password for the encrypted files of " + archive + ":", this));
    PasswordEdit = new QLineEdit(this);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setEchoMode(QLineEdit::Password);
    layout->addWidget(PasswordEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<QByteArray> TZipPasswordDlg::Ask(const QString& archive) {
    TZipPasswordDlg dialog(archive);
    // Any result other than Accepted, such as Cancel or closing the window, gives nullopt. An
    // accepted empty field gives an empty byte array, which callers can tell apart from nullopt.
    if (prompter().execDialog(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.PasswordEdit->text().toUtf8();
}
