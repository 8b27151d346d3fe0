#pragma once

// The program group made at the end of the installation: a conversation with the program-group
// service that executes one command for the group and one for each program item.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ProgramItem {
    std::string commandLine;
    std::string description;
};

// Where the making of the group shows its progress: the installation's status lines and units.
class GroupProgress {
public:
    virtual void AddStatusLine(std::string_view text) = 0;
    virtual void CountUnitDone() = 0;

protected:
    ~GroupProgress() = default;
};

// SETUP's side of a conversation with the program-group service.
class GroupConversation {
public:
    virtual ~GroupConversation() = default;
    // Opens the conversation (starting the service once when nobody answers); false when no
    // service answered.
    virtual bool Initiate() = 0;
    // Has the service execute command and waits for its answer: true when it was accepted.
    virtual bool Execute(const std::string& command) = 0;
    // Ends the conversation.
    virtual void Terminate() = 0;
};

enum GroupOutcome : int {
    GroupMade = 0,
    GroupNotNamed = 1,
    GroupNoClient = 2,
    GroupNoConversation = 4,
    GroupRefused = 5,
    GroupItemRefused = 6,
    GroupCommandUnsendable = 7,
};

// What became of the group: its outcome, whether the group itself was made, and how many of
// the items were added to it (the first that was not, when one was refused or too long).
struct GroupResult {
    GroupOutcome outcome;
    bool groupMade = false;
    std::size_t itemsAdded = 0;
};

// Creates group groupName with items through conversation (nullptr: the client is not
// available), adding the status lines and counting a unit for the group and for each item
// executed.
GroupResult CreateProgramGroup(const std::string& groupName, const std::vector<ProgramItem>& items,
                               GroupConversation* conversation, GroupProgress& progress);
