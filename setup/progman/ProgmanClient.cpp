/*
 * Holds SETUP's conversation over a local socket with blocking calls that wait for a limited time,
 * so no event loop has to run meanwhile. Initiate connects, and starts the service when that
 * fails; Execute and Terminate then use the same socket, sending a line and reading one back.
 * Initiate has to come first, since Execute on an unconnected socket just returns false.
 */
#include "setup/progman/ProgmanClient.h"

#include "ctlaid/QtText.h"
#include "platform/ProgramStart.h"
#include "setup/ProgmanProtocol.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

constexpr int ConnectMilliseconds = 1000;
constexpr int InitiateAnswerMilliseconds = 3000;
// How long a service just started may take to listen.
constexpr int StartMilliseconds = 5000;
constexpr int RetryMilliseconds = 50;
// The service answers a command when it has written its files.
constexpr int CommandAnswerMilliseconds = 30000;
constexpr int TerminateMilliseconds = 3000;

} // namespace

ProgmanClient::ProgmanClient(std::filesystem::path socketPath, std::filesystem::path program)
    : socketPath_(std::move(socketPath)), program_(std::move(program)) {}

bool ProgmanClient::Connect() {
    socket_.abort();
    socket_.connectToServer(ToQString(socketPath_.string()));
    return socket_.waitForConnected(ConnectMilliseconds);
}

bool ProgmanClient::InitiateOnce() {
    // After Initiate's retry loop the socket is already connected, and that connection is used.
    if (socket_.state() != QLocalSocket::ConnectedState && !Connect()) {
        return false;
    }
    Send(InitiateMessage);
    if (ReadLine(InitiateAnswerMilliseconds) == std::optional<std::string>(InitiateAck)) {
        return true;
    }
    // Drops the connection so that a late answer cannot be taken for the answer to a later
    // message.
    socket_.abort();
    return false;
}

bool ProgmanClient::Initiate() {
    if (InitiateOnce()) {
        return true;
    }
    if (!StartProgram(program_).started) {
        return false;
    }
    // The second initiate, once the service started listens.
    const QDeadlineTimer deadline(StartMilliseconds);
    // The deadline is looked at after a failed attempt, so at least one is made; as an attempt may
    // itself wait 1 s, the loop can run somewhat past 5 s.
    while (!Connect()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(RetryMilliseconds);
    }
    return InitiateOnce();
}

bool ProgmanClient::Execute(const std::string& command) {
    if (socket_.state() != QLocalSocket::ConnectedState) {
        return false;
    }
    Send(ExecutePrefix + command);
    // No answer in time, a lost connection and ACK- all give false alike.
    return ReadLine(CommandAnswerMilliseconds) == std::optional<std::string>(PositiveAck);
}

void ProgmanClient::Terminate() {
    if (socket_.state() == QLocalSocket::ConnectedState) {
        Send(TerminateMessage);
        ReadLine(TerminateMilliseconds);
    }
    socket_.abort();
}

void ProgmanClient::Send(const std::string& message) {
    socket_.write(QByteArray::fromStdString(message + "\n"));
    socket_.waitForBytesWritten(ConnectMilliseconds);
}

std::optional<std::string> ProgmanClient::ReadLine(int milliseconds) {
    // One deadline covers the whole line, so pieces arriving one by one do not prolong the wait.
    const QDeadlineTimer deadline(milliseconds);
    while (!socket_.canReadLine()) {
        if (socket_.state() != QLocalSocket::ConnectedState ||
            !socket_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            return std::nullopt;
        }
    }
    QByteArray line = socket_.readLine();
    line.chop(1);
    return line.toStdString();
}

std::filesystem::path ProgmanProgramFor(const std::filesystem::path& setupDir) {
    const std::filesystem::path beside = setupDir / ProgmanProgram;
    std::error_code ec;
    // With ec a failed lookup does not throw but counts as the program not being there.
    if (std::filesystem::exists(beside, ec)) {
        return beside;
    }
    return setupDir / RV_PROGMAN_FROM_SETUP / ProgmanProgram;
}

std::unique_ptr<GroupConversation> MakeProgmanClient(const std::filesystem::path& setupDir) {
    const std::optional<std::filesystem::path> socket = ProgmanSocketPath();
    if (!socket) {
        // CreateProgramGroup answers a null conversation with GroupNoClient.
        return nullptr;
    }
    return std::make_unique<ProgmanClient>(*socket, ProgmanProgramFor(setupDir));
}
