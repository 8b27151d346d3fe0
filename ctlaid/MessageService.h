#pragma once

#include <QString>

class QWidget;

// Message boxes and beeps go through one service, so that tests can install one that scripts the
// answers and reads back what was asked while nothing blocks on a real modal dialog.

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

// The service in use: the Qt one unless a test installed another. The Qt one activates the
// window that owned a box again when the box closes (with no owner, the window that was active),
// so it has the keyboard again also where no window manager would give it back.
MessageService& Messages();

// Installs service (not owned); nullptr restores the Qt service.
void InstallMessageService(MessageService* service);
