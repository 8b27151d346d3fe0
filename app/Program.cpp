#include "app/Program.h"

#include "core/Configuration.h"
#include "core/IntlSettings.h"
#include "core/locale/LocaleFormats.h"
#include "core/ProgramDir.h"
#include "core/Utilities.h"
#include "core/VideoDatabase.h"
#include "ctlaid/MessageService.h"
#include "ctlaid/QtText.h"
#include "editing/PickLists.h"
#include "platform/FileReplacement.h"
#include "platform/ProgramExit.h"
#include "platform/ProgramStart.h"
#include "platform/TextEncoding.h"
#include "reports/ReportDefinitions.h"
#include "search/SearchQuery.h"

#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace {

// --- Texts ---------------------------------------------------------------------------------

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
constexpr const char* SetupFailedText = "The installation program \"%1\" could not be started.";
constexpr const char* DatabaseFailedText = "The video database could not be opened from \"%1\".";
constexpr const char* DamagedSettingsText =
    "Some settings in Reel2.CFG were damaged and have been replaced by their defaults.";
constexpr std::size_t TempDirCapacity = 80;
// The program's own directory in the temporary directory (mkdtemp fills in the Xs).
constexpr const char* PrivateDirPattern = "REELDEX.XXXXXX";

// Copied to the temporary directory in temporary mode.
constexpr const char* TempCopies[] = {"Reel2.SC",     "Reel2.HLP",  "CATEGORY.LST",
                                      "PERSRATE.LST", "RATING.LST", "OSCAR.LST"};
// Removed from the program's directory in the temporary directory at shut-down, before the
// directory itself.
constexpr const char* TempFiles[] = {
    "Reel2.SC",     "REEL2.SCO",    "Reel2.HLP",    "Reel2.CFG",    "Reel2.CFR",
    "VIDEO.URP",    "CATEGORY.LST", "PERSRATE.LST", "RATING.LST",   "OSCAR.LST",
    "RDEX2.DBF",    "RDEX2.DBB",    "RDEX2001.NDX", "RDEX2002.NDX", "RDEX2003.NDX",
    "RDEX2004.NDX", "RDEX2005.NDX", "RDEX2006.NDX", "RDEX2007.NDX", "RDEX2008.NDX",
};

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

// An error box after a stop beep: the text, then the reason below it when there is one.
void ShowStartUpError(QString text, const std::string& reason) {
    Messages().Beep(BeepSound::Stop);
    if (!reason.empty()) {
        text += "\n\n" + ToQString(reason);
    }
    Box(text, "Error", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
}

std::string EnvValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Creates and deletes the write-test file, a new file named after WriteTestFileName (so that
// nothing of that name, a link another user planted included, is ever opened); false when the
// directory cannot be written.
bool ProgramDirWritable() {
    return CanCreateFileIn(ProgramFile(WriteTestFileName).parent_path(), WriteTestFileName);
}

} // namespace

ProgramState& Program() {
    static ProgramState state;
    return state;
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
            text += ToQString(piece);
        }
        switch (Box(text, "Warning", MsgIcon::Stop, MsgButtons::YesNoCancel, MsgAnswer::No)) {
        case MsgAnswer::Yes: {
            const std::filesystem::path setup = ProgramFile(SetupProgramName);
            if (const StartResult start = StartProgram(setup); !start.started) {
                ShowStartUpError(ToQString(SetupFailedText).arg(ToQString(setup.string())),
                                 start.reason);
            }
            ExitProgram(0);
            return false;
        }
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
        // A directory of the program's own, for this user only, so that nothing another user
        // put into TEMP is written through; every copy in it is a new file.
        std::string privateDir = (std::filesystem::path(temp) / PrivateDirPattern).string();
        if (::mkdtemp(privateDir.data()) == nullptr) {
            Messages().Beep(BeepSound::Exclamation);
            Box(NoTempDirText, "Error", MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok);
            ExitProgram(0);
            return false;
        }
        p.tempDir = privateDir;
        for (const char* name : TempCopies) {
            CopyFileKeepTime(ProgramFile(name), p.tempDir / name, CopyTarget::Exclusive);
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
    p.reportColumns = 120;
    p.reportLines = 80;
    if (ReadConfiguration() == ConfigurationRead::Repaired) {
        Messages().Beep(BeepSound::Exclamation);
        Box(DamagedSettingsText, "Warning", MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok);
    }
    EnsureReportDefinitions();
    ReadIntlSettings(LocaleIntlSettings());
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
        // Only when it is empty: nothing but what the program made is removed.
        std::error_code ec;
        std::filesystem::remove(Program().tempDir, ec);
    }
}

void DatabaseOpenFailed() {
    ShowStartUpError(
        ToQString(DatabaseFailedText).arg(ToQString(ProgramFile(SchemaFileName).string())),
        VideoDatabaseError());
    ExitProgram(1);
}
