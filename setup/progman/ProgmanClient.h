#pragma once

// SETUP's side of the conversation with the program-group service over the PROGMAN socket.

#include "setup/ProgramGroup.h"

#include <QLocalSocket>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class ProgmanClient : public GroupConversation {
public:
    // program: the service, started when nobody answers on socketPath.
    ProgmanClient(std::filesystem::path socketPath, std::filesystem::path program);

    bool Initiate() override;
    bool Execute(const std::string& command) override;
    // Waits at most 3 s for the service's answer.
    void Terminate() override;

private:
    bool Connect();
    bool InitiateOnce();
    void Send(const std::string& message);
    std::optional<std::string> ReadLine(int milliseconds);

    std::filesystem::path socketPath_;
    std::filesystem::path program_;
    QLocalSocket socket_;
};

// The service program for SETUP in setupDir: beside it, as on the medium, else where the install
// puts it (libexec/reelvault for SETUP in bin/).
std::filesystem::path ProgmanProgramFor(const std::filesystem::path& setupDir);

// The client for the socket in the user's runtime directory, with the service program of
// ProgmanProgramFor(setupDir); nullptr when there is no runtime directory.
std::unique_ptr<GroupConversation> MakeProgmanClient(const std::filesystem::path& setupDir);
