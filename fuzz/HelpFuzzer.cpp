// The help file: any file opens in the help viewer. A page the check refuses shows only the note
// that the file is damaged, with the check's reason, and nothing of the page; a page it takes is
// within the bounds the check promises (tables nested, cells), a keyword that names one of its
// anchors shows that topic without a note, and a keyword that names none shows the contents with
// the note that the topic was not found. Nothing reaches the text widget unchecked, so no input
// holds the harness beyond its time limit per input.

#include "ctlaid/Help.h"
#include "ctlaid/HelpPage.h"
#include "ctlaid/QtText.h"
#include "fuzz/FuzzCheck.h"
#include "platform/TextEncoding.h"
#include "tests/support/Controls.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedMessageService.h"

#include <QApplication>
#include <QLabel>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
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

// The deepest nesting of tables under frame, and the cells of all of them.
std::size_t TableNesting(const QTextFrame& frame, std::size_t& cells) {
    std::size_t deepest = 0;
    for (const QTextFrame* child : frame.childFrames()) {
        std::size_t depth = TableNesting(*child, cells);
        if (const auto* table = qobject_cast<const QTextTable*>(child)) {
            cells += static_cast<std::size_t>(table->rows()) *
                     static_cast<std::size_t>(table->columns());
            ++depth;
        }
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

struct Viewer {
    QTextBrowser* browser;
    QLabel* note;
};

Viewer ShowHelp(const std::filesystem::path& file, int command, const QString& keyword) {
    CaShowHelp(file, command, ToStdString(keyword));
    QWidget* viewer = FindWindow("HelpViewer");
    FuzzCheck(viewer != nullptr, "the help viewer opens");
    Viewer parts{FindControl<QTextBrowser>(viewer, "HelpViewer_Browser"),
                 FindControl<QLabel>(viewer, "HelpViewer_Note")};
    FuzzCheck(parts.browser != nullptr && parts.note != nullptr,
              "the help viewer has its page and its note");
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Application();
    static const ScratchDir dir;
    static ScriptedMessageService messages; // a missing file would ask; nothing may block
    const std::filesystem::path file = dir.Write("Reel2.Hlp", FuzzText(data, size));
    const std::optional<std::string> fault = HelpPageFault(DecodeText(FuzzText(data, size)));

    const Viewer viewer = ShowHelp(file, CaHelpContents, QString());
    if (fault) {
        FuzzCheck(viewer.note->text().endsWith(
                      ToQString(" is damaged and cannot be shown: " + *fault + ".")),
                  "a refused page shows the note with the check's reason");
        FuzzCheck(viewer.browser->document()->isEmpty(), "nothing of a refused page is shown");
    } else {
        const QTextDocument& document = *viewer.browser->document();
        std::size_t cells = 0;
        FuzzCheck(TableNesting(*document.rootFrame(), cells) <= MaxHelpTableNesting,
                  "a page taken nests its tables no deeper than the check allows");
        FuzzCheck(cells <= MaxHelpTableCells, "a page taken has no more cells than allowed");
        if (const std::optional<QString> anchor = FirstAnchor(document)) {
            FuzzCheck(ShowHelp(file, CaHelpKey, *anchor).note->text().isEmpty(),
                      "a keyword naming an anchor shows its topic");
        }
        if (!IsAnchor(document, NoSuchTopic)) {
            FuzzCheck(!ShowHelp(file, CaHelpKey, NoSuchTopic).note->text().isEmpty(),
                      "a keyword naming no anchor gives the note");
        }
    }
    FuzzCheck(messages.Boxes().empty(), "an existing help file opens without a message");
    return 0;
}
