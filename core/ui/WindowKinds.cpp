/*
 * Checks the creation and registration of windows and controls against one shared set of names
 * that are to fail, and reports a failure through FatalError before returning false. Registration
 * walks a fixed table and records each kind that passes, so the recorded list keeps the table's
 * order. A name stays in the failure set until ClearCreationFailures empties it.
 */
#include "core/ui/WindowKinds.h"

#include "core/ui/FatalError.h"

#include <set>

namespace {

// Window kinds in registration order, with the text shown when a registration fails.
struct WindowKind {
    // The name that InjectCreationFailure is matched against and that is recorded; failureText
    // plays no part in the match.
    const char* className;
    const char* failureText;
};
constexpr WindowKind WindowKinds[] = {
    {"Report Screen Display Class", "Cannot register report display window."},
    {"Reel2DoExport Class", "Error registering \"DoExport\""},
    {"Reel2DoImport Class", "Error registering \"DoImport\""},
    {"REELINDEXAboutScreen Class", "Error registering \"AboutScreen\""},
    {"REEL2GetOscars Class", "Error registering \"GetOscars\""},
    {"MaintainLists Class", "Error registering \"MaintainLists\""},
    {"Reel2EditATitle Class", "Error registering \"EditATitle\""},
    {"Reel2SetColors Class", "Error registering \"SetColors\""},
    {"Reel2EditARepLine Class", "Error registering \"EditARepLine\""},
    {"Reel2UserReports Class", "Error registering \"UserReports\""},
    {"Reel2DoReports Class", "Error registering \"DoReports\""},
    {"Reel2GetSearchCriteria Class", "Error registering \"GetSearchCriteria\""},
    {"Reel2SetViewer Class", "Error registering \"SetViewer\""},
    {"Reel2MainWindow Class", "Error registering \"MainWindow\""},
};

// Built on first use, so it exists however early it is called. A name injected twice is held once.
std::set<std::string>& Failures() {
    static std::set<std::string> failures;
    return failures;
}

std::vector<std::string>& Registered() {
    static std::vector<std::string> kinds;
    return kinds;
}

} // namespace

void InjectCreationFailure(std::string_view name) {
    Failures().insert(std::string(name));
}
void ClearCreationFailures() {
    Failures().clear();
}

bool RegisterWindowKinds() {
    // Starting empty keeps a second call from listing the kinds twice.
    Registered().clear();
    for (const WindowKind& kind : WindowKinds) {
        // The walk stops at the first failure and keeps what was recorded before it: with
        // "Reel2DoImport Class" injected, two kinds remain listed.
        if (Failures().count(kind.className) != 0) {
            FatalError(kind.failureText);
            return false;
        }
        Registered().push_back(kind.className);
    }
    return true;
}

const std::vector<std::string>& RegisteredWindowKinds() {
    return Registered();
}

bool CreatedOrFatal(QWidget* control, const char* name) {
    // An injected name fails even when the control exists; the control is not deleted here.
    if (control == nullptr || Failures().count(name) != 0) {
        FatalError(std::string("Error creating window \"") + name + "\"");
        return false;
    }
    return true;
}

bool WindowCreatedOrFatal(QWidget* window, const char* name) {
    if (window == nullptr || Failures().count(name) != 0) {
        FatalError(std::string("Could not create window \"") + name + "\"");
        return false;
    }
    return true;
}
