#pragma once

#include "fileops/FileOpFeedback.h"

#include <QDialog>

class QLabel;
class QPushButton;

/// The question before an existing file is replaced, showing both files' sizes and dates.
/// Its result code is one of the answers below; a closed window answers Cancel.
class TOverwriteDlg : public QDialog {
    Q_OBJECT
public:
    enum Answer {
        AnswerCancel = QDialog::Rejected,
        AnswerYes,
        AnswerYesToAll,
        AnswerNo,
        AnswerNoToAll
    };

    explicit TOverwriteDlg(QWidget* parent = nullptr);

    /// Fills the question for one pair of files.
    void prepare(const TFileOpFeedback::Entry& source, const TFileOpFeedback::Entry& target);
    /// Asks through the prompter.
    TFileOpFeedback::Overwrite ask(const TFileOpFeedback::Entry& source,
                                   const TFileOpFeedback::Entry& target);

    QLabel* Question;
    QPushButton* YesBtn;
    QPushButton* YesToAllBtn;
    QPushButton* NoBtn;
    QPushButton* NoToAllBtn;
    QPushButton* CancelBtn;
};
