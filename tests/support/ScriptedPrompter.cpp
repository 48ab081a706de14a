/*
 * Stands in for the user: each prompt method records the question in a public list, then answers
 * with the next item of its own queue. An empty queue yields a fallback and bumps unanswered, so a
 * test can check that every question was scripted. Construction installs the object through
 * setPrompter and destruction clears it.
 */
#include "ScriptedPrompter.h"

#include <QDialog>

namespace {
template <class T> T take(QQueue<T>& queue, const T& fallback, int& unanswered) {
    if (!queue.isEmpty()) return queue.dequeue();
    ++unanswered;
    return fallback;
}
} // namespace

ScriptedPrompter::ScriptedPrompter() {
    setPrompter(this);
}
ScriptedPrompter::~ScriptedPrompter() {
    setPrompter(nullptr);
}

MsgButton ScriptedPrompter::message(MsgKind kind, const QString& text, MsgButtons buttons) {
    messages.append({kind, text, buttons});
    if (onMessage) onMessage();
    // With both No and Cancel offered and nothing queued, the answer is Cancel.
    const MsgButton fallback = buttons.testFlag(MsgButton::Cancel) ? MsgButton::Cancel
                               : buttons.testFlag(MsgButton::No)   ? MsgButton::No
                                                                   : MsgButton::Ok;
    return take(m_buttons, fallback, unanswered);
}

QStringList ScriptedPrompter::openFiles(FileRequest& request) {
    fileRequests.append(request);
    return take(m_files, QStringList(), unanswered);
}

QString ScriptedPrompter::saveFile(FileRequest& request) {
    // The filter is set before the request is recorded, so fileRequests shows the scripted choice;
    // only the first name of a queued list is returned, and an empty list gives an empty name.
    if (!m_filters.isEmpty()) request.selectedFilter = m_filters.dequeue();
    fileRequests.append(request);
    const QStringList files = take(m_files, QStringList(), unanswered);
    return files.isEmpty() ? QString() : files.first();
}

QString ScriptedPrompter::browseFolder(const QString&, const QString&) {
    return take(m_folders, QString(), unanswered);
}

std::optional<QColor> ScriptedPrompter::chooseColor(const QColor&) {
    return take(m_colors, std::optional<QColor>(), unanswered);
}

std::optional<QFont> ScriptedPrompter::chooseFont(const QFont&) {
    return take(m_fonts, std::optional<QFont>(), unanswered);
}

bool ScriptedPrompter::choosePrinter(QPrinter&) {
    return take(m_printers, false, unanswered);
}
// Both printer prompts draw from one queue, in call order.
bool ScriptedPrompter::setupPrinter(QPrinter&) {
    return take(m_printers, false, unanswered);
}

int ScriptedPrompter::execDialog(QDialog& dialog) {
    dialogsShown.append(dialog.objectName());
    const auto play = take(m_dialogs, std::function<int(QDialog&)>(), unanswered);
    // With no scripted function the dialog counts as rejected, as if the user closed it.
    return play ? play(dialog) : int(QDialog::Rejected);
}

QStringList ScriptedPrompter::messageTexts() const {
    QStringList texts;
    for (const PromptRecord& record : messages)
        texts.append(record.text);
    return texts;
}
