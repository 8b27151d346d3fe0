#pragma once

// A temporary program directory holding the shipped data files, made the current directory,
// with the message, exit and program-start services scripted.

#include "core/VideoDatabase.h"
#include "ctlaid/MessageService.h"
#include "platform/ProgramExit.h"
#include "platform/ProgramStart.h"
#include "relbase/Relbase.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ProgramFixture {
public:
    ProgramFixture() : dir_(QDir::tempPath() + "/reeldex-test-XXXXXX") {
        for (const auto& entry : std::filesystem::directory_iterator(RV_DATA_DIR)) {
            std::filesystem::copy_file(entry.path(), path() / entry.path().filename());
        }
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path());
        SetExitHandler([this](int code) { exitCodes.push_back(code); });
        SetStartHandler([this](const std::filesystem::path& program) {
            started.push_back(program);
            return true;
        });
    }
    ~ProgramFixture() {
        SetExitHandler({});
        SetStartHandler({});
        std::filesystem::current_path(previous_);
    }
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    std::filesystem::path path() const { return dir_.path().toStdString(); }

    ScriptedMessageService messages;
    std::vector<int> exitCodes;
    std::vector<std::filesystem::path> started;

private:
    QTemporaryDir dir_;
    std::filesystem::path previous_;
};

// A picture of widget in SCREENSHOT_DIR, for a person to look at.
inline void SaveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QDir().mkpath(dir);
    widget->grab().save(dir + "/" + name + ".png");
}

// A search result made through the engine as the search window makes it, shown in search mode;
// false when it could not be made.
inline bool EnterSearch(const std::string& query) {
    const SearchOutcome outcome = DeriveSearchResult(query);
    if (outcome != SearchOutcome::Found && outcome != SearchOutcome::NotFound) {
        return false;
    }
    EnterSearchMode();
    return true;
}
