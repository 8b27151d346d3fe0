// reel_bench_install prepare MEDIUM: writes a medium of one 200 MB file and 300 small files (1 to
// 64 KB) into MEDIUM; not timed.
// reel_bench_install run MEDIUM DEST: installs every file of MEDIUM into DEST through SETUP's
// progress window (offscreen), as Start Installation does: the destination path created, then
// one copy entry per posted event with the progress bar and status lines painted; prints the
// seconds from the start to the message "Installation Complete.".
//
// SETUP.INF holds at most 50 copy entries, so the medium's entries are handed to the window as
// the settings the command file would fill.

#include "bench/FirstMessage.h"
#include "ctlaid/CtlAid.h"
#include "setup/InstallCommands.h"
#include "setup/InstallEngine.h"
#include "setup/ui/DoInstall.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t BigFileBytes = 200ull * 1024 * 1024;
constexpr int SmallFiles = 300;
constexpr const char* BigFileName = "MOVIES.DAT";

std::string SmallFileName(int i) {
    char name[24];
    std::snprintf(name, sizeof name, "FILE%03d.DAT", i);
    return name;
}

// Bytes that do not compress or repeat (xorshift), so no layer below can take a short cut.
bool WriteFile(const fs::path& file, std::uintmax_t size, std::uint64_t seed) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::vector<std::uint64_t> block(8192);
    std::uint64_t x = seed | 1;
    for (std::uintmax_t left = size; left > 0 && out;) {
        for (std::uint64_t& word : block) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            word = x;
        }
        const std::uintmax_t chunk = std::min<std::uintmax_t>(left, block.size() * 8);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(chunk));
        left -= chunk;
    }
    out.close();
    // A time stamp of its own, which the copies must keep.
    std::error_code ec;
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * 400), ec);
    return out.good() && !ec;
}

bool Prepare(const fs::path& medium) {
    fs::create_directories(medium);
    bool written = WriteFile(medium / BigFileName, BigFileBytes, 1);
    for (int i = 1; i <= SmallFiles && written; ++i) {
        const std::uintmax_t size = 1024 * (1 + static_cast<std::uintmax_t>(i * 37 % 64));
        written = WriteFile(medium / SmallFileName(i), size, static_cast<std::uint64_t>(i) + 1);
    }
    return written;
}

// Every file of the medium arrived whole with its time stamp.
bool Installed(const fs::path& medium, const fs::path& dest) {
    for (const fs::directory_entry& entry : fs::directory_iterator(medium)) {
        const fs::path copy = dest / entry.path().filename();
        std::error_code ec;
        if (fs::file_size(copy, ec) != entry.file_size() ||
            fs::last_write_time(copy, ec) != entry.last_write_time()) {
            std::fprintf(stderr, "reel_bench_install: %s was not copied\n", copy.c_str());
            return false;
        }
    }
    return true;
}

int Run(int argc, char** argv, const fs::path& medium, const fs::path& dest) {
    QApplication app(argc, argv);
    FirstMessage messages;
    InstallMessageService(&messages);
    InstallSettings settings;
    settings.programName = "Reelvault Videos";
    settings.source = fs::absolute(medium).string();
    settings.destination = fs::absolute(dest).string();
    settings.copyEntries.push_back(BigFileName);
    for (int i = 1; i <= SmallFiles; ++i) {
        settings.copyEntries.push_back(SmallFileName(i));
    }
    // SETUP's main window has painted its texts before Start is pressed, so the fonts are loaded.
    QLabel mainWindow("Reelvault Videos");
    mainWindow.setFont(ArialBold(16));
    mainWindow.show();
    (void)mainWindow.grab(); // only painted
    messages.clock.start();
    CreateDestinationPath(settings.destination);
    if (OpenDoInstall(&mainWindow, settings,
                      QCoreApplication::applicationDirPath().toStdString()) == nullptr) {
        std::fprintf(stderr, "reel_bench_install: the progress window did not open\n");
        return 1;
    }
    app.exec();
    if (messages.text != "Installation Complete.") {
        std::fprintf(stderr, "reel_bench_install: %s\n", messages.text.c_str());
        return 1;
    }
    if (!Installed(medium, dest)) {
        return 1;
    }
    std::printf("%.6f\n", messages.seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "prepare") == 0) {
        return Prepare(argv[2]) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "run") == 0) {
        return Run(argc, argv, argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: reel_bench_install prepare MEDIUM | run MEDIUM DEST\n");
    return 2;
}
