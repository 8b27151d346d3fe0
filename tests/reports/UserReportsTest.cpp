// The user report editor and its line dialog over the chooser, on a real catalogue: loading,
// the width switch, the number of lines, Update and Delete on Reel2.CFR (also when it cannot be
// written), the font, and a report designed here, run and sent to a file.

#include "tests/reports/ReportWindows.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SmallFileSystem.h"

#include "appearance/ColourSchemes.h"
#include "core/ProgramDir.h"
#include "core/ui/WindowKit.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"
#include "platform/FileContents.h"
#include "reports/ReportDefinitions.h"
#include "reports/ui/ReportPainter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Position 0 is <NEW REPORT>, so a report's place in the file is one less: the Complete Report,
// row 5 here, is definition 4 there.
constexpr int TitleAndMediaNumberReport = 1; // list positions
constexpr int CompleteReport = 5;

// Looked up anew on each call, so the tests can tell from a null result that the editor has
// closed.
QWidget* Editor() {
    return FindWindow("UserReports");
}

// The control is found by its full object name: "Title" becomes "UserReports_Title". As the editor
// is looked up each time, no pointer from an earlier editor is used.
template <typename T = QWidget>
T* Part(const char* name) {
    return FindControl<T>(Editor(), QString("UserReports_") + name);
}

template <typename T = QWidget>
T* LinePart(const QString& name) {
    return FindControl<T>(FindWindow("EditARepLine"), "EditARepLine_" + name);
}

// A missing file gives a text of its own, so a comparison with the bytes read before fails instead
// of the read.
std::string CfrBytes() {
    return ReadWholeFile(ProgramFile(ReportFileName)).value_or("<missing>");
}

} // namespace

// Qt Test runs the private slots as tests and calls init before and cleanup after each, for each
// data row as well, so no test sees another's reports. A test opens the editor from the chooser
// through Modify, works it with keys and clicks, and then reads the controls, the recorded
// messages or Reel2.CFR. Answers to message boxes and dialogs are laid down before the click that
// raises them, since that click does not return until the box is answered.
class UserReportsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        windows_ = std::make_unique<ReportWindows>();
        // A failing QVERIFY only returns from the function it stands in, so the steps after it can
        // rely on what it checked.
        QVERIFY(windows_->Started());
        QVERIFY(ReportWindows::Add({{"Airplane!", "Comedy", "T001", "1980", "9.95"},
                                    {"Witness", "Drama", "T003", "1985", "5.00"},
                                    {"Tootsie", "Comedy", "T002", "1982", "9.95"}}));
        chooser_ = windows_->OpenChooser();
        QVERIFY(chooser_ != nullptr);
    }
    // The chooser goes with the windows: chooser_ must not be used from here until the next init
    // sets it again.
    void cleanup() { windows_.reset(); }

    void anExistingReportLoadsIntoItsControls() {
        Modify(CompleteReport);
        QWidget* e = Editor();
        QVERIFY(e != nullptr);
        QCOMPARE(e->windowTitle(), QString("User Defined Reports"));
        QCOMPARE(e->frameGeometry().topLeft(), QPoint(0, 0));
        QCOMPARE(OuterWidthClientHeight(e), QSize(640, 460));
        QCOMPARE(e->minimumSize(), e->maximumSize()); // the size lock
        // While the editor is open the chooser takes no input.
        QVERIFY(!chooser_->isEnabled());
        // Each entry has the object name without its prefix, the geometry inside the window, and
        // the caption. The line edits have an empty caption, which is not compared. The control
        // named 80Chars is the one for 90 characters, as its caption and the stored width show.
        const std::tuple<const char*, QRect, const char*> controls[] = {
            {"120Chars", {17, 100, 186, 19}, "120 characters per line"},
            {"Bold", {15, 178, 53, 16}, "Bold"},
            {"Italic", {76, 178, 53, 16}, "Italic"},
            {"Select", {143, 176, 60, 19}, "&Select"},
            {"80Chars", {17, 81, 186, 19}, "90 characters per line"},
            {"ColHead", {17, 225, 186, 19}, "Column Headers"},
            {"Totals", {231, 262, 86, 19}, "Totals"},
            {"Title", {13, 30, 189, 20}, ""},
            {"NumLines", {362, 30, 30, 20}, ""},
            {"Update", {452, 201, 74, 34}, "&Update"},
            {"Delete", {452, 244, 74, 34}, "&Delete"},
            {"Help", {534, 244, 74, 34}, "&Help"},
            {"Cancel", {534, 201, 74, 34}, "&Cancel"},
            {"Font", {14, 154, 190, 20}, ""},
            {"PageNumbers", {17, 244, 186, 19}, "Page Numbers"},
            {"EditTotalsLine", {321, 259, 95, 27}, "Mod &Totals Line"},
            {"Header1", {433, 30, 189, 20}, ""},
            {"Header2", {433, 53, 189, 20}, ""},
            {"Header3", {433, 76, 189, 20}, ""},
            {"EditLine1", {221, 61, 95, 27}, "Modify Line 1"},
            {"EditLine2", {321, 61, 95, 27}, "Modify Line 2"},
            {"EditLine11", {221, 226, 95, 27}, "Modify Line 11"},
            {"EditLine12", {321, 226, 95, 27}, "Modify Line 12"},
        };
        for (const auto& [name, geometry, caption] : controls) {
            QWidget* control = Part(name);
            QVERIFY2(control != nullptr, name);
            QCOMPARE(control->geometry(), geometry);
            QCOMPARE(control->font().pixelSize(), 12);
            QVERIFY(control->font().bold());
            // The cast gives null for the line edits, which have no caption to compare.
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                QCOMPARE(button->text(), QString(caption));
            }
        }
        QCOMPARE(Part<QLineEdit>("Title")->text(), QString("Complete Report"));
        QCOMPARE(Part<QLineEdit>("Title")->maxLength(), 30);
        QCOMPARE(Part<QLineEdit>("Header1")->maxLength(), 80);
        QCOMPARE(Part<QLineEdit>("NumLines")->text(), QString("12"));
        QCOMPARE(Part<QLineEdit>("Font")->text(), QString("Courier New"));
        QVERIFY(Part<QLineEdit>("Font")->isReadOnly());
        QVERIFY(Part<QRadioButton>("120Chars")->isChecked());
        QVERIFY(!Part<QRadioButton>("80Chars")->isChecked());
        QVERIFY(Part<QCheckBox>("Bold")->isChecked());
        QVERIFY(!Part<QCheckBox>("ColHead")->isChecked());
        QVERIFY(!Part("ColHead")->isEnabled()); // 12 lines
        QVERIFY(Part("EditLine12")->isEnabled());
        QVERIFY(Part("Delete")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), Part("Title"));
        SaveScreenshot(e, "report-editor");
        // Delete is disabled as soon as the title differs from the opening name.
        QTest::keyClicks(Part("Title"), "X");
        // Tab takes the focus out of Title, so the edit is finished before Delete is looked at.
        QTest::keyClick(Part("Title"), Qt::Key_Tab);
        QVERIFY(!Part("Delete")->isEnabled());
        // Alt+C is the mnemonic in "&Cancel" and works although the focus is elsewhere in the
        // window.
        QTest::keyClick(Part("Cancel"), Qt::Key_C, Qt::AltModifier);
        QVERIFY(Editor() == nullptr);
        QVERIFY(chooser_->isEnabled());
    }

    void aNewReportIsBlankWithDeleteDisabled() {
        Modify(0);
        QCOMPARE(Part<QLineEdit>("Title")->text(), QString());
        QCOMPARE(Part<QLineEdit>("NumLines")->text(), QString("1"));
        QVERIFY(Part<QRadioButton>("120Chars")->isChecked());
        QVERIFY(!Part("Delete")->isEnabled());
        QVERIFY(Part("ColHead")->isEnabled());
        QVERIFY(Part("EditLine1")->isEnabled());
        QVERIFY(!Part("EditLine2")->isEnabled());
        // Tab goes round its cycle, passing over what is disabled.
        QStringList tabbed;
        // Each Tab goes to the widget that has the focus at that moment, and mid(12) cuts
        // "UserReports_", which is 12 characters long. The cycle leaves out 80Chars, since a group
        // of radio buttons is one stop at its checked button, and the read-only Font.
        for (int i = 0; i < 16; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << QApplication::focusWidget()->objectName().mid(12);
        }
        QCOMPARE(tabbed,
                 QStringList({"120Chars", "Bold", "Italic", "Select", "ColHead", "PageNumbers",
                              "NumLines", "EditLine1", "Totals", "EditTotalsLine", "Header1",
                              "Header2", "Header3", "Update", "Cancel", "Help"}));
        // Help was the last stop, so one step back must land on Cancel, the stop before it in the
        // list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Part("Cancel"));
    }

    void theNumberOfLinesIsChecked() {
        Modify(CompleteReport);
        QLineEdit* lines = Part<QLineEdit>("NumLines");
        // One value is a number above the limit of 12, the other no number at all; both must end
        // in the same warning.
        for (const char* bad : {"13", "x"}) {
            lines->setFocus();
            lines->selectAll();
            QTest::keyClicks(lines, bad);
            // Cleared before the focus moves, so that the warning checked below can only come from
            // this value.
            windows_->program.messages.Clear();
            // The number is checked when the field loses the focus, not while it is typed.
            Part("Totals")->setFocus(Qt::TabFocusReason);
            // Runs the event loop for a moment, so that what the change of focus set off is
            // finished before the checks.
            QTest::qWait(20);
            ExpectWarning(windows_->program.messages, Editor(),
                          "Invalid number of lines specified.  Please correct. Number of lines "
                          "must be between 0 and 12.",
                          "Error");
            QCOMPARE(lines->text(), QString("12"));
            QCOMPARE(QApplication::focusWidget(), lines);
            // The restored number is selected: what is typed next replaces it.
            QCOMPARE(lines->selectedText(), QString("12"));
            QTest::keyClicks(lines, "7");
            QCOMPARE(lines->text(), QString("7"));
            // Puts a valid number back before the next round, which again expects 12 to be
            // restored.
            lines->setText("12");
        }
        // With 0 lines every Modify Line button and Column Headers are disabled.
        lines->selectAll();
        // 0 lies within the range, so no warning comes; there is just no line left to modify.
        QTest::keyClicks(lines, "0");
        Part("Totals")->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        for (int n = 1; n <= 12; ++n) {
            // The bytes behind qPrintable live until the end of the full expression, which is long
            // enough because Part makes its own QString of them.
            QVERIFY(!Part(qPrintable(QString("EditLine%1").arg(n)))->isEnabled());
        }
        QVERIFY(!Part("ColHead")->isEnabled());
        // Totals off disables Mod Totals Line.
        ClickMark(Part("Totals"));
        QVERIFY(!Part("EditTotalsLine")->isEnabled());
    }

    // Closed, the line dialog gives the editor back the keyboard, which passes it to Title.
    void theLineDialogGivesTheFocusBackToTitle() {
        Modify(CompleteReport);
        // Both ways of closing the dialog must hand the focus back.
        for (const char* button : {"Ok", "Cancel"}) {
            QTest::mouseClick(Part("EditLine3"), Qt::LeftButton);
            QWidget* dialog = FindWindow("EditARepLine");
            QVERIFY(WaitUntilActive(dialog));
            QTest::mouseClick(LinePart(button), Qt::LeftButton);
            QVERIFY(WaitUntilActive(Editor()));
            // The focus arrives through events after the dialog has closed, so the comparison is
            // repeated until it holds or its time runs out.
            QTRY_COMPARE(QApplication::focusWidget(), Part("Title"));
        }
    }

    // Disabled controls of the editor and the line dialog are drawn in the grey text of a
    // disabled control, in every colour scheme; enabled, in the scheme's colours.
    void disabledControlsAreGreyInEveryScheme() {
        for (int scheme = 0; scheme < SchemeCount; ++scheme) {
            const ColourSet colours = SchemeColours(scheme);
            // Set before the editor opens, so that its windows are made with this scheme's
            // colours.
            Config().colourSets[ColourSetOf::ReportWindow] = colours;
            Modify(TitleAndMediaNumberReport);
            const QString where = SchemeNames[static_cast<std::size_t>(scheme)];
            // One line: Modify Line 2 to 12 are disabled.
            QVERIFY(!Part("EditLine2")->isEnabled());
            ExpectGreyWhenDisabled(Part("EditLine2"), ToQColor(colours[ColourRole::RadioAndCheck]),
                                   where);
            QTest::mouseClick(Part("EditLine1"), Qt::LeftButton);
            QVERIFY(WaitUntilActive(FindWindow("EditARepLine")));
            // Six items (a gap fills the line up to 90): the rows after them are disabled, but
            // for the list of row 7.
            QVERIFY(!LinePart("Width7")->isEnabled() && !LinePart("Combo8")->isEnabled());
            ExpectGreyWhenDisabled(LinePart("Width7"), ToQColor(colours[ColourRole::EditText]),
                                   where + " width");
            ExpectGreyWhenDisabled(LinePart("Combo8"), ToQColor(colours[ColourRole::EditText]),
                                   where + " list");
            QTest::mouseClick(LinePart("Cancel"), Qt::LeftButton);
            QVERIFY(WaitUntilActive(Editor()));
            // The editor is closed and the chooser active again before the next round, which opens
            // a new editor in the next scheme.
            QTest::mouseClick(Part("Cancel"), Qt::LeftButton);
            QVERIFY(WaitUntilActive(chooser_));
        }
    }

    void switchingTo90ColumnsAsksAndCutsTheLines() {
        Modify(CompleteReport);
        // The switch is refused first: with No the buttons must fall back to 120 characters
        // although 80Chars was clicked.
        windows_->program.messages.Answer(MsgAnswer::No);
        ClickMark(Part("80Chars"));
        QCOMPARE(windows_->program.messages.Boxes().back().caption, QString("Warning"));
        QCOMPARE(windows_->program.messages.Boxes().back().icon, MsgIcon::Stop);
        QVERIFY(Part<QRadioButton>("120Chars")->isChecked());
        QVERIFY(!Part<QRadioButton>("80Chars")->isChecked());
        windows_->program.messages.Answer(MsgAnswer::Yes);
        ClickMark(Part("80Chars"));
        QVERIFY(Part<QRadioButton>("80Chars")->isChecked());
        QTest::mouseClick(Part("Update"), Qt::LeftButton);
        ReportDefinition saved;
        // One less than the list row, as <NEW REPORT> has no place in the file.
        QVERIFY(ReadReportDefinition(CompleteReport - 1, saved));
        QCOMPARE(saved.charsPerLine, std::int16_t(90));
        for (const ReportLine& line : ItemLines(saved)) {
            int total = 0;
            for (const ReportItem& item : UsedItems(line)) {
                // Every line must come to exactly 90: what the used items leave free is itself an
                // item, a gap, so a line cut too short fails as well as one left too long.
                total += item.width;
            }
            QCOMPARE(total, 90);
        }
    }

    void updateOverwritesOrAppendsAsAnswered() {
        // The cases build on one file and so depend on their order. Cancel changes nothing, No
        // overwrites the Complete Report as "Everything", and Yes starts from that one and appends
        // "Everything 2", leaving seven reports. The empty list of the first case is not read.
        const std::pair<MsgAnswer, QStringList> cases[] = {
            {MsgAnswer::Cancel, {}},
            {MsgAnswer::No,
             {"Title and Media Number Report", "Ratings Report", "Star Report", "Oscar Report",
              "Everything", "Statistic/Summary Report"}},
            {MsgAnswer::Yes,
             {"Title and Media Number Report", "Ratings Report", "Star Report", "Oscar Report",
              "Everything", "Statistic/Summary Report", "Everything 2"}},
        };
        for (const auto& [answer, names] : cases) {
            Modify(CompleteReport);
            // The new title must differ from the name the editor opened with, or the question
            // would not come: the third case opens on "Everything".
            Part<QLineEdit>("Title")->setText(answer == MsgAnswer::Yes ? "Everything 2"
                                                                       : "Everything");
            windows_->program.messages.Clear();
            windows_->program.messages.Answer(answer);
            const std::string before = CfrBytes();
            QTest::mouseClick(Part("Update"), Qt::LeftButton);
            // The messages were cleared above, so the first box is the question about the title.
            const MessageRequest box = windows_->program.messages.Boxes().at(0);
            QVERIFY(box.text.startsWith("Report Title has changed!"));
            QCOMPARE(box.buttons, MsgButtons::YesNoCancel);
            // Cancel returns to the editor with the file untouched; the editor is then closed by
            // hand, so that the next case can open its own.
            if (answer == MsgAnswer::Cancel) {
                QVERIFY(Editor() != nullptr);
                QCOMPARE(CfrBytes(), before);
                QTest::mouseClick(Part("Cancel"), Qt::LeftButton);
                continue;
            }
            QVERIFY(Editor() == nullptr);
            QStringList listed;
            for (const std::string& name : ListReportNames()) {
                listed << ToQString(name);
            }
            QCOMPARE(listed, names);
            auto* list = ReportControl<QListWidget>(chooser_, "DoReports_Reports");
            // mid(1) drops <NEW REPORT>, which is in the chooser's list but not in the file.
            QCOMPARE(ItemTexts(list).mid(1), names);
            // The chooser selects the report just saved: the appended one is the seventh after
            // <NEW REPORT>, thus row 7, while an overwritten one keeps row 5.
            QCOMPARE(list->currentRow(), answer == MsgAnswer::Yes ? 7 : CompleteReport);
        }
    }

    void deleteMovesTheLaterReportsUp() {
        // Row 2 is the Ratings Report, the one name missing from the list expected below.
        Modify(2);
        windows_->program.messages.Answer(MsgAnswer::Yes);
        QTest::keyClick(Part("Title"), Qt::Key_D, Qt::AltModifier);
        QVERIFY(Editor() == nullptr);
        // The records have a fixed size, so five of the six remain and the file itself must be
        // shorter, not just hold a blank record.
        QCOMPARE(CfrBytes().size(), std::size_t(5 * ReportDefinitionSize));
        QCOMPARE(ItemTexts(ReportControl<QListWidget>(chooser_, "DoReports_Reports")),
                 QStringList({"<NEW REPORT>", "Title and Media Number Report", "Star Report",
                              "Oscar Report", "Complete Report", "Statistic/Summary Report"}));
        // The row that was deleted is not selected again; the list goes back to <NEW REPORT>.
        QCOMPARE(ReportControl<QListWidget>(chooser_, "DoReports_Reports")->currentRow(), 0);
    }

    // The definitions file cannot be replaced (its directory cannot be written): the message,
    // the file as it was, the editor still open.
    void aFileThatCannotBeWrittenIsLeftAsItWas() {
        const UnwritableDir unwritable(ProgramDir());
        // Where the directory cannot be made unwritable, the writes would succeed and the test has
        // nothing to check.
        if (!unwritable.WhyNot().empty()) {
            QSKIP(unwritable.WhyNot().c_str());
        }
        const std::string before = CfrBytes();
        for (const char* command : {"Update", "Delete"}) {
            Modify(CompleteReport);
            windows_->program.messages.Clear();
            // Delete asks before it acts, and this Yes answers it. Update keeps the title here, so
            // the question about a changed title does not come.
            windows_->program.messages.Answer(MsgAnswer::Yes);
            QTest::mouseClick(Part(command), Qt::LeftButton);
            // The last box is taken, as Delete's question comes before the error.
            const MessageRequest box = windows_->program.messages.Boxes().back();
            QCOMPARE(box.caption, QString("Error"));
            QVERIFY(box.text.contains(ToQString(ProgramFile(ReportFileName).string())));
            QVERIFY(Editor() != nullptr);
            QCOMPARE(CfrBytes(), before);
            QTest::mouseClick(Part("Cancel"), Qt::LeftButton);
        }
    }

    // The font dialog opens on the family that stands in for the stored face (Courier New is not
    // installed: Liberation Mono, fontconfig's match), in its style; OK without a change keeps
    // the stored face, another family chosen is stored with its style.
    void selectTakesTheFaceAndStyleOfTheFontDialog_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("stored");
        QTest::newRow("unchanged") << "Liberation Mono" << 700 << false << "Courier New";
        QTest::newRow("the stand-in made regular")
            << "Liberation Mono" << 400 << false << "Courier New";
        QTest::newRow("another family") << "Liberation Serif" << 400 << true << "Liberation Serif";
    }
    void selectTakesTheFaceAndStyleOfTheFontDialog() {
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(QString, stored);
        Modify(CompleteReport);
        QFont chosen(family);
        chosen.setItalic(italic);
        chosen.setWeight(static_cast<QFont::Weight>(weight));
        chosen.setPointSize(10);
        // The dialog is scripted, so its answer must be in place before Alt+S opens it.
        windows_->dialogs.AnswerFont(chosen);
        QTest::keyClick(Part("Title"), Qt::Key_S, Qt::AltModifier);
        // init builds new windows for every data row, so the first request is this row's own.
        const FontDialogRequest& request = windows_->dialogs.fontRequests.at(0);
        QCOMPARE(request.pointSize, 10);
        QVERIFY(request.scalableOnly);
        QCOMPARE(request.initial.family(), QString("Liberation Mono"));
        QCOMPARE(request.initial.weight(), QFont::Bold);
        QVERIFY(!request.initial.italic());
        QCOMPARE(Part<QLineEdit>("Font")->text(), stored);
        QCOMPARE(Part<QCheckBox>("Italic")->isChecked(), italic);
        // Bold is a threshold and not one value: a weight of 700 or more checks the box, 400 does
        // not.
        QCOMPARE(Part<QCheckBox>("Bold")->isChecked(), weight >= 700);
        QCOMPARE(QApplication::focusWidget(), Part("Select"));
        QTest::mouseClick(Part("Update"), Qt::LeftButton);
        ReportDefinition saved;
        QVERIFY(ReadReportDefinition(CompleteReport - 1, saved));
        QCOMPARE(saved.font.faceName, stored.toStdString());
        // The flag is a whole byte, 255 for italic and 0 for upright.
        QCOMPARE(saved.font.italic, std::uint8_t(italic ? 255 : 0));
        QCOMPARE(saved.font.weight, std::int16_t(weight));
        // 10 points at 96 dots per inch are 10 * 96 / 72 = 13.3 pixels, kept as 13; the negative
        // sign marks a character height, as in a Windows LOGFONT.
        QCOMPARE(saved.font.height, std::int16_t(-13));
        // The report is drawn in the family the dialog showed.
        QCOMPARE(QFontInfo(CreateReportFont(saved.font)).family(), family);
    }

    // A report designed here (two lines with a label and fields, totals on), saved, chosen and
    // sent to a file, checked line by line.
    void aDesignedReportRunsIntoAFile() {
        Modify(0);
        Part<QLineEdit>("Title")->setText("Designed");
        QLineEdit* lines = Part<QLineEdit>("NumLines");
        lines->setFocus();
        lines->selectAll();
        QTest::keyClicks(lines, "2");
        QTest::keyClick(lines, Qt::Key_Tab);
        QTest::qWait(20);
        QVERIFY(Part("EditLine2")->isEnabled());
        // The change of width asks for a confirmation, so the answer is laid down before the
        // click.
        windows_->program.messages.Answer(MsgAnswer::Yes); // 90 columns
        ClickMark(Part("80Chars"));
        ClickMark(Part("PageNumbers")); // off
        // Line 1: a label of 7, the title in 30, the rest a gap.
        SetLine(1, {{1, "7", "Title:"}, {2, "30", ""}});
        // Line 2: the year in 4 and the category in 20.
        SetLine(2, {{10, "4", ""}, {13, "20", ""}});
        QTest::mouseClick(Part("Update"), Qt::LeftButton);
        QVERIFY(Editor() == nullptr);
        auto* list = ReportControl<QListWidget>(chooser_, "DoReports_Reports");
        // The chooser has the saved report selected already, so View runs it without a further
        // choice.
        QCOMPARE(list->currentItem()->text(), QString("Designed"));
        const std::filesystem::path out = windows_->program.Path() / "designed.txt";
        // The file name is set before the run, since the file dialog comes up while the browser is
        // open and nothing else could answer it then.
        windows_->dialogs.AnswerFile(ToQString(out.string()));
        // The click on View does not return while the browser is open, so the menu command is
        // triggered from the steps that WhileBrowsing runs inside the browser's event loop.
        QVERIFY(WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(chooser_, "DoReports_View"), Qt::LeftButton); },
            [](QWidget* browser) { CaFindMenuCommand(browser, 911)->trigger(); }));
        const std::string pad53(53, ' ');
        // "Title:" has six characters and stands at the right of its 7 columns, hence the blank
        // before it. "Airplane!" has nine and is filled up to 30 from the left, then come the 53
        // of the gap: 90 in all. In the second line "1980" fills its 4 columns and "Comedy" is
        // filled up to 20, followed by 66 blanks.
        const std::string expected = " Title:Airplane!                     " + pad53.substr(0, 53) +
                                     "\r\n" + "1980Comedy              " + std::string(66, ' ') +
                                     "\r\n";
        const std::string text = ReadWholeFile(out).value_or("");
        // Only the start is compared exactly; on a mismatch the first 400 characters are shown.
        QVERIFY2(text.starts_with(expected), text.substr(0, 400).c_str());
        QVERIFY(text.find(" Title:Witness") != std::string::npos);
        // Totals on: the group totals' rule (its line is the new report's blank one).
        QVERIFY(text.find("\r\n" + std::string(90, '-') + "\r\n") != std::string::npos);
        QVERIFY(text.find("Grand Totals") != std::string::npos);
        // The text must close with a page end, so the last page is complete too.
        QVERIFY(text.ends_with("#12\r\n"));
    }

private:
    // The pixels of control's image in exactly colour.
    static int Pixels(QWidget* control, const QColor& colour) {
        // In this format every pixel is opaque, as the value from QColor::rgb is, so the two can
        // be compared as plain numbers.
        const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Only exact matches count: the blended pixels at the edges of smoothed letters
                // are left out.
                n += image.pixel(x, y) == colour.rgb() ? 1 : 0;
            }
        }
        return n;
    }

    // The disabled control's text is drawn in DisabledTextColour; enabled, in text.
    static void ExpectGreyWhenDisabled(QWidget* control, const QColor& text, const QString& where) {
        // The control must come in disabled. Its pixels are counted so, then enabled, and it is
        // disabled again at the end, so that the dialog is left as it was found.
        const int greyDisabled = Pixels(control, DisabledTextColour);
        const int textDisabled = Pixels(control, text);
        control->setEnabled(true);
        const int greyEnabled = Pixels(control, DisabledTextColour);
        const int textEnabled = Pixels(control, text);
        control->setEnabled(false);
        // The two states are compared with each other rather than with a fixed count, since a
        // frame or mark may hold the same colour in both. With 3 grey pixels enabled, at least 8
        // are needed disabled.
        QVERIFY2(greyDisabled >= greyEnabled + 5,
                 qPrintable(QString("%1: %2 grey pixels disabled, %3 enabled")
                                .arg(where)
                                .arg(greyDisabled)
                                .arg(greyEnabled)));
        QVERIFY2(textEnabled >= textDisabled + 5,
                 qPrintable(QString("%1: %2 text pixels enabled, %3 disabled")
                                .arg(where)
                                .arg(textEnabled)
                                .arg(textDisabled)));
    }

    // Opens the editor on the report at the chooser's list position.
    void Modify(int position) {
        // The row is chosen first, because Alt+M opens the editor on the current row; row 0 gives
        // a blank new report.
        ReportControl<QListWidget>(chooser_, "DoReports_Reports")->setCurrentRow(position);
        QTest::keyClick(ReportControl(chooser_, "DoReports_Reports"), Qt::Key_M, Qt::AltModifier);
        // The result is not checked here: if no editor came up, the lookups that follow in the
        // test find nothing.
        WaitUntilActive(Editor());
    }

    struct Row {
        int entry; // position in the row's list
        const char* width;
        // Empty when the entry takes no label; SetLine then leaves the label field alone.
        const char* label;
    };
    // Lays out line n in the line dialog, row by row, then Ok.
    void SetLine(int n, const std::vector<Row>& rows) {
        QTest::mouseClick(Part(qPrintable(QString("EditLine%1").arg(n))), Qt::LeftButton);
        QWidget* dialog = FindWindow("EditARepLine");
        QVERIFY(WaitUntilActive(dialog));
        // The controls are numbered from 1, so rows[0] goes into Combo1, Width1 and Lable1. The
        // rows are filled from the top, as a row's list is enabled only once the items before it
        // are set.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QString item = QString::number(i + 1);
            auto* combo = LinePart<QComboBox>("Combo" + item);
            combo->setCurrentIndex(rows[i].entry);
            // setCurrentIndex does not emit activated, which comes only from a choice by the user,
            // so it is emitted by hand for the dialog to take up the entry.
            emit combo->activated(rows[i].entry);
            auto* width = LinePart<QLineEdit>("Width" + item);
            width->setFocus();
            width->setText(rows[i].width);
            auto* label = LinePart<QLineEdit>("Lable" + item);
            if (*rows[i].label != '\0') {
                // The entry chosen above must have enabled the label field; otherwise the text
                // would go into a field that a user could not reach.
                QVERIFY(label->isEnabled());
                label->setFocus();
                label->setText(rows[i].label);
            }
            // Moves the focus out of the field edited last, which ends the edit before the next
            // row is set or Ok is clicked.
            LinePart("Ok")->setFocus();
        }
        QTest::mouseClick(LinePart("Ok"), Qt::LeftButton);
        // The dialog closes only when it accepts the line. A failure here returns from SetLine
        // alone, and the calling test goes on.
        QVERIFY(FindWindow("EditARepLine") == nullptr);
    }

    std::unique_ptr<ReportWindows> windows_;
    // Not owned here: it points at the chooser opened through windows_ and is valid only as long
    // as that is.
    QWidget* chooser_ = nullptr;
};

QTEST_MAIN(UserReportsTest)
#include "UserReportsTest.moc"
