/*
 * Builds the replace question with five answer buttons and maps the dialog's result code to a
 * TFileOpFeedback::Overwrite answer. ask() fills the text through prepare() and runs the dialog
 * through the prompter. Each button ends the dialog with its own Answer code, and any other result
 * maps to Cancel.
 */
#include "fileops/OverwriteDlg.h"

#include "core/Prompter.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One indented line per file; the size and date use the default QLocale, with the date in its
// short format.
QString describe(const TFileOpFeedback::Entry& entry) {
    const QLocale locale;
    return QStringLiteral("    %1 bytes, modified on %2")
        .arg(locale.toString(entry.size), locale.toString(entry.modified, QLocale::ShortFormat));
}

} // namespace

TOverwriteDlg::TOverwriteDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("OverwriteDlg");
    setWindowTitle("Confirm File Replace");
    auto* column = new QVBoxLayout(this);
    Question = new QLabel(this);
    Question->setObjectName("Question");
    // Plain text, so a file name that looks like markup is shown as it is.
    Question->setTextFormat(Qt::PlainText);
    column->addWidget(Question);
    auto* row = new QHBoxLayout;
    // Makes a button into the given member, adds it to the row and ends the dialog with its Answer
    // code when clicked.
    const auto button = [&](QPushButton*& target, const char* name, const char* caption, int code) {
        target = new QPushButton(QString::fromLatin1(caption), this);
        target->setObjectName(QString::fromLatin1(name));
        row->addWidget(target);
        connect(target, &QPushButton::clicked, this, [this, code] { done(code); });
    };
    button(YesBtn, "YesBtn", "&Yes", AnswerYes);
    button(YesToAllBtn, "YesToAllBtn", "Yes to &All", AnswerYesToAll);
    button(NoBtn, "NoBtn", "&No", AnswerNo);
    button(NoToAllBtn, "NoToAllBtn", "No to A&ll", AnswerNoToAll);
    button(CancelBtn, "CancelBtn", "&Cancel", AnswerCancel);
    YesBtn->setDefault(true);
    column->addLayout(row);
}

void TOverwriteDlg::prepare(const TFileOpFeedback::Entry& source,
                            const TFileOpFeedback::Entry& target) {
    // Only the target's last path part is shown; with no slash, lastIndexOf gives -1 and the whole
    // path is used.
    const QString name = QFile::decodeName(target.path.mid(target.path.lastIndexOf('/') + 1));
    Question->setText(QStringLiteral("This folder already contains a file named \"%1\".\n\n"
                                     "Would you like to replace the existing file\n%2\n\n"
                                     "with this one?\n%3")
                          .arg(name, describe(target), describe(source)));
}

TFileOpFeedback::Overwrite TOverwriteDlg::ask(const TFileOpFeedback::Entry& source,
                                              const TFileOpFeedback::Entry& target) {
    prepare(source, target);
    setResult(Rejected);
    switch (prompter().execDialog(*this)) {
    case AnswerYes:
        return TFileOpFeedback::Overwrite::Yes;
    case AnswerYesToAll:
        return TFileOpFeedback::Overwrite::YesToAll;
    case AnswerNo:
        return TFileOpFeedback::Overwrite::No;
    case AnswerNoToAll:
        return TFileOpFeedback::Overwrite::NoToAll;
    default:
        return TFileOpFeedback::Overwrite::Cancel;
    }
}
