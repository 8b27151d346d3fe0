// rvreport: writes a whole report to a text file, exactly as the report browser's Send Report to
// File does (with --pdf to one PDF document, as Send Report to PDF does), and prints the number of
// pages.
//
//   rvreport [--pdf] DIR INDEX SORT OUTFILE [CONDITIONS]
//
// DIR is the program directory (Reel2.SC, the RDEX2 files, Reel2.CFR; Reel2.CFR is written with
// the standard reports when it is missing, as at the program's start-up); national formats come
// from WIN.INI in the Windows directory, else from the locale. INDEX is the report's position in
// Reel2.CFR (0-based), SORT one of Title, Year, Category, Rating, PersonalRate, MediaNum. The
// report covers RDEX2, or with CONDITIONS (the text inside "RESTRICT ( )") the search result they
// derive.
//
// Exit codes: 0 written; 1 nothing in scope ("Nothing to Print", no file written) or a failure
// of the database (deriving the search included) or the file; 2 bad arguments (among them
// conditions the engine does not take).

#include "core/IntlSettings.h"
#include "core/locale/LocaleFormats.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "platform/ProgramVersion.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportEngine.h"
#include "reports/ui/ReportPdf.h"

#include <QGuiApplication>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

constexpr const char* UsageText =
    "usage: rvreport [--pdf] DIR INDEX SORT OUTFILE [CONDITIONS]\n"
    "Writes a whole report of the catalogue in DIR to a text file, as Send Report to File does\n"
    "(with --pdf to one PDF document), and prints the number of pages.\n"
    "  --pdf       write one PDF document instead of a text file\n"
    "  DIR         the program directory (Reel2.SC, RDEX2, Reel2.CFR)\n"
    "  INDEX       the report's position in Reel2.CFR, from 0\n"
    "  SORT        Title, Year, Category, Rating, PersonalRate or MediaNum\n"
    "  OUTFILE     the text file (or PDF document) to write\n"
    "  CONDITIONS  a search, as inside RESTRICT ( ), e.g. \"Category = ^Drama^\"\n"
    "Exit codes: 0 written; 1 nothing to print, or a failure of the database or the file;\n"
    "2 bad arguments.\n";

int Usage(std::string_view problem) {
    std::cerr << "rvreport: " << problem << "\n" << UsageText;
    return ExitUsage;
}

std::optional<int> ParseIndex(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

// The query of conditions over RDEX2.
std::string SearchQueryOf(std::string_view conditions) {
    return std::string(VideoTableName) + " RESTRICT (" + std::string(conditions) + ")";
}

// The search result of query as VidSrch, browsed in search mode.
bool BrowseSearchResult(const std::string& query) {
    const SearchOutcome outcome = DeriveSearchResult(query);
    if (outcome != SearchOutcome::Found && outcome != SearchOutcome::NotFound) {
        return false;
    }
    EnterSearchMode();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered =
            AnswerHelpOrVersion(argc, argv, "rvreport", UsageText)) {
        return *answered;
    }
    const bool pdf = argc > 1 && std::string_view(argv[1]) == "--pdf";
    // A PDF document is drawn with Qt's fonts, which need a (windowless) application.
    std::optional<QGuiApplication> application;
    if (pdf) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application.emplace(argc, argv);
        --argc;
        ++argv;
    }
    if (argc != 5 && argc != 6) {
        return Usage("wrong number of arguments");
    }
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::absolute(argv[1], ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        return Usage(std::string("not a directory: ") + argv[1]);
    }
    const std::optional<int> index = ParseIndex(argv[2]);
    if (!index) {
        return Usage(std::string("not a report position: ") + argv[2]);
    }
    const std::optional<ReportSort> sort = FindReportSort(argv[3]);
    if (!sort) {
        return Usage(std::string("not a sort choice: ") + argv[3]);
    }
    const std::filesystem::path outFile = argv[4];
    if (outFile.empty()) {
        return Usage("no output file");
    }

    SetProgramDir(dir);
    const VideoDatabaseOpen database;
    if (!database.IsOpen()) {
        std::cerr << "rvreport: cannot open the database in " << dir.string() << ": "
                  << database.Error() << '\n';
        return ExitFailed;
    }
    // A Reel2.CFR that could not be made is a failure of the file, not of the arguments.
    if (const std::string error = EnsureReportDefinitions(); !error.empty()) {
        std::cerr << "rvreport: cannot write " << ProgramFile(ReportFileName).string() << ": "
                  << error << '\n';
        return ExitFailed;
    }
    ReadIntlSettings(LocaleIntlSettings());
    ReportDefinition definition;
    if (!ReadReportDefinition(*index, definition)) {
        return Usage("Reel2.CFR has no report at position " + std::to_string(*index));
    }
    if (argc == 6) {
        // Conditions the engine does not take are bad arguments; a search they would make that
        // the database then fails is a failure.
        const std::string query = SearchQueryOf(argv[5]);
        if (!RbCheckQuery(VideoData().videoDb, query)) {
            return Usage("the conditions cannot be searched: " + RbLastError());
        }
        if (!BrowseSearchResult(query)) {
            std::cerr << "rvreport: the search failed: " << RbLastError() << '\n';
            return ExitFailed;
        }
    }

    ReportFileOutcome written;
    const auto failure = RunReport(*index, definition, *sort, [&](ReportRun& run) {
        written = pdf ? SendReportToPdf(run, outFile)
                      : SendReportToFile(run, outFile, ReportPages::Whole);
    });
    if (failure) {
        std::cerr << failure->caption << ": " << failure->text << '\n';
        return ExitFailed;
    }
    if (!written.error.empty()) {
        std::cerr << "rvreport: cannot write " << outFile.string() << ": " << written.error << '\n';
        return ExitFailed;
    }
    std::cout << written.pages << '\n';
    return 0;
}
