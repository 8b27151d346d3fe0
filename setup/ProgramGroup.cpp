/*
 * Drives one conversation from Initiate to Terminate, sending the group's command first because
 * the service adds items to the group it made current. Once Initiate has succeeded, each way out
 * calls Terminate, and the first failure ends the work.
 */
#include "setup/ProgramGroup.h"

#include "setup/ProgmanProtocol.h"

namespace {

constexpr const char* CreatingGroupText = "Creating Program Group";
constexpr const char* AddingProgramText = "Adding Program To Group";

} // namespace

GroupResult CreateProgramGroup(const std::string& groupName, const std::vector<ProgramItem>& items,
                               GroupConversation* conversation, GroupProgress& progress) {
    if (groupName.empty()) {
        return {GroupNotNamed};
    }
    if (conversation == nullptr) {
        return {GroupNoClient};
    }
    if (!conversation->Initiate()) {
        return {GroupNoConversation};
    }
    progress.AddStatusLine(CreatingGroupText);
    const std::string groupCommand = CreateGroupCommand(groupName);
    if (!FitsInMessage(groupCommand)) {
        conversation->Terminate();
        return {GroupCommandUnsendable};
    }
    const bool groupMade = conversation->Execute(groupCommand);
    // Counted before the answer is looked at, so a refused command uses up its unit too; one too
    // long to send does not.
    progress.CountUnitDone();
    if (!groupMade) {
        conversation->Terminate();
        return {GroupRefused};
    }
    GroupResult result{GroupMade, true, 0};
    for (const ProgramItem& item : items) {
        progress.AddStatusLine(AddingProgramText);
        const std::string itemCommand = AddItemCommand(item.commandLine, item.description);
        if (!FitsInMessage(itemCommand)) {
            result.outcome = GroupCommandUnsendable;
            break;
        }
        const bool added = conversation->Execute(itemCommand);
        progress.CountUnitDone();
        if (!added) {
            result.outcome = GroupItemRefused;
            break;
        }
        // The count is also the index of the item that stopped the loop: with the second of three
        // refused it stays 1, and the third is not tried.
        ++result.itemsAdded;
    }
    conversation->Terminate();
    return result;
}
