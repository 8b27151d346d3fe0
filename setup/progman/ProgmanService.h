#pragma once

// The program-group service: it answers SETUP's conversations on the PROGMAN socket and
// executes their commands by writing the desktop menu's files (ProgramMenus).

#include "setup/progman/ProgramMenus.h"

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <string>

class QLocalSocket;

class ProgmanService : public QObject {
    Q_OBJECT
public:
    // The service ends (idle) when no conversation has been open for idleLimit.
    ProgmanService(ProgramMenus menus, std::chrono::milliseconds idleLimit);

    // Listens on socketPath, for the user only; false when another service answers there or
    // the socket cannot be made. A socket left by a service that ended is replaced.
    bool Listen(const QString& socketPath);

signals:
    void Idle();

private:
    void Converse(QLocalSocket* socket);
    void Answer(QLocalSocket* socket, const std::string& message);
    bool ExecuteCommand(QLocalSocket* socket, const std::string& text);
    void ConversationEnded();

    ProgramMenus menus_;
    QLocalServer server_;
    QTimer idleTimer_;
    int conversations_ = 0;
};
