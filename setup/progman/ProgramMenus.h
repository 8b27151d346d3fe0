#pragma once

// The desktop menu's files of program groups, placed as the freedesktop menu standard
// says: a group is a submenu of the applications menu, merged in by a menu file
// (CONFIG/menus/applications-merged/progman-GROUP.menu) with its heading in
// DATA/desktop-directories/progman-GROUP.directory; each item is a desktop entry
// DATA/applications/progman-GROUP/PROGRAM.desktop, whose desktop-file id is
// progman-GROUP-PROGRAM.desktop. GROUP and PROGRAM are the names made safe as file names.

#include <filesystem>
#include <string>
#include <string_view>

// name in lower case with every run of other characters than ASCII letters and digits as one
// "-", without one at either end. A name without an ASCII letter or digit gives the hexadecimal
// of its bytes when it has characters beyond ASCII, else nothing.
std::string MenuSlug(std::string_view name);

// The icon of the programs' entries, and its file as the installer puts it beside them.
inline constexpr const char* ItemIconName = "reelvault";
inline constexpr const char* ItemIconFile = "reelvault.svg";
// The menu categories of the programs' entries.
inline constexpr const char* ItemCategories = "AudioVideo;Video;Database;";

class ProgramMenus {
public:
    ProgramMenus(std::filesystem::path dataHome, std::filesystem::path configHome);

    // Writes the group's heading and menu file; false when the group's name gives no slug, or a
    // file could not be written.
    bool CreateGroup(std::string_view group);
    // Writes the item's desktop entry (it starts commandLine, an absolute path, in the
    // program's own directory, with the program's icon and menu categories) and adds it to the
    // group's menu; an empty description gives the program's file name. The icon is the file
    // ItemIconFile beside the program when SETUP installed one there, else the icon theme's
    // ItemIconName. False when a name gives no slug, or a file could not be written.
    bool AddItem(std::string_view group, std::string_view commandLine,
                 std::string_view description);

    std::filesystem::path MenuFile(std::string_view group) const;
    std::filesystem::path DirectoryFile(std::string_view group) const;
    std::filesystem::path ItemFile(std::string_view group, std::string_view commandLine) const;

private:
    std::filesystem::path ItemDir(std::string_view group) const;
    bool WriteMenuFile(std::string_view group) const;

    std::filesystem::path dataHome_;
    std::filesystem::path configHome_;
};
