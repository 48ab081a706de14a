/*
 * Holds one found command and starts it through a starter that can be replaced; failures surface
 * as KorError.
 */
#include "system/RBut.h"

#include "base/KorError.h"
#include "system/DetachedStart.h"

TRBut::TRBut(QWidget* parent) : QPushButton(parent), m_starter(&StartDetached) {
    hide();
}

void TRBut::setCommandLine(const UtilityChoice& choice) {
    // Clearing first means a choice that found nothing leaves no earlier command for Run.
    m_program.clear();
    m_arguments.clear();
    if (choice.status != UtilityChoice::Status::Found) throw KorError(choice.message);
    m_program = choice.program;
    m_arguments = choice.arguments;
}

void TRBut::Run() {
    if (m_program.isEmpty()) return;
    if (const int error = m_starter(m_program, m_arguments))
        throw KorError(StartFailedMessage(error));
}
