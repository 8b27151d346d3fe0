#pragma once

#include <QString>

#include <deque>
#include <vector>

class QWidget;

// Message boxes and beeps go through one service, so that tests can script the answers and read
// back what was asked while nothing blocks on a real modal dialog.

enum class MsgIcon { None, Stop, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };
enum class MsgModality { Application, Task, System };
enum class BeepSound { Default, Stop, Question, Exclamation, Information };

struct MessageRequest {
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
    MsgModality modality = MsgModality::Application;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void Beep(BeepSound sound) = 0;
    virtual MsgAnswer Show(const MessageRequest& request) = 0;
};

// The service in use: the Qt one unless a test installed another.
MessageService& Messages();

// Installs service (not owned); nullptr restores the Qt service.
void InstallMessageService(MessageService* service);

// Records every beep and box in order and answers boxes from a script. A box without a scripted
// answer gets its default answer.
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
