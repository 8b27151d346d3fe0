#include "setup/ProgramGroup.h"

#include "setup/ProgmanProtocol.h"

namespace {

constexpr const char* CreatingGroupText = "Creating Program Group";
constexpr const char* AddingProgramText = "Adding Program To Group";

} // namespace

GroupOutcome CreateProgramGroup(const std::string& groupName, const std::vector<ProgramItem>& items,
                                GroupConversation* conversation, GroupProgress& progress) {
    if (groupName.empty()) {
        return GroupNotNamed;
    }
    if (conversation == nullptr) {
        return GroupNoClient;
    }
    if (!conversation->Initiate()) {
        return GroupNoConversation;
    }
    progress.AddStatusLine(CreatingGroupText);
    const std::string groupCommand = CreateGroupCommand(groupName);
    if (!FitsInMessage(groupCommand)) {
        conversation->Terminate();
        return GroupCommandUnsendable;
    }
    bool accepted = conversation->Execute(groupCommand);
    progress.CountUnitDone();
    if (!accepted) {
        conversation->Terminate();
        return GroupRefused;
    }
    for (auto item = items.begin(); accepted && item != items.end(); ++item) {
        progress.AddStatusLine(AddingProgramText);
        const std::string itemCommand = AddItemCommand(item->commandLine, item->description);
        if (!FitsInMessage(itemCommand)) {
            conversation->Terminate();
            return GroupCommandUnsendable;
        }
        accepted = conversation->Execute(itemCommand);
        progress.CountUnitDone();
    }
    conversation->Terminate();
    return accepted ? GroupMade : GroupItemRefused;
}
