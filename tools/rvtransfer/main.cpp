// rvtransfer: exports the catalogue to comma-separated text, or imports such a file into it,
// exactly as the Export and Import windows do, and prints the number of videos written or read.
//
//   rvtransfer export DIR FILE
//   rvtransfer import DIR FILE
//
// DIR is the program directory (Reel2.SC, the RDEX2 files). The columns are the export or import
// column set of DIR's Reel2.CFG (every field in field order when it has none; the file is not
// written). An export covers the whole of RDEX2 in title order.
//
// Exit codes: 0 done; 1 a failure (the database, the file, no videos to export), with the reason
// on standard error; 2 bad arguments.

#include "core/Configuration.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "platform/FileContents.h"
#include "platform/ProgramVersion.h"
#include "relbase/Relbase.h"
#include "transfer/Transfer.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

constexpr const char* UsageText =
    "usage: rvtransfer export DIR FILE\n"
    "       rvtransfer import DIR FILE\n"
    "Exports the catalogue in DIR to comma-separated text, or imports such a file into it, as\n"
    "the Export and Import windows do, with the columns of DIR's Reel2.CFG, and prints the\n"
    "number of videos written or read.\n"
    "  DIR   the program directory (Reel2.SC, RDEX2, Reel2.CFG)\n"
    "  FILE  the comma-separated text file to write or read\n"
    "Exit codes: 0 done; 1 a failure (the database, the file, no videos to export); 2 bad\n"
    "arguments.\n";

int Usage(std::string_view problem) {
    std::cerr << "rvtransfer: " << problem << "\n" << UsageText;
    return ExitUsage;
}

int Failed(std::string_view reason) {
    std::cerr << "rvtransfer: " << reason << '\n';
    return ExitFailed;
}

// The settings of Reel2.CFG, or the defaults when it is missing or short.
Configuration Settings() {
    Configuration config;
    SetDefaultConfiguration(config);
    const std::optional<std::string> bytes = ReadWholeFile(ProgramFile(ConfigurationFileName));
    if (bytes && bytes->size() >= ConfigurationSize) {
        ConfigurationBytes record{};
        std::copy_n(bytes->begin(), ConfigurationSize, record.begin());
        config = DecodeConfiguration(record);
    }
    return config;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered =
            AnswerHelpOrVersion(argc, argv, "rvtransfer", UsageText)) {
        return *answered;
    }
    if (argc != 4) {
        return Usage("wrong number of arguments");
    }
    const std::string_view command = argv[1];
    if (command != "export" && command != "import") {
        return Usage(std::string("not a command: ") + argv[1]);
    }
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::absolute(argv[2], ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        return Usage(std::string("not a directory: ") + argv[2]);
    }
    const std::filesystem::path file = std::filesystem::absolute(argv[3], ec);
    if (ec || std::string_view(argv[3]).empty()) {
        return Usage("no file");
    }

    SetProgramDir(dir);
    const Configuration config = Settings();
    const VideoDatabaseOpen database;
    if (!database.IsOpen()) {
        return Failed("cannot open the database in " + dir.string() + ": " + database.Error());
    }
    if (command == "export") {
        const FieldSelection& selection = config.exportFields;
        if (TransferColumns(selection).empty()) {
            return Failed("Reel2.CFG chooses no columns for export");
        }
        const ExportOutcome outcome = RunExport(selection, file);
        if (outcome.kind != ExportOutcome::Complete) {
            return Failed(ExportMessage(outcome, file));
        }
        std::cout << outcome.written << '\n';
        return 0;
    }
    const FieldSelection& selection = config.importFields;
    if (TransferColumns(selection).empty()) {
        return Failed("Reel2.CFG chooses no columns for import");
    }
    const ImportOutcome outcome = RunImport(selection, file);
    if (outcome.kind != ImportOutcome::Complete) {
        return Failed(ImportMessage(outcome, file));
    }
    if (outcome.longLines > 0 || outcome.unreadablePrices > 0 || outcome.refused > 0) {
        std::cerr << "rvtransfer: " << ImportMessage(outcome, file) << '\n';
    }
    std::cout << outcome.added << '\n';
    return 0;
}
