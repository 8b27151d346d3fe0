/*
 * Serves conversations on a local socket from Qt's event loop: a new connection is counted, its
 * lines go through Converse as they arrive, and commands reach the menu files through
 * ExecuteCommand. How far a conversation has got (initiated, current group) is kept in properties
 * of its socket, so several can be open without mixing. Listen starts the idle timer; a connection
 * stops it, and the end of the last open one starts it again.
 */
#include "setup/progman/ProgmanService.h"

#include "setup/ProgmanProtocol.h"

#include <QLocalSocket>
#include <QVariant>

namespace {

// A conversation's state, kept on its socket.
constexpr const char* InitiatedProperty = "progmanInitiated";
constexpr const char* GroupProperty = "progmanGroup";

constexpr int ProbeMilliseconds = 500;

} // namespace

ProgmanService::ProgmanService(ProgramMenus menus, std::chrono::milliseconds idleLimit)
    : menus_(std::move(menus)) {
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(idleLimit);
    connect(&idleTimer_, &QTimer::timeout, this, &ProgmanService::Idle);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            ++conversations_;
            idleTimer_.stop();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Converse(socket); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                // The socket is still emitting its signal here, so its deletion is left to the
                // event loop.
                socket->deleteLater();
                ConversationEnded();
            });
        }
    });
}

bool ProgmanService::Listen(const QString& socketPath) {
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    if (probe.waitForConnected(ProbeMilliseconds)) {
        return false;
    }
    // Comes after the probe, as removing the socket of a running service would cut it off from new
    // clients. A leftover socket file would make listen fail.
    QLocalServer::removeServer(socketPath);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath)) {
        return false;
    }
    idleTimer_.start();
    return true;
}

void ProgmanService::ConversationEnded() {
    if (--conversations_ == 0) {
        idleTimer_.start();
    }
}

void ProgmanService::Answer(QLocalSocket* socket, const std::string& message) {
    socket->write(QByteArray::fromStdString(message + "\n"));
    socket->flush();
}

void ProgmanService::Converse(QLocalSocket* socket) {
    // One readyRead may bring several lines or part of one; a part stays in the socket's buffer
    // until its "\n" arrives.
    while (socket->canReadLine()) {
        QByteArray line = socket->readLine();
        line.chop(1);
        const std::string message = line.toStdString();
        if (!socket->property(InitiatedProperty).toBool()) {
            // Only a conversation about PROGMAN is answered.
            if (message != InitiateMessage) {
                socket->disconnectFromServer();
                return;
            }
            socket->setProperty(InitiatedProperty, true);
            Answer(socket, InitiateAck);
        } else if (message == TerminateMessage) {
            Answer(socket, TerminateMessage);
            // Closes once the pending answer has been written, where abort would discard it.
            socket->disconnectFromServer();
            return;
        } else if (message.starts_with(ExecutePrefix)) {
            const bool done =
                ExecuteCommand(socket, message.substr(std::string_view(ExecutePrefix).size()));
            Answer(socket, done ? PositiveAck : NegativeAck);
        } else {
            Answer(socket, NegativeAck);
        }
    }
    // A message longer than any the protocol has ends the conversation.
    if (socket->bytesAvailable() > static_cast<qint64>(MaxMessageBytes)) {
        // What is left after the loop holds no line end and could otherwise grow without limit.
        socket->abort();
    }
}

bool ProgmanService::ExecuteCommand(QLocalSocket* socket, const std::string& text) {
    const std::optional<ProgmanCommand> command = ParseProgmanCommand(text);
    if (!command) {
        return false;
    }
    if (command->kind == ProgmanCommand::Kind::CreateGroup) {
        if (!menus_.CreateGroup(command->name)) {
            return false;
        }
        // Set after the files are written, so a refused CreateGroup leaves the earlier group
        // current.
        socket->setProperty(GroupProperty, QByteArray::fromStdString(command->name));
        return true;
    }
    // Empty until a CreateGroup has succeeded in this conversation, so an AddItem sent before that
    // is refused.
    const QByteArray group = socket->property(GroupProperty).toByteArray();
    return !group.isEmpty() &&
           menus_.AddItem(group.toStdString(), command->commandLine, command->name);
}
