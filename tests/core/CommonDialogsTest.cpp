/*
 * Checks the shared dialog functions by queuing answers on a scripted dialog service and then
 * looking at the requests it recorded. A queued answer serves one call, and a call without one
 * counts as cancelled. The colour test also goes through the global configuration, which it resets
 * first because the custom colours live there.
 */
#include "core/ui/CommonDialogs.h"
#include "core/Configuration.h"
#include "tests/support/ScriptedDialogService.h"

#include <gtest/gtest.h>

namespace {

// The import and the output dialog must both offer exactly these filters, in this order.
const QStringList TextFilters = {"Text Files (*.txt)", "Comma-separated Files (*.csv)",
                                 "All Files (*)"};

TEST(CommonDialogsTest, FileDialogsAreFilledTheSameWayEveryTime) {
    ScriptedDialogService dialogs;
    dialogs.AnswerFile(QString("/tmp/list.txt"));
    EXPECT_EQ(ChooseImportFile(nullptr), QString("/tmp/list.txt"));
    EXPECT_EQ(ChooseOutputFile(nullptr, "Print File"), std::nullopt) << "no answer: cancelled";
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    const struct {
        QString title;
        bool save;
    } expected[] = {{"Import List", false}, {"Print File", true}};
    for (std::size_t i = 0; i < 2; ++i) {
        const FileDialogRequest& r = dialogs.fileRequests[i];
        EXPECT_EQ(r.title, expected[i].title);
        EXPECT_EQ(r.save, expected[i].save);
        EXPECT_EQ(r.filters, TextFilters);
        EXPECT_EQ(r.defaultSuffix, QString("txt"));
    }
}

TEST(CommonDialogsTest, TheColourDialogKeepsTheCustomColoursOfTheConfiguration) {
    SetDefaultConfiguration(Config());
    // Slot 3 is set before the dialog opens, so that the callback can see it arrive as a QColor.
    Config().customColours[3] = Colour{1, 2, 3};
    ScriptedDialogService dialogs;
    dialogs.AnswerColour(QColor(0, 128, 255), [](std::array<QColor, 16>& custom) {
        EXPECT_EQ(custom[3], QColor(1, 2, 3));
        custom[5] = QColor(9, 8, 7);
    });
    EXPECT_EQ(ChooseColourDialog(nullptr, QColor(10, 20, 30)), QColor(0, 128, 255));
    ASSERT_EQ(dialogs.colourRequests.size(), 1u);
    EXPECT_EQ(dialogs.colourRequests[0].initial, QColor(10, 20, 30));
    // The callback's change to slot 5 has travelled back from the dialog's array into the
    // configuration.
    EXPECT_EQ(Config().customColours[5], (Colour{9, 8, 7}));

    // A cancel gives nothing, and the custom colours the user changed are kept all the same.
    dialogs.AnswerColour(std::nullopt,
                         [](std::array<QColor, 16>& custom) { custom[0] = QColor(4, 4, 4); });
    EXPECT_EQ(ChooseColourDialog(nullptr, QColor(10, 20, 30)), std::nullopt);
    EXPECT_EQ(Config().customColours[0], (Colour{4, 4, 4}));
}

} // namespace
