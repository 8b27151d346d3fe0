/*
 * Shows the failure before ending the program, and gives the box no owner so that it can appear
 * even when no window could be created.
 */
#include "core/ui/FatalError.h"

#include "ctlaid/MessageService.h"
#include "ctlaid/QtText.h"
#include "platform/ProgramExit.h"

void FatalError(std::string_view message) {
    Messages().Beep(BeepSound::Default);
    MessageRequest request;
    request.owner = nullptr;
    request.text = ToQString(message);
    request.caption = QStringLiteral("System Error");
    request.icon = MsgIcon::Stop;
    request.buttons = MsgButtons::Ok;
    request.defaultAnswer = MsgAnswer::Ok;
    request.modality = MsgModality::Task;
    Messages().Show(request);
    ExitProgram(0);
}
