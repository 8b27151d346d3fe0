#pragma once

// The message service of the tests: boxes are answered from a script and nothing blocks.

#include "ctlaid/MessageService.h"

#include <deque>
#include <vector>

// Records every beep and box in order and answers boxes from a script. A box without a scripted
// answer gets its default answer. Installed for its lifetime.
class ScriptedMessageService : public MessageService {
public:
    struct Event {
        bool isBeep = false;
        BeepSound sound = BeepSound::Default;
        MessageRequest request;
        MsgAnswer answer = MsgAnswer::Ok;
    };

    ScriptedMessageService() { InstallMessageService(this); }
    ~ScriptedMessageService() override { InstallMessageService(nullptr); }
    ScriptedMessageService(const ScriptedMessageService&) = delete;
    ScriptedMessageService& operator=(const ScriptedMessageService&) = delete;

    void Answer(MsgAnswer answer) { answers_.push_back(answer); }
    void Beep(BeepSound sound) override;
    MsgAnswer Show(const MessageRequest& request) override;

    const std::vector<Event>& Events() const { return events_; }
    // The boxes shown, without the beeps.
    std::vector<MessageRequest> Boxes() const;
    void Clear() { events_.clear(); }

private:
    std::deque<MsgAnswer> answers_;
    std::vector<Event> events_;
};

// Checks that the last events are an exclamation beep and then an Ok box with the exclamation
// icon, text and caption, owned by owner (a QtTest check).
void ExpectWarning(const ScriptedMessageService& messages, const QWidget* owner,
                   const QString& text, const QString& caption);
