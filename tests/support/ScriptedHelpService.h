/*
 * Keeps a copy of each help request instead of displaying help. The constructor installs the
 * object as the help service and the destructor installs null, so the object must outlive the code
 * that asks for help through it.
 */
#pragma once

// The help service of the tests: records every request and shows nothing.

#include "ctlaid/Help.h"

#include <filesystem>
#include <string>
#include <vector>

// Installed for its lifetime.
class ScriptedHelpService : public HelpService {
public:
    struct Request {
        std::filesystem::path helpFile;
        int command = 0;
        std::string keyword;
    };

    ScriptedHelpService() { InstallHelpService(this); }
    ~ScriptedHelpService() override { InstallHelpService(nullptr); }
    // A copy's destructor would uninstall the service while the original is still in use.
    ScriptedHelpService(const ScriptedHelpService&) = delete;
    ScriptedHelpService& operator=(const ScriptedHelpService&) = delete;

    void Show(const std::filesystem::path& helpFile, int command,
              const std::string& keyword) override {
        requests_.push_back({helpFile, command, keyword});
    }
    const std::vector<Request>& Requests() const { return requests_; }

private:
    std::vector<Request> requests_;
};
