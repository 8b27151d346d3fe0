#pragma once

// The help viewer. The help file "Reel2.Hlp" is an HTML page (UTF-8) with a contents section
// and one anchor (<a name="...">) per keyword. The viewer goes through a service, so that
// tests can record what was asked without opening a window.

#include <filesystem>
#include <string>
#include <string_view>

enum : int {
    CaHelpContents = 0x0003, // show the contents
    CaHelpKey = 0x0101,      // look up a keyword
};

class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void Show(const std::filesystem::path& helpFile, int command,
                      const std::string& keyword) = 0;
};

// The service in use: the viewer window unless a test installed another.
HelpService& Help();

// Installs service (not owned); nullptr restores the viewer window.
void InstallHelpService(HelpService* service);

// Shows the help file: its contents (CaHelpContents) or the topic of keyword (CaHelpKey,
// matched without regard to case; an unknown keyword shows the contents with a note). The file
// is found without regard to case; a missing file is reported in a message box.
void CaShowHelp(const std::filesystem::path& helpFile, int command, std::string_view keyword);
