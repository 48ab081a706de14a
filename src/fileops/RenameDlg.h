#pragma once

#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

/// "Rename File": renames one file of the tree's directory. A new name without an
/// extension takes the old one's; an existing file is never replaced.
class TRenameDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRenameDlg(QWidget* parent = nullptr);

    /// Fills the dialog for the file (its stored name) in the directory and runs it through
    /// the prompter; true when the file was renamed.
    bool Execute(const QByteArray& directory, const QByteArray& rawName);
    /// The activation step: directory, old name, empty new name.
    void prepare(const QByteArray& directory, const QByteArray& rawName);

    QLabel* CurrentDir;
    QLineEdit* FromFileName;
    QLineEdit* ToFileName;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void OKBtnClick();

    QByteArray m_directory;
    QByteArray m_rawName;
};
