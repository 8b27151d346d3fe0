#include "Program.h"

#include "Configuration.h"
#include "FatalError.h"
#include "IntlSettings.h"
#include "MainWindow.h"
#include "MessageService.h"
#include "PickLists.h"
#include "ProgramDir.h"
#include "ProgramExit.h"
#include "ProgramStart.h"
#include "ReportDefinitions.h"
#include "SearchQuery.h"
#include "TextEncoding.h"
#include "Utilities.h"
#include "VideoDatabase.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// --- Texts ---------------------------------------------------------------------------------

constexpr const char* AlreadyRunningText = "Reelvault Videos is already running.";
constexpr const char* WriteTestFileName = "__DUMMY_.DMY";
constexpr const char* ReadOnlyQuestion[] = {
    "This program is being run from a read-only storage medium such as a CD-ROM.  ",
    "This program must first be installed onto a hard disk prior to actual use.  ",
    "Do you wish to install the program now? YES to install. NO to evaluate using ",
    "temporary files on your hard drive that will be removed after evaluation. ",
    "CANCEL to abort the program.",
};
constexpr const char* NoTempDirText =
    "A temporary directory could not be located.  Program will abort.";
constexpr const char* SetupProgramName = "setup";
constexpr const char* DatabaseFailedText = "The video database could not be opened from \"%1\".";
constexpr std::size_t TempDirCapacity = 80;

// Window kinds in registration order, with the text shown when a registration fails.
struct WindowKind {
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

// Copied to the temporary directory in temporary mode.
constexpr const char* TempCopies[] = {"Reel2.SC",     "Reel2.HLP",  "CATEGORY.LST",
                                      "PERSRATE.LST", "RATING.LST", "OSCAR.LST"};
// Removed from the temporary directory at shut-down.
constexpr const char* TempFiles[] = {
    "Reel2.SC",     "REEL2.SCO",    "Reel2.HLP",    "Reel2.CFG",    "Reel2.CFR",
    "VIDEO.URP",    "CATEGORY.LST", "PERSRATE.LST", "RATING.LST",   "OSCAR.LST",
    "RDEX2.DBF",    "RDEX2.DBB",    "RDEX2001.NDX", "RDEX2002.NDX", "RDEX2003.NDX",
    "RDEX2004.NDX", "RDEX2005.NDX", "RDEX2006.NDX", "RDEX2007.NDX", "RDEX2008.NDX",
};

std::set<std::string>& Failures() {
    static std::set<std::string> failures;
    return failures;
}

std::vector<std::string>& Registered() {
    static std::vector<std::string> kinds;
    return kinds;
}

bool shutDownDone = true; // until StartUp has run

MsgAnswer Box(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons,
              MsgAnswer defaultAnswer) {
    MessageRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultAnswer = defaultAnswer;
    request.modality = MsgModality::Task;
    return Messages().Show(request);
}

std::string EnvValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Creates and deletes the write-test file; false when the directory cannot be written.
bool ProgramDirWritable() {
    const std::filesystem::path file = ProgramFile(WriteTestFileName);
    {
        std::ofstream test(file, std::ios::trunc);
        if (!test) {
            return false;
        }
    }
    DeleteFileQuietly(file);
    return true;
}

// SIGTERM and SIGINT close the main window, which runs the orderly shut-down.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(signalPipe[1], &byte, 1);
}

void CatchTerminationSignals(QObject* parent) {
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
        char byte;
        [[maybe_unused]] ssize_t n = read(signalPipe[0], &byte, 1);
        if (MainWindow* window = MainWindow::Instance()) {
            window->close();
        } else {
            ShutDown();
            QApplication::quit();
        }
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

ProgramState& Program() {
    static ProgramState state;
    return state;
}

void InjectCreationFailure(std::string_view name) {
    Failures().insert(std::string(name));
}
void ClearCreationFailures() {
    Failures().clear();
}

bool RegisterWindowKinds() {
    Registered().clear();
    for (const WindowKind& kind : WindowKinds) {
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

std::filesystem::path ProgramDirFor(const std::filesystem::path& current) {
    std::string text = current.string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text == "/" ? std::filesystem::path() : std::filesystem::path(text);
}

bool StartUp() {
    ProgramState& p = Program();
    std::error_code ec;
    SetProgramDir(ProgramDirFor(std::filesystem::current_path(ec)));
    shutDownDone = false;

    p.tempMode = false;
    if (!ProgramDirWritable()) {
        Messages().Beep(BeepSound::Stop);
        QString text;
        for (const char* piece : ReadOnlyQuestion) {
            text += QString::fromUtf8(piece);
        }
        switch (Box(text, "Warning", MsgIcon::Stop, MsgButtons::YesNoCancel, MsgAnswer::No)) {
        case MsgAnswer::Yes:
            StartProgram(ProgramFile(SetupProgramName));
            ExitProgram(0);
            return false;
        case MsgAnswer::No:
            p.tempMode = true;
            break;
        default:
            ExitProgram(0);
            return false;
        }
    }
    if (p.tempMode) {
        std::string temp = EnvValue("TEMP");
        if (temp.empty()) {
            temp = EnvValue("TMPDIR");
        }
        temp = CutToChars(temp, TempDirCapacity);
        if (temp.empty()) {
            Messages().Beep(BeepSound::Exclamation);
            Box(NoTempDirText, "Error", MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok);
            ExitProgram(0);
            return false;
        }
        p.tempDir = temp;
        for (const char* name : TempCopies) {
            CopyFileKeepTime(ProgramFile(name), p.tempDir / name);
        }
        SetProgramDir(p.tempDir);
    }

    p.conversionPending = std::ifstream(ProgramFile("RDEX.DBF")).good() &&
                          std::ifstream(ProgramFile("REELDEX.SC")).good();

    if (!OpenVideoDatabase()) {
        DatabaseOpenFailed();
        return false;
    }
    LoadPickLists();
    ResetSearchCriteria();
    VideoData().searchResultExists = false;
    VideoData().searchMode = false;
    p.reportColumns = 120;
    p.reportLines = 80;
    ReadConfiguration();
    EnsureReportDefinitions();
    ReadIntlSettings();
    return true;
}

void ShutDown() {
    if (shutDownDone) {
        return;
    }
    shutDownDone = true;
    CloseVideoDatabase();
    WriteConfiguration();
    if (Program().tempMode) {
        for (const char* name : TempFiles) {
            DeleteFileQuietly(ProgramFile(name));
        }
    }
}

void DatabaseOpenFailed() {
    Messages().Beep(BeepSound::Stop);
    QString text = QString::fromUtf8(DatabaseFailedText)
                       .arg(QString::fromStdString(ProgramFile(SchemaFileName).string()));
    if (!RbLastError().empty()) {
        text += "\n\n" + QString::fromStdString(RbLastError());
    }
    Box(text, "Error", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
    ExitProgram(1);
}

bool ClaimSingleInstance() {
    static std::unique_ptr<QLockFile> lock;
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        runtime = QDir::tempPath();
    }
    auto claim = std::make_unique<QLockFile>(runtime + "/reelvault-reeldex.lock");
    claim->setStaleLockTime(0);
    if (!claim->tryLock(0)) {
        Box(AlreadyRunningText, "", MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok);
        return false;
    }
    lock = std::move(claim);
    return true;
}

int ReeldexMain(int argc, char** argv, const std::function<void(MainWindow&)>& installWindows) {
    QApplication app(argc, argv);
    if (!ClaimSingleInstance() || !RegisterWindowKinds() || !StartUp()) {
        return 0;
    }
    MainWindow window;
    if (!WindowCreatedOrFatal(&window, "MainWindow")) {
        return 0;
    }
    installWindows(window);
    CatchTerminationSignals(&window);
    window.show();
    window.repaint();
    return app.exec();
}
