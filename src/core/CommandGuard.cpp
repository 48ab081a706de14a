#include "core/CommandGuard.h"

#include "base/KorError.h"
#include "core/Prompter.h"

// Runs a command and turns a KorError or a standard exception into an error message; a KorAbort
// ends it silently. Returns whether the command finished.
bool RunGuarded(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const KorAbort&) {
    } catch (const KorError& error) {
        prompter().message(MsgKind::Error, error.text(), MsgButton::Ok);
    } catch (const std::exception& error) {
        prompter().message(MsgKind::Error, QString::fromUtf8(error.what()), MsgButton::Ok);
    }
    return false;
}
