/*
 * Turns a group and its programs into the menu, directory and desktop files the desktop reads.
 * File names and ids are built with MenuSlug, while the names shown pass through EntryValue. No
 * list of items is kept in memory: WriteMenuFile builds the menu from the entries it finds in the
 * group's directory, so a group created again keeps its earlier items, and AddItem must write its
 * entry before the menu. Group names with the same slug share the same files.
 */
#include "setup/progman/ProgramMenus.h"

#include "platform/FileContents.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* Prefix = "progman-";
constexpr const char* MenuHeader =
    "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
    "<Menu>\n"
    "  <Name>Applications</Name>\n";

// A value of a desktop entry's key, escaped as the format's strings are: a backslash, a line
// break, a tab and a carriage return, and a blank at the start (which a reader would drop).
std::string EntryValue(std::string_view text) {
    std::string value;
    for (char c : text) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        case ' ':
            // A blank counts as leading while value is still empty: " a b" becomes "\sa b".
            value += value.empty() ? "\\s" : " ";
            break;
        default:
            value += c;
        }
    }
    return value;
}

// The program as one quoted argument of Exec: the quoting rules of the freedesktop
// desktop entry standard, and "%" doubled so that it is no field code.
std::string ExecArgument(std::string_view program) {
    // The result still goes through EntryValue, which doubles the backslashes: /a$b becomes
    // "/a\$b" here and "/a\\$b" in the file. A reader undoes the two layers in reverse order.
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string XmlText(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

bool WriteFile(const fs::path& file, const std::string& text) {
    std::error_code ec;
    // A failure here is not reported by itself; the result is that of the write that follows.
    fs::create_directories(file.parent_path(), ec);
    return ReplaceFileContents(file, text);
}

std::string ProgramName(std::string_view commandLine) {
    // The whole command line is taken as one path: /opt/x/tool gives "tool", and no arguments are
    // split off.
    return fs::path(commandLine).filename().string();
}

std::string ItemIcon(std::string_view commandLine) {
    const fs::path file = fs::path(commandLine).parent_path() / ItemIconFile;
    std::error_code ec;
    return fs::is_regular_file(file, ec) ? file.string() : std::string(ItemIconName);
}

} // namespace

std::string MenuSlug(std::string_view name) {
    std::string slug;
    bool gap = false;
    bool beyondAscii = false;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter || (c >= '0' && c <= '9')) {
            // The dash is held back until the next letter or digit, so none starts or ends the
            // slug: " My Films (2)!" gives "my-films-2".
            if (gap && !slug.empty()) {
                slug += '-';
            }
            gap = false;
            slug += letter && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
        } else {
            gap = true;
            beyondAscii = beyondAscii || static_cast<unsigned char>(c) >= 0x80;
        }
    }
    // A lone "é" is the bytes C3 A9 in UTF-8 and gives "c3a9"; "!!" stays empty, which CreateGroup
    // and AddItem refuse. "Café" has letters enough to give "caf" and does not come here.
    if (slug.empty() && beyondAscii) {
        constexpr std::string_view Hex = "0123456789abcdef";
        for (char c : name) {
            slug += Hex[static_cast<unsigned char>(c) / 16];
            slug += Hex[static_cast<unsigned char>(c) % 16];
        }
    }
    return slug;
}

ProgramMenus::ProgramMenus(fs::path dataHome, fs::path configHome)
    : dataHome_(std::move(dataHome)), configHome_(std::move(configHome)) {}

fs::path ProgramMenus::MenuFile(std::string_view group) const {
    return configHome_ / "menus" / "applications-merged" / (Prefix + MenuSlug(group) + ".menu");
}

fs::path ProgramMenus::DirectoryFile(std::string_view group) const {
    return dataHome_ / "desktop-directories" / (Prefix + MenuSlug(group) + ".directory");
}

fs::path ProgramMenus::ItemDir(std::string_view group) const {
    return dataHome_ / "applications" / (Prefix + MenuSlug(group));
}

fs::path ProgramMenus::ItemFile(std::string_view group, std::string_view commandLine) const {
    // Named after the program's file, so adding the same program again writes the same entry
    // instead of a second one.
    return ItemDir(group) / (MenuSlug(ProgramName(commandLine)) + ".desktop");
}

bool ProgramMenus::CreateGroup(std::string_view group) {
    if (MenuSlug(group).empty()) {
        return false;
    }
    const std::string heading = "[Desktop Entry]\nType=Directory\nName=" + EntryValue(group) + "\n";
    return WriteFile(DirectoryFile(group), heading) && WriteMenuFile(group);
}

bool ProgramMenus::AddItem(std::string_view group, std::string_view commandLine,
                           std::string_view description) {
    const std::string program = ProgramName(commandLine);
    if (MenuSlug(group).empty() || MenuSlug(program).empty()) {
        return false;
    }
    const std::string name = description.empty() ? program : std::string(description);
    const std::string entry =
        "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + EntryValue(name) +
        "\nExec=" + EntryValue(ExecArgument(commandLine)) +
        "\nPath=" + EntryValue(fs::path(commandLine).parent_path().string()) +
        "\nTerminal=false\n" + "Icon=" + EntryValue(ItemIcon(commandLine)) +
        "\nCategories=" + ItemCategories + "\n";
    return WriteFile(ItemFile(group, commandLine), entry) && WriteMenuFile(group);
}

bool ProgramMenus::WriteMenuFile(std::string_view group) const {
    const std::string slug = Prefix + MenuSlug(group);
    std::vector<std::string> ids;
    std::error_code ec;
    // A group without items may have no directory yet: ec then ends the loop at once and the
    // Include list stays empty.
    for (fs::directory_iterator it(ItemDir(group), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".desktop") {
            // The id is the path below applications with "/" turned into "-":
            // progman-films/tool.desktop gives progman-films-tool.desktop.
            ids.push_back(slug + "-" + it->path().filename().string());
        }
    }
    // The order of a directory's entries is unspecified; sorting makes the same entries give the
    // same text.
    std::sort(ids.begin(), ids.end());
    std::string menu = MenuHeader;
    // The slug needs no XmlText, as it holds just ASCII letters, digits and "-". The ids below do,
    // since they come from whatever .desktop files lie in the directory.
    menu += "  <Menu>\n    <Name>" + slug + "</Name>\n    <Directory>" + slug +
            ".directory</Directory>\n    <Include>\n";
    for (const std::string& id : ids) {
        menu += "      <Filename>" + XmlText(id) + "</Filename>\n";
    }
    menu += "    </Include>\n  </Menu>\n</Menu>\n";
    return WriteFile(MenuFile(group), menu);
}
