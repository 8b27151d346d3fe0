// reel_bench_convert prepare SOURCE DIR: writes into DIR the program's schema and a database of
// the previous version (REELDEX.SC, the table RDEX) holding every video of the catalogue in
// SOURCE, through the engine; not timed.
// reel_bench_convert run DIR: starts REELDEX in DIR as the program does and prints the seconds
// from showing the main window (whose first paint runs the conversion) to the message that the
// old database was converted.

#include "app/MainWindow.h"
#include "app/Program.h"
#include "bench/FirstMessage.h"
#include "conversion/OldDatabase.h"
#include "conversion/ui/ConversionPanel.h"
#include "core/ui/WindowKinds.h"
#include "relbase/Relbase.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The old table's features, set from the video's Miscellaneous text.
struct Feature {
    const char* field;
    const char* name;
};
constexpr Feature Features[] = {{"NoiseRed", "Noise Reduction"},
                                {"CloseCapt", "Close Captioned"},
                                {"SurroundSound", "Surround Sound"}};
constexpr const char* OldFields[] = {
    "Title",       "Star1",       "Star2",   "Star3",        "Star4",    "Producer",
    "Director",    "ReleasedBy",  "Year",    "RunTime",      "Rating",   "Category",
    "Picture",     "Sound",       "Format",  "PersonalRate", "RecSpeed", "CounterStart",
    "CounterStop", "Description", "Content",
};

bool Prepare(const fs::path& source, const fs::path& dir) {
    fs::create_directories(dir);
    fs::copy_file(RV_SCHEMA_FILE, dir / "Reel2.SC", fs::copy_options::overwrite_existing);
    fs::copy_file(RV_OLD_SCHEMA_FILE, dir / OldSchemaFileName,
                  fs::copy_options::overwrite_existing);
    const RbDb from = RbOpenDatabase("VIDEO");
    const RbDb to = RbOpenDatabase("OLDWRITE");
    const bool opened = from != 0 && to != 0 &&
                        RbAttachCatalog(from, "Reel2", (source / "Reel2.SC").string()) &&
                        RbOpenCatalog(from, "Reel2") &&
                        RbAttachCatalog(to, "REELDEX", (dir / OldSchemaFileName).string()) &&
                        RbOpenCatalog(to, "REELDEX");
    const RbTable videos = opened ? RbOpenTable(from, "RDEX2") : 0;
    const RbTable old = opened ? RbOpenTable(to, "RDEX") : 0;
    bool written = videos != 0 && old != 0 && RbBeginBatch(to);
    for (bool found = written && RbFirst(from, videos); written && found;
         found = RbNext(from, videos)) {
        std::string record;
        for (const char* field : OldFields) {
            record += std::string(field) + "=^" + RbGetText(from, videos, field) + "^,";
        }
        record += "TapeNum=^" + RbGetText(from, videos, "MediaNum") + "^";
        const std::string misc = RbGetText(from, videos, "Miscellaneous");
        for (const Feature& f : Features) {
            record += std::string(",") + f.field + "=^" +
                      (misc.find(f.name) != std::string::npos ? "Yes" : "") + "^";
        }
        written = RbInsertRecord(to, old, record);
    }
    written = written && RbEndBatch(to);
    if (!written) {
        std::fprintf(stderr, "reel_bench_convert: %s\n", RbLastError().c_str());
    }
    (void)RbCloseDatabase(from); // only read
    return RbCloseDatabase(to) && written;
}

int Run(int argc, char** argv, const fs::path& dir) {
    fs::current_path(dir);
    QApplication app(argc, argv);
    FirstMessage messages;
    InstallMessageService(&messages);
    if (!RegisterWindowKinds() || !StartUp() || !Program().conversionPending) {
        std::fprintf(stderr, "reel_bench_convert: no old database in %s\n", dir.c_str());
        return 1;
    }
    MainWindow window;
    InstallConversion(window);
    messages.clock.start();
    window.show();
    app.exec();
    ShutDown();
    if (messages.text != "Old database now converted to new database format.") {
        std::fprintf(stderr, "reel_bench_convert: %s\n", messages.text.c_str());
        return 1;
    }
    std::printf("%.6f\n", messages.seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "prepare") == 0) {
        return Prepare(argv[2], argv[3]) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "run") == 0) {
        return Run(argc, argv, argv[2]);
    }
    std::fprintf(stderr, "usage: reel_bench_convert prepare SOURCE DIR | run DIR\n");
    return 2;
}
