#pragma once

#include "system/Utilities.h"

#include <QPushButton>

#include <functional>

/// The launcher's hidden run button: it holds one command (a program found for a utility
/// and its arguments) and starts it detached, so the window never waits for it.
class TRBut : public QPushButton {
    Q_OBJECT
public:
    /// Starts a program and returns 0 or the errno of the failed start.
    using Starter = std::function<int(const QString& program, const QStringList& arguments)>;

    explicit TRBut(QWidget* parent = nullptr);

    /// Takes the command of a utility that was looked for; throws KorError with the
    /// choice's message when it found nothing to start (the command is then cleared).
    void setCommandLine(const UtilityChoice& choice);
    QString CommandLine() const { return m_program; }
    /// Starts the command; throws KorError "Error executing program. Error Code:; " + the
    /// error when the start fails.
    void Run();
    /// Replaces how programs are started (tests); the default starts them detached.
    void setStarter(Starter starter) { m_starter = std::move(starter); }

private:
    QString m_program;
    QStringList m_arguments;
    Starter m_starter;
};
