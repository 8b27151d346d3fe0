// The colour window over the main window of a real catalogue, with the colour dialog scripted.

#include "tests/support/Controls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/WindowsFixture.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "appearance/ColourSchemes.h"
#include "appearance/ui/SetColors.h"
#include "core/Configuration.h"
#include "core/ProgramDir.h"
#include "core/ui/WindowKit.h"
#include "editing/ui/EditATitle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Position in the scheme list, which is also the number of Down presses PickByKeys needs. The
// scheme's background is 0,255,255, the Cyan below.
constexpr int OceanBlue = 5;
const QColor Cyan(0, 255, 255);

// A spot of the main window's client area that only its background covers.
constexpr QPoint MainBackgroundSpot{500, 40};
// A spot of the input window that only its background covers.
constexpr QPoint InputBackgroundSpot{3, 3};

// Renders the widget into an image and reads one pixel, so the result comes from the widget's own
// painting and not from what the screen shows. The point is in the widget's coordinates, which
// match the image's pixels at a device pixel ratio of 1.
QColor Pixel(QWidget* widget, QPoint at) {
    return widget->grab().toImage().pixelColor(at);
}

} // namespace

// QTest::addColumn and QFETCH carry these enums inside a QVariant, which needs the declarations.
// The macro has to stand at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(ColourRole)
Q_DECLARE_METATYPE(ColourSetOf)

class SetColorsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test row. The scripted dialogs exist before the main window
    // starts, and each test gets a new service, so no answer or recorded request is left from the
    // test before.
    void init() {
        windows_.Directory();
        dialogs_ = std::make_unique<ScriptedDialogService>();
        // Just the two windows these tests open are installed on the main window: the colour
        // window, and the input window that the Edit set is tried on.
        QVERIFY(windows_.Start([](MainWindow& main) {
            InstallSetColors(main);
            InstallEditATitle(main);
        }));
    }
    // Runs after a failed test too, when the colour window may still be open. It is closed before
    // the main window stops, and the dialog service goes last, the reverse of init().
    void cleanup() {
        if (QWidget* w = FindWindow("SetColors")) {
            w->close();
        }
        windows_.Stop();
        dialogs_.reset();
    }

    void controlsStandWhereTheyShould() {
        QWidget* w = Open(CmdColorMain);
        QVERIFY(w != nullptr);
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(20, 20));
        QCOMPARE(OuterWidthClientHeight(w), QSize(450, 300));
        // Equal minimum and maximum sizes mean that the user cannot resize the window, which the
        // fixed control positions below rely on.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        // The main window stays disabled while the colour window is open; the tests that close it
        // check that it is enabled again.
        QVERIFY(!windows_.main->isEnabled());

        struct Expected {
            const char* name;
            const char* caption;
            QRect geometry;
            int fontHeight; // 0: the system font
        };
        const Expected controls[] = {
            {"SetColors_Background", "&Background", {17, 44, 116, 30}, 13},
            {"SetColors_EditBack", "&Edit Background", {147, 44, 116, 30}, 13},
            {"SetColors_Major", "&Major Titles", {17, 84, 116, 30}, 13},
            {"SetColors_EditText", "Edit &Text", {147, 84, 116, 30}, 13},
            {"SetColors_Minor", "Mi&nor Titles", {17, 124, 116, 30}, 13},
            {"SetColors_Buttons", "&Radio && Check", {147, 124, 116, 30}, 13},
            {"SetColors_3D", nullptr, {93, 182, 120, 20}, 12},
            {"SetColors_Sets", nullptr, {41, 248, 153, 20}, 12},
            {"SetColors_Ok", "&Ok", {257, 235, 75, 36}, 0},
            {"SetColors_Cancel", "&Cancel", {357, 235, 75, 36}, 0},
            {"SetColors_SampleRadio", "Sample Radio Button", {282, 63, 150, 24}, 12},
            {"SetColors_SampleCheck", "Sample Check Button", {282, 93, 150, 24}, 12},
            {"SetColors_EditBox", nullptr, {287, 162, 137, 22}, 13},
        };
        for (const Expected& e : controls) {
            auto* control = FindControl(w, e.name);
            QVERIFY2(control != nullptr, e.name);
            QCOMPARE(control->geometry(), e.geometry);
            // A height of 0 marks the controls that keep the application font, here Ok and Cancel;
            // the others must be bold Arial at the given pixel height.
            if (e.fontHeight == 0) {
                QCOMPARE(control->font(), QApplication::font());
            } else {
                QCOMPARE(control->font().family(), QString("Arial"));
                QCOMPARE(control->font().pixelSize(), e.fontHeight);
                QVERIFY(control->font().bold());
            }
            // The lists and the edit box have a null caption and are skipped. A row with a caption
            // must name a button, because the cast result is used without another check.
            if (auto* button = qobject_cast<QAbstractButton*>(control); e.caption != nullptr) {
                QCOMPARE(button->text(), QString(e.caption));
            }
        }
        QCOMPARE(FindControl<QLineEdit>(w, "SetColors_EditBox")->text(), QString("Sample Text"));
        QStringList threeD, sets;
        auto* threeDList = FindControl<QComboBox>(w, "SetColors_3D");
        auto* setsList = FindControl<QComboBox>(w, "SetColors_Sets");
        for (int i = 0; i < threeDList->count(); ++i) {
            threeD << threeDList->itemText(i);
        }
        for (int i = 0; i < setsList->count(); ++i) {
            sets << setsList->itemText(i);
        }
        QCOMPARE(threeD, QStringList({"White & Gray", "Gray & Black"}));
        QCOMPARE(threeDList->currentIndex(), 0);
        QCOMPARE(sets, QStringList({"Monochrome", "Gray Mist", "Midnight Black", "Desert Sunset",
                                    "Easter Pastel", "Ocean Blue", "Fiery Red", "Christmas Season",
                                    "Wine", "More Pastels", "Green Glow", "Camouflage"}));
        // No scheme is selected at the start: the window shows the stored set, and the list does
        // not try to name the scheme it came from.
        QCOMPARE(setsList->currentIndex(), -1);

        // The focus starts on Background; Tab goes through the buttons and lists in table order
        // and leaves the samples out.
        const QStringList order = {
            "SetColors_Background", "SetColors_EditBack",  "SetColors_Major",
            "SetColors_EditText",   "SetColors_Minor",     "SetColors_Buttons",
            "SetColors_3D",         "SetColors_Sets",      "SetColors_Ok",
            "SetColors_Cancel",     "SetColors_Background"};
        // Focus is checked before each Tab. Ten controls take part and the list has eleven
        // entries, so the last pass proves that Tab on Cancel wraps round to Background.
        for (int i = 0; i < order.size(); ++i) {
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }

    void eachCommandEditsItsSetUnderItsCaption_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<ColourSetOf>("set");
        QTest::addColumn<QString>("caption");
        // The column is declared as int, and QTest insists that the streamed type matches the
        // column exactly, so the command constant is converted.
        QTest::newRow("main") << int(CmdColorMain) << ColourSetOf::MainWindow
                              << "Main Window Colors";
        QTest::newRow("edit") << int(CmdColorEdit) << ColourSetOf::EditWindow
                              << "Edit Window Colors";
        QTest::newRow("search") << int(CmdColorSearch) << ColourSetOf::SearchWindow
                                << "Search Window Colors";
        QTest::newRow("report") << int(CmdColorReport) << ColourSetOf::ReportWindow
                                << "Report Window Colors";
        QTest::newRow("maintenance") << int(CmdColorMaintenance) << ColourSetOf::MaintenanceWindow
                                     << "Maintainence Window Colors";
    }
    // The window starts from the target's own set (its background previews it) and Ok stores
    // into that set only.
    void eachCommandEditsItsSetUnderItsCaption() {
        QFETCH(int, command);
        QFETCH(ColourSetOf, set);
        QFETCH(QString, caption);
        // Wine goes into the tested set alone, so the window's first background, 128,0,64, shows
        // which set it was opened from. The copy below is taken after this write and so includes
        // Wine.
        Config().colourSets[set] = SchemeColours(8); // Wine
        const auto before = Config().colourSets;
        QWidget* w = Open(command);
        QVERIFY(w != nullptr);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(Pixel(w, {5, 5}), QColor(128, 0, 64));
        // Picking a scheme repaints the window's own background from 128,0,64 to 0,255,255 before
        // Ok is pressed.
        PickScheme(w, OceanBlue);
        QCOMPARE(Pixel(w, {5, 5}), Cyan);
        Click(w, "SetColors_Ok");
        QVERIFY(FindWindow("SetColors") == nullptr);
        QVERIFY(windows_.main->isEnabled());
        // All the sets are compared, not just the target: one stored into by mistake would differ
        // from its copy in before.
        for (int s = 0; s < ColourSetCount; ++s) {
            const auto which = static_cast<ColourSetOf>(s);
            QCOMPARE(Config().colourSets[which],
                     which == set ? SchemeColours(OceanBlue) : before[which]);
        }
    }

    void allWindowsOceanBlueRepaintsTheMainWindowAtOnce() {
        const QColor before = Pixel(windows_.main->centralWidget(), MainBackgroundSpot);
        // The default background is checked first, so that the cyan found at the same spot after
        // Ok must come from the stored scheme.
        QCOMPARE(before, QColor(192, 192, 192));
        QWidget* w = Open(CmdColorAll);
        QVERIFY(w != nullptr);
        QCOMPARE(w->windowTitle(), QString("All Window Colors"));
        PickScheme(w, OceanBlue);
        SaveScreenshot(w, "set-colors-ocean-blue");
        // Alt+O is the mnemonic of "&Ok". The key goes to whichever control has the focus, here
        // the scheme list, so this also shows that the mnemonic works from there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(FindWindow("SetColors") == nullptr);
        for (const ColourSet& set : Config().colourSets) {
            QCOMPARE(set, SchemeColours(OceanBlue));
        }
        // Painted already: no event is processed before the grab.
        QCOMPARE(Pixel(windows_.main->centralWidget(), MainBackgroundSpot), Cyan);
        SaveScreenshot(windows_.main.get(), "main-window-ocean-blue");
    }

    void cancelAndCloseStoreNothing_data() {
        QTest::addColumn<int>("how");
        // The number selects the way out in the test: 0 clicks Cancel, 1 presses its mnemonic, and
        // 2 calls close() on the window.
        QTest::newRow("Cancel clicked") << 0;
        QTest::newRow("Alt+C") << 1;
        QTest::newRow("system close") << 2;
    }
    void cancelAndCloseStoreNothing() {
        QFETCH(int, how);
        const auto before = Config().colourSets;
        QWidget* w = Open(CmdColorAll);
        QVERIFY(w != nullptr);
        // Both lists are changed first, so there are edits to lose: scheme 2 alters the whole set,
        // and pair 1 then replaces its two edge colours.
        PickScheme(w, 2);
        PickThreeD(w, 1);
        if (how == 0) {
            Click(w, "SetColors_Cancel");
        } else if (how == 1) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        } else {
            w->close();
        }
        QVERIFY(FindWindow("SetColors") == nullptr);
        QVERIFY(windows_.main->isEnabled());
        // The sets as a whole must equal the copy taken before opening. The window was opened for
        // all windows, so a stray store could show up in any of them.
        QCOMPARE(Config().colourSets, before);
        QCOMPARE(Pixel(windows_.main->centralWidget(), MainBackgroundSpot), QColor(192, 192, 192));
    }

    void aLightEdgeNotPureWhiteOpensWithGrayAndBlack() {
        // One step off pure white in the Search set only; the main window's set keeps its default
        // white edge for the second half of the test.
        Config().colourSets[ColourSetOf::SearchWindow][ColourRole::Light3D] = {255, 255, 254};
        QWidget* w = Open(CmdColorSearch);
        QVERIFY(w != nullptr);
        QCOMPARE(FindControl<QComboBox>(w, "SetColors_3D")->currentIndex(), 1);
        Click(w, "SetColors_Cancel");
        // Opening the window again for another target gives entry 0, so the selection is worked
        // out from the set being edited and is not carried over from the window closed just
        // before.
        QCOMPARE(Open(CmdColorMain) != nullptr, true);
        QCOMPARE(FindControl<QComboBox>(FindWindow("SetColors"), "SetColors_3D")->currentIndex(),
                 0);
    }

    void theThreeDListSetsTheEdges() {
        QWidget* w = Open(CmdColorReport);
        QVERIFY(w != nullptr);
        // Entry 1 stands for the light edge 192,192,192 and the dark edge 0,0,0; the painted frame
        // is checked before Ok and the stored values after it.
        PickThreeD(w, 1);
        // The raised frame's outer top edge shows the light colour.
        QCOMPARE(Pixel(w, {100, 170}), QColor(192, 192, 192));
        Click(w, "SetColors_Ok");
        const ColourSet& report = Config().colourSets[ColourSetOf::ReportWindow];
        QCOMPARE(report[ColourRole::Light3D], (Colour{192, 192, 192}));
        QCOMPARE(report[ColourRole::Dark3D], (Colour{0, 0, 0}));
        // The background keeps its default, so choosing a pair touches the edges and not this
        // role.
        QCOMPARE(report[ColourRole::Background], (Colour{192, 192, 192}));
    }

    void aChosenColourLandsInItsRole_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("altKey"); // 0: clicked
        QTest::addColumn<ColourRole>("role");
        // Each row names the button, the Alt letter that presses it or 0 for a mouse click, and
        // the role that must change. The six colour buttons appear once each way.
        QTest::newRow("Background") << "SetColors_Background" << 0 << ColourRole::Background;
        QTest::newRow("Alt+B") << "SetColors_Background" << int(Qt::Key_B)
                               << ColourRole::Background;
        QTest::newRow("Major Titles") << "SetColors_Major" << 0 << ColourRole::MajorTitles;
        QTest::newRow("Alt+M") << "SetColors_Major" << int(Qt::Key_M) << ColourRole::MajorTitles;
        QTest::newRow("Minor Titles") << "SetColors_Minor" << 0 << ColourRole::MinorTitles;
        QTest::newRow("Alt+N") << "SetColors_Minor" << int(Qt::Key_N) << ColourRole::MinorTitles;
        QTest::newRow("Edit Background") << "SetColors_EditBack" << 0 << ColourRole::EditBackground;
        QTest::newRow("Edit Text") << "SetColors_EditText" << 0 << ColourRole::EditText;
        QTest::newRow("Radio & Check") << "SetColors_Buttons" << 0 << ColourRole::RadioAndCheck;
        // The captions underline E, T and R: their Alt letters press them too.
        QTest::newRow("Alt+E") << "SetColors_EditBack" << int(Qt::Key_E)
                               << ColourRole::EditBackground;
        QTest::newRow("Alt+T") << "SetColors_EditText" << int(Qt::Key_T) << ColourRole::EditText;
        QTest::newRow("Alt+R") << "SetColors_Buttons" << int(Qt::Key_R)
                               << ColourRole::RadioAndCheck;
    }
    // The dialog starts from the role's colour; a confirmed choice goes into that role of the
    // edited set (Maintenance here) and nowhere else; a cancelled one changes nothing.
    void aChosenColourLandsInItsRole() {
        QFETCH(QString, button);
        QFETCH(int, altKey);
        QFETCH(ColourRole, role);
        const auto before = Config().colourSets;
        const QColor chosen(10, 200, 30);
        // Answers are given out in order, one per dialog: the first press is cancelled and the
        // second returns the chosen colour. Both have to be queued before the button is pressed.
        dialogs_->AnswerColour(std::nullopt);
        dialogs_->AnswerColour(chosen);
        QWidget* w = Open(CmdColorMaintenance);
        QVERIFY(w != nullptr);
        for (int i = 0; i < 2; ++i) {
            if (altKey != 0) {
                // The key goes to the focused control, not to the button under test, so the
                // mnemonic has to find its button from wherever the focus is.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(altKey), Qt::AltModifier);
            } else {
                Click(w, button);
            }
        }
        // Two requests for two presses: the cancelled dialog was really opened, and the button
        // still worked after it.
        QCOMPARE(int(dialogs_->colourRequests.size()), 2);
        // Refers into the copy and not into Config(), so it still holds the original colours after
        // Ok has stored the new ones.
        const ColourSet& maintenance = before[ColourSetOf::MaintenanceWindow];
        const Colour start = maintenance[role];
        QCOMPARE(dialogs_->colourRequests[0].initial, QColor(start.r, start.g, start.b));
        QCOMPARE(dialogs_->colourRequests[0].owner, w);
        // The spot at 5,5 shows the window's background, so this preview check has a meaning for
        // the Background role alone.
        if (role == ColourRole::Background) {
            QCOMPARE(Pixel(w, {5, 5}), chosen);
        }
        Click(w, "SetColors_Ok");
        // The expected set is the original with one role replaced. Comparing whole sets catches a
        // colour put into the wrong role as well as one that was never stored.
        ColourSet expected = maintenance;
        expected[role] = ToColour(chosen);
        QCOMPARE(Config().colourSets[ColourSetOf::MaintenanceWindow], expected);
        for (ColourSetOf other : {ColourSetOf::MainWindow, ColourSetOf::SearchWindow,
                                  ColourSetOf::EditWindow, ColourSetOf::ReportWindow}) {
            QCOMPARE(Config().colourSets[other], before[other]);
        }
    }

    // Enter on a focused colour button opens the dialog, as a click does.
    void enterPressesTheFocusedButton() {
        QWidget* w = Open(CmdColorMain);
        QVERIFY(w != nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(int(dialogs_->colourRequests.size()), 1);
        // The same key on Ok closes the window, so Enter acts on the focused button and not on a
        // fixed default one.
        FindControl(w, "SetColors_Ok")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(FindWindow("SetColors") == nullptr);
    }

    void theSamplesToggleTheirOwnMarks() {
        QWidget* w = Open(CmdColorMain);
        QVERIFY(w != nullptr);
        auto* radio = FindControl<QRadioButton>(w, "SetColors_SampleRadio");
        auto* check = FindControl<QCheckBox>(w, "SetColors_SampleCheck");
        // Both samples are marked before either is checked, so a radio button and check box that
        // cleared each other would fail here. The second click on the radio button must then take
        // off its own mark and leave the check box alone.
        QTest::mouseClick(radio, Qt::LeftButton);
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(radio->isChecked());
        QVERIFY(check->isChecked());
        QTest::mouseClick(radio, Qt::LeftButton);
        QVERIFY(!radio->isChecked());
        QVERIFY(check->isChecked());
    }

    void aChangedCustomColourReachesTheFileAtTheNextWrite() {
        // The dialog is cancelled, yet its callback has already changed custom colour 3. The test
        // also leaves through the window's Cancel, so custom colours are kept apart from the
        // colour set that Cancel throws away.
        dialogs_->AnswerColour(std::nullopt,
                               [](std::array<QColor, 16>& custom) { custom[3] = QColor(1, 2, 3); });
        QWidget* w = Open(CmdColorEdit);
        QVERIFY(w != nullptr);
        Click(w, "SetColors_EditText");
        Click(w, "SetColors_Cancel");
        // The write is made explicitly: closing the window is not expected to save by itself, only
        // to leave the change ready for the next write.
        WriteConfiguration();
        const std::string bytes = FileBytes(ProgramFile("Reel2.CFG"));
        QCOMPARE(bytes.size(), std::size_t(550));
        // The custom colours start at byte 166 and take four bytes each, so entry 3 is at 166 + 12
        // = 178 and holds red, green, blue and a zero. The length 4 is given because the text
        // contains a zero byte, which would otherwise end it after three.
        QCOMPARE(bytes.substr(166 + 3 * 4, 4), std::string("\x01\x02\x03\x00", 4));
    }

    void storedSetsReachTheFileAtTheNextWrite() {
        QWidget* w = Open(CmdColorSearch);
        QVERIFY(w != nullptr);
        PickScheme(w, OceanBlue);
        Click(w, "SetColors_Ok");
        WriteConfiguration();
        // The file is read back and decoded into a separate Configuration, so the comparison
        // cannot pass on what is merely in memory. The lambda is called on the spot to turn the
        // file's bytes into the fixed-size record that the decoder takes.
        Configuration read = DecodeConfiguration([] {
            ConfigurationBytes record{};
            const std::string bytes = FileBytes(ProgramFile("Reel2.CFG"));
            std::copy(bytes.begin(), bytes.end(), record.begin());
            return record;
        }());
        QCOMPARE(read.colourSets[ColourSetOf::SearchWindow], SchemeColours(OceanBlue));
    }

    // Other windows take their set when they open: the input window after Ok on the Edit set.
    void anInputWindowOpenedAfterwardsPaintsWithTheEditSet() {
        QWidget* w = Open(CmdColorEdit);
        QVERIFY(w != nullptr);
        PickScheme(w, OceanBlue);
        Click(w, "SetColors_Ok");
        // The main window stays grey: Ok on the Edit set does not recolour windows that use
        // another set.
        QCOMPARE(Pixel(windows_.main->centralWidget(), MainBackgroundSpot), QColor(192, 192, 192));
        windows_.main->Command(CmdAddButton);
        QWidget* input = FindWindow("EditATitle");
        QVERIFY(WaitUntilActive(input));
        QCOMPARE(Pixel(input, InputBackgroundSpot), Cyan);
        auto* title = FindControl<QLineEdit>(input, "EditATitle_Title");
        QVERIFY(title != nullptr);
        // Ocean Blue has the edit text 0,0,128 on the edit background 255,255,255; the input field
        // must take both from the Edit set, not just the window's background.
        QCOMPARE(title->palette().color(QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(title->palette().color(QPalette::Base), QColor(Qt::white));
        // Closed here because cleanup() looks for the colour window only.
        input->close();
    }

private:
    // Sends the menu command and returns the window once it is active, or null if that fails. The
    // wait matters: the tests send keys to QApplication::focusWidget(), which is null while no
    // window of the program is active. Callers check the result before using it.
    QWidget* Open(int command) {
        windows_.main->Command(command);
        QWidget* w = FindWindow("SetColors");
        return WaitUntilActive(w) ? w : nullptr;
    }

    // QVERIFY2 leaves only this helper when it fails. The test is marked as failed, but the
    // calling test function carries on with its next line.
    static void Click(QWidget* w, const QString& name) {
        auto* button = FindControl<QAbstractButton>(w, name);
        QVERIFY2(button != nullptr, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Picks an entry of a drop-down list by keys, as the user does without dropping it down.
    static void PickByKeys(QWidget* w, const QString& name, int index) {
        auto* list = FindControl<QComboBox>(w, name);
        QVERIFY(list != nullptr);
        list->setFocus();
        // Home gives a known starting point, since the scheme list opens with nothing selected
        // (-1). From entry 0, each Down moves on by one, so index 5 takes five presses; the
        // comparison at the end catches a key that was lost.
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < index; ++i) {
            QTest::keyClick(list, Qt::Key_Down);
        }
        QCOMPARE(list->currentIndex(), index);
    }
    static void PickScheme(QWidget* w, int index) { PickByKeys(w, "SetColors_Sets", index); }
    static void PickThreeD(QWidget* w, int index) { PickByKeys(w, "SetColors_3D", index); }

    WindowsFixture windows_;
    std::unique_ptr<ScriptedDialogService> dialogs_;
};

QTEST_MAIN(SetColorsTest)
#include "SetColorsTest.moc"
