#include "core/ui/CommonDialogs.h"

#include "core/Configuration.h"
#include "core/ui/WindowKit.h"
#include "ctlaid/DialogService.h"

namespace {

// The documented filter first; comma-separated files are offered as well, and every file (a
// name without a dot too).
const QStringList TextFileFilters = {"Text Files (*.txt)", "Comma-separated Files (*.csv)",
                                     "All Files (*)"};
constexpr const char* TextSuffix = "txt";
constexpr const char* ImportTitle = "Import List";

FileDialogRequest TextFileRequest(QWidget* owner, const QString& title, bool save) {
    FileDialogRequest request;
    request.owner = owner;
    request.title = title;
    request.filters = TextFileFilters;
    request.defaultSuffix = TextSuffix;
    request.save = save;
    return request;
}

} // namespace

std::optional<QString> ChooseImportFile(QWidget* owner) {
    return Dialogs().ChooseFile(TextFileRequest(owner, ImportTitle, false));
}

std::optional<QString> ChooseOutputFile(QWidget* owner, const QString& title) {
    return Dialogs().ChooseFile(TextFileRequest(owner, title, true));
}

std::optional<QFont> ChooseFontDialog(QWidget* owner, const QFont& font, int pointSize) {
    FontDialogRequest request;
    request.owner = owner;
    request.initial = font;
    request.pointSize = pointSize;
    request.scalableOnly = true;
    return Dialogs().ChooseFont(request);
}

std::optional<QColor> ChooseColourDialog(QWidget* owner, const QColor& colour) {
    ColourDialogRequest request;
    request.owner = owner;
    request.initial = colour;
    auto& custom = Config().customColours;
    for (std::size_t i = 0; i < request.customColours.size() && i < custom.size(); ++i) {
        request.customColours[i] = ToQColor(custom[i]);
    }
    const std::optional<QColor> chosen = Dialogs().ChooseColour(request);
    for (std::size_t i = 0; i < request.customColours.size() && i < custom.size(); ++i) {
        custom[i] = ToColour(request.customColours[i]);
    }
    return chosen;
}
