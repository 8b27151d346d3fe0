/*
 * Gives a test a temporary program directory and takes the process out of it again afterwards. The
 * constructor fills the directory, makes it current and installs handlers that append exit codes
 * and started programs to public vectors instead of acting on them. The working directory and the
 * handlers belong to the whole process, so two fixtures must not overlap in time.
 */
#pragma once

// A scratch program directory holding the shipped data files, made the current directory,
// with the message, help, exit and program-start services scripted.

#include "core/VideoDatabase.h"
#include "platform/ProgramExit.h"
#include "platform/ProgramStart.h"
#include "relbase/Relbase.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedHelpService.h"
#include "tests/support/ScriptedMessageService.h"

#include <filesystem>
#include <string>
#include <vector>

class ProgramFixture {
public:
    ProgramFixture() {
        dir_.CopyAllShipped();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(Path());
        SetExitHandler([this](int code) { exitCodes.push_back(code); });
        SetStartHandler([this](const std::filesystem::path& program) {
            started.push_back(program);
            return StartResult{true, {}};
        });
    }
    ~ProgramFixture() {
        // The handlers hold this, so they are cleared before the vectors they write to are
        // destroyed.
        SetExitHandler({});
        SetStartHandler({});
        // Members are destroyed after this body, so the process has left the scratch directory
        // before dir_ removes it.
        std::filesystem::current_path(previous_);
    }
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    const std::filesystem::path& Path() const { return dir_.Path(); }

    ScriptedMessageService messages;
    ScriptedHelpService help;
    std::vector<int> exitCodes;
    std::vector<std::filesystem::path> started;

private:
    ScratchDir dir_;
    std::filesystem::path previous_;
};
