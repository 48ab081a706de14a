#pragma once

#include <QByteArray>
#include <QDialog>

#include <optional>

class QLineEdit;

/// Asks once per command for the password of an archive's encrypted entries.
class TZipPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TZipPasswordDlg(const QString& archive, QWidget* parent = nullptr);

    /// Runs the dialog through the prompter; nothing when cancelled.
    static std::optional<QByteArray> Ask(const QString& archive);

    QLineEdit* PasswordEdit;
};
