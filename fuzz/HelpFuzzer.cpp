// The help file: any file opens in the help viewer; a keyword that names one of the file's
// anchors shows that topic without a note, and a keyword that names none shows the contents with
// the note that the topic was not found.

#include "ctlaid/Help.h"
#include "ctlaid/QtText.h"
#include "fuzz/FuzzCheck.h"
#include "platform/TextEncoding.h"
#include "tests/support/Controls.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedMessageService.h"

#include <QApplication>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>

#include <optional>

namespace {

constexpr const char* NoSuchTopic = "Reelvault fuzzing: a topic of no file";

QApplication& Application() {
    static int argc = 1;
    static char name[] = "fuzz_help";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The first anchor of the document whose name goes through UTF-8 unchanged, as a keyword does.
std::optional<QString> FirstAnchor(const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (const QString& name : it.fragment().charFormat().anchorNames()) {
                if (!name.simplified().isEmpty() && ToQString(ToStdString(name)) == name) {
                    return name;
                }
            }
        }
    }
    return std::nullopt;
}

bool IsAnchor(const QTextDocument& document, const QString& keyword) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (const QString& name : it.fragment().charFormat().anchorNames()) {
                if (name.simplified().compare(keyword, Qt::CaseInsensitive) == 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Shows the keyword's topic; true when the viewer shows no note.
bool ShowsTopic(const std::filesystem::path& file, const QString& keyword) {
    CaShowHelp(file, CaHelpKey, ToStdString(keyword));
    QWidget* viewer = FindWindow("HelpViewer");
    FuzzCheck(viewer != nullptr, "the help viewer opens");
    const auto* note = FindControl<QLabel>(viewer, "HelpViewer_Note");
    FuzzCheck(note != nullptr, "the help viewer has its note");
    return note->text().isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Application();
    static const ScratchDir dir;
    static ScriptedMessageService messages; // a missing file would ask; nothing may block
    const std::filesystem::path file = dir.Write("Reel2.Hlp", FuzzText(data, size));

    QTextDocument document;
    document.setHtml(ToQString(DecodeText(FuzzText(data, size))));
    if (const std::optional<QString> anchor = FirstAnchor(document)) {
        FuzzCheck(ShowsTopic(file, *anchor), "a keyword naming an anchor shows its topic");
    }
    if (!IsAnchor(document, NoSuchTopic)) {
        FuzzCheck(!ShowsTopic(file, NoSuchTopic), "a keyword naming no anchor gives the note");
    }
    FuzzCheck(messages.Boxes().empty(), "an existing help file opens without a message");
    return 0;
}
