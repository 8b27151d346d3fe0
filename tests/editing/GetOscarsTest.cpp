// The Oscar picker, opened from a stand-in of the input window that holds the two Oscar boxes.

#include "core/ui/WindowKinds.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/Screenshot.h"

#include "app/Program.h"
#include "core/ProgramDir.h"
#include "editing/PickLists.h"
#include "editing/ui/GetOscars.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// Puts OscarTarget into Qt's metatype system, which addColumn<OscarTarget> and QFETCH below need
// to carry the value through a data row. The macro has to stand outside any namespace and before
// its first use.
Q_DECLARE_METATYPE(OscarTarget)

namespace {

// The two Oscar boxes as the input window has them.
class InputWindow : public QWidget {
public:
    InputWindow() {
        setObjectName("EditATitle");
        auto* layout = new QVBoxLayout(this);
        // The loop goes over the addresses of the two members, so that creating a box also sets
        // the member. Both boxes get this window as parent and are deleted with it. The limit of
        // 110 set here is the length at which the long-selection tests expect the text to end.
        for (QLineEdit** box : {&nominations, &awards}) {
            *box = new QLineEdit(this);
            (*box)->setMaxLength(110);
            layout->addWidget(*box);
        }
        nominations->setObjectName("EditATitle_OscarNom");
        awards->setObjectName("EditATitle_OscarAward");
    }
    QLineEdit* nominations = nullptr;
    QLineEdit* awards = nullptr;
};

} // namespace

// Tests the picker from the outside: a test fills a box of the input window, calls Open, selects
// items with real mouse clicks, presses a button and reads the box again. Select, Box and Click
// work on window_, so Open has to come before them. Qt Test uses one object for all the tests,
// which is why init and cleanup build and take down the program around every test and data row.
class GetOscarsTest : public QObject {
    Q_OBJECT

private slots:
    // The fixture comes first because the program is started on top of it, and the input window
    // last. Waiting until that window is exposed matters because the tests send it keys and check
    // the focus.
    void init() {
        fixture_ = std::make_unique<ProgramFixture>();
        QVERIFY(StartUp());
        input_ = std::make_unique<InputWindow>();
        input_->show();
        QVERIFY(QTest::qWaitForWindowExposed(input_.get()));
    }
    // Runs after a failed test too, so the picker may still be open and is closed before the input
    // window it was opened from goes away. The rest is taken down in the reverse order of init.
    void cleanup() {
        if (QWidget* w = FindWindow("GetOscars")) {
            w->close();
        }
        input_.reset();
        // Carries out pending deleteLater calls now. Without it, widgets released that way could
        // outlive ShutDown and the fixture, as no event loop is sure to run between two tests.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShutDown();
        ClearCreationFailures();
        fixture_.reset();
    }

    // The two rows share the x position 50 and differ in y, 10 against 50, so a mix-up of the
    // targets shows in the position as well as in the title.
    void titleAndPositionFollowTheTarget_data() {
        QTest::addColumn<OscarTarget>("target");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("nominations")
            << OscarTarget::Nominations << "Oscar Nominations" << QPoint(50, 10);
        QTest::newRow("awards") << OscarTarget::Awards << "Oscar Awards" << QPoint(50, 50);
    }
    void titleAndPositionFollowTheTarget() {
        QFETCH(OscarTarget, target);
        QFETCH(QString, title);
        QFETCH(QPoint, position);
        QLineEdit* box = target == OscarTarget::Nominations ? input_->nominations : input_->awards;
        QLineEdit* other =
            target == OscarTarget::Nominations ? input_->awards : input_->nominations;
        // The two texts differ on purpose. "Best Sound" must neither be preselected in the list
        // nor survive OK, while "Best Picture" in the other box must still be there at the end.
        box->setText("Best Sound");
        other->setText("Best Picture");
        Open(box, target);
        QCOMPARE(window_->windowTitle(), title);
        QCOMPARE(window_->frameGeometry().topLeft(), position);
        QCOMPARE(OuterWidthClientHeight(window_), QSize(240, 350));

        struct Expected {
            const char* name;
            const char* caption;
            QRect geometry;
            int fontHeight;
        };
        // Each rectangle is x, y, width, height. The list ends at y 8 + 294 = 302, above the
        // buttons at 309, and these end at 309 + 34 = 343, inside the client height of 350.
        const Expected controls[] = {
            {"GetOscars_OscarBox", nullptr, {9, 8, 220, 294}, 12},
            {"GetOscars_OK", "OK", {30, 309, 77, 34}, 16},
            {"GetOscars_Cancel", "Cancel", {130, 309, 77, 34}, 16},
        };
        for (const Expected& e : controls) {
            auto* control = window_->findChild<QWidget*>(e.name);
            QVERIFY2(control != nullptr, e.name);
            QCOMPARE(control->geometry(), e.geometry);
            QCOMPARE(control->font().family(), QString("Arial"));
            // pixelSize gives -1 for a font that was set in points, so this also requires the font
            // to be set in pixels.
            QCOMPARE(control->font().pixelSize(), e.fontHeight);
            QVERIFY(control->font().bold());
            // The list has no caption, and the cast to QPushButton would give null for it, so the
            // null caption keeps it out of this check.
            if (e.caption != nullptr) {
                QCOMPARE(qobject_cast<QPushButton*>(control)->text(), QString(e.caption));
            }
        }

        // Every Oscar category, sorted, nothing selected whatever the box holds; the list has
        // the focus and Tab goes on to OK and Cancel.
        QStringList loaded;
        for (const std::string& entry : PickLists(PickListId::Oscar).entries) {
            loaded << QString::fromStdString(entry);
        }
        // The expected order is made here by sorting the loaded entries, so the test holds
        // whatever order the entries have in the file.
        loaded.sort();
        QCOMPARE(ItemTexts(Box()), loaded);
        QVERIFY(Box()->selectedItems().isEmpty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Box()));
        QTest::keyClick(Box(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("GetOscars_OK"));
        // keyClick sends the key to the widget it is given, not to the one with the focus. The
        // focus widget is therefore asked for again after the first Tab has moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("GetOscars_Cancel"));

        // Selected against the sorted order, so that the text "Best Actress, Best Director"
        // checked below can't come from the order of the clicks. The screenshot is taken while
        // both are selected, since OK closes the window.
        Select({"Best Director", "Best Actress"});
        SaveScreenshot(window_, target == OscarTarget::Nominations ? "get-oscars-nominations"
                                                                   : "get-oscars-awards");
        Click("GetOscars_OK");
        QCOMPARE(box->text(), QString("Best Actress, Best Director"));
        QCOMPARE(other->text(), QString("Best Picture"));
        QVERIFY(FindWindow("GetOscars") == nullptr);
        QVERIFY(input_->isEnabled());
    }

    void selectionsJoinInSortedOrder_data() {
        QTest::addColumn<QStringList>("clicked");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << QStringList{"Best Sound"} << "Best Sound";
        QTest::newRow("two, in list order")
            << QStringList{"Best Actor", "Best Picture"} << "Best Actor, Best Picture";
        QTest::newRow("two, the other way round")
            << QStringList{"Best Picture", "Best Actor"} << "Best Actor, Best Picture";
        // A click toggles an item: Picture goes on, Actor goes on, and the third click takes
        // Picture off again, which leaves "Best Actor" alone with no separator.
        QTest::newRow("a second click drops it again")
            << QStringList{"Best Picture", "Best Actor", "Best Picture"} << "Best Actor";
        QTest::newRow("none empties the box") << QStringList{} << "";
    }
    void selectionsJoinInSortedOrder() {
        QFETCH(QStringList, clicked);
        QFETCH(QString, expected);
        // This text occurs in none of the expected results, so the comparison fails if OK adds to
        // the old text or leaves it in place, also in the row where nothing is selected.
        input_->nominations->setText("Best Costume Design");
        Open(input_->nominations, OscarTarget::Nominations);
        Select(clicked);
        Click("GetOscars_OK");
        QCOMPARE(input_->nominations->text(), expected);
    }

    // The text stops at 110 characters: the category that goes beyond is cut there and the
    // ones after it are dropped.
    void longSelectionsAreCutAt110Characters_data() {
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QString>("expected");
        // Four of 28 characters: 28 * 3 + 2 * 3 = 90 characters for the first three, so the
        // fourth is cut after 20 of its characters.
        const QStringList four = {"Aaaaaaaaaaaaaaaaaaaaaaaaaaaa", "Bbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                                  "Cccccccccccccccccccccccccccc", "Dddddddddddddddddddddddddddd",
                                  "Eeeeeeeeeeeeeeeeeeeeeeeeeeee"};
        QTest::newRow("cut inside a category")
            << four << four.mid(0, 3).join(", ") + ", " + four.at(3).left(20);
        // 109 characters and the separator: the text is whole, with no separator at its end.
        const QString first(30, 'a'), second(30, 'b'), third(30, 'c');
        // Three texts of 30, one of 13 and three separators of 2 make 90 + 13 + 6 = 109. One more
        // separator would make 111, so "zz" is not reached. With 12 in place of 13, as in the next
        // row, the sum is 108, and 110 with the separator.
        QTest::newRow("the separator goes beyond")
            << QStringList{first, second, third, QString(13, 'd'), "zz"}
            << QStringList{first, second, third, QString(13, 'd')}.join(", ");
        // 110 characters with the separator still fit, so the next category is taken and cut
        // to nothing: the text ends with the separator.
        QTest::newRow("110 characters with the separator go on")
            << QStringList{first, second, third, QString(12, 'd'), "zz"}
            << QStringList{first, second, third, QString(12, 'd')}.join(", ") + ", ";
    }
    void longSelectionsAreCutAt110Characters() {
        QFETCH(QStringList, categories);
        QFETCH(QString, expected);
        // Replaces the Oscar list with the row's own categories, one per CR LF line. The rows give
        // them in sorted order already, so the expected text can be joined straight from them.
        QVERIFY(WriteWholeFile(ProgramFile("OSCAR.LST"),
                               (categories.join("\r\n") + "\r\n").toStdString()));
        // The picker shows the pick list held in memory, so the changed file has to be loaded
        // before Open.
        LoadPickLists();
        Open(input_->awards, OscarTarget::Awards);
        Select(categories);
        Click("GetOscars_OK");
        QCOMPARE(input_->awards->text(), expected);
        QVERIFY(input_->awards->text().size() <= 110);
    }

    void cancelAndCloseLeaveTheBox() {
        input_->nominations->setText("Best Sound");
        Open(input_->nominations, OscarTarget::Nominations);
        Select({"Best Picture"});
        Click("GetOscars_Cancel");
        QCOMPARE(input_->nominations->text(), QString("Best Sound"));
        QVERIFY(FindWindow("GetOscars") == nullptr);
        QVERIFY(input_->isEnabled());
        // Opens the picker a second time in the same test, which also shows that Cancel left the
        // input window ready for it. window_ now points to the new window, and this one is closed
        // without a button.
        Open(input_->nominations, OscarTarget::Nominations);
        Select({"Best Picture"});
        window_->close();
        QCOMPARE(input_->nominations->text(), QString("Best Sound"));
        QVERIFY(input_->isEnabled());
    }

    void theInputWindowTakesNoInputWhileItIsOpen() {
        Open(input_->nominations, OscarTarget::Nominations);
        QVERIFY(!input_->isEnabled());
        // Disabling a window disables its children, and a disabled widget ignores keys even when
        // they are sent straight to it, so the box stays empty.
        QTest::keyClicks(input_->awards, "typed");
        QCOMPARE(input_->awards->text(), QString());
        Click("GetOscars_Cancel");
        QVERIFY(input_->isEnabled());
        // The same keys arrive once the picker is gone. This shows that the empty text above came
        // from the disabled window and not from the way the test types.
        QTest::keyClicks(input_->awards, "typed");
        QCOMPARE(input_->awards->text(), QString("typed"));
    }

    void enterPressesTheFocusedButton() {
        Open(input_->nominations, OscarTarget::Nominations);
        Select({"Best Sound"});
        // Return in the list must not act as OK: the picker has to stay open until a button itself
        // has the focus and gets the key.
        QTest::keyClick(Box(), Qt::Key_Return);
        QVERIFY(FindWindow("GetOscars") == window_);
        auto* ok = window_->findChild<QPushButton*>("GetOscars_OK");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(input_->nominations->text(), QString("Best Sound"));
        QVERIFY(FindWindow("GetOscars") == nullptr);
    }

    void anEmptyListEmptiesTheBox() {
        // An empty file gives a list without items. Nothing can be selected then, so OK writes an
        // empty text over "Best Sound", just as it does with a full list and no selection.
        QVERIFY(WriteWholeFile(ProgramFile("OSCAR.LST"), ""));
        LoadPickLists();
        input_->awards->setText("Best Sound");
        Open(input_->awards, OscarTarget::Awards);
        QCOMPARE(Box()->count(), 0);
        Click("GetOscars_OK");
        QCOMPARE(input_->awards->text(), QString());
    }

    void resizingSnapsBack() {
        Open(input_->nominations, OscarTarget::Nominations);
        window_->resize(500, 600);
        QCOMPARE(OuterWidthClientHeight(window_), QSize(240, 350));
    }

    void aWindowOrControlThatCannotBeCreatedIsFatal_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("control") << "GetOscars_OK"
                                 << "Error creating window \"GetOscars_OK\"";
        QTest::newRow("window") << "GetOscars"
                                << "Could not create window \"GetOscars\"";
    }
    // Calls OpenGetOscars directly because the Open helper expects a window, while here null is
    // the right result. The failure is set up by object name before the call. Exactly one message
    // box and one recorded exit code, 0, are expected.
    void aWindowOrControlThatCannotBeCreatedIsFatal() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        InjectCreationFailure(name.toStdString());
        QVERIFY(OpenGetOscars(input_.get(), input_->nominations, OscarTarget::Nominations) ==
                nullptr);
        const std::vector<MessageRequest> boxes = fixture_->messages.Boxes();
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].text, text);
        QCOMPARE(boxes[0].caption, QString("System Error"));
        QCOMPARE(fixture_->exitCodes, std::vector<int>{0});
        QVERIFY(FindWindow("GetOscars") == nullptr);
        if (name.contains('_')) { // a window that could not be made ends the program anyway
            QVERIFY(input_->isEnabled());
        }
    }

private:
    // Waits for the window to become active, since the focus checks and the keys sent by the tests
    // depend on it. The helpers below use the window stored here.
    void Open(QLineEdit* target, OscarTarget which) {
        window_ = OpenGetOscars(input_.get(), target, which);
        QVERIFY(window_ != nullptr);
        QVERIFY(WaitUntilActive(window_));
    }

    QListWidget* Box() { return window_->findChild<QListWidget*>("GetOscars_OscarBox"); }

    // Clicks the items in the order given.
    void Select(const QStringList& texts) {
        QListWidget* box = Box();
        for (const QString& text : texts) {
            // The match covers the whole text, so a category is not found by a part of its name.
            // If the list holds a text twice, the first one is clicked.
            const QList<QListWidgetItem*> found = box->findItems(text, Qt::MatchExactly);
            QVERIFY2(!found.isEmpty(), qPrintable(text));
            // visualItemRect gives viewport coordinates, and for an item scrolled out of view they
            // lie outside the visible part. Without scrolling first, the click would miss the
            // item.
            box->scrollToItem(found.front());
            QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                              box->visualItemRect(found.front()).center());
        }
    }

    void Click(const char* button) {
        QTest::mouseClick(window_->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    std::unique_ptr<ProgramFixture> fixture_;
    std::unique_ptr<InputWindow> input_;
    // Not owned here. Open sets it anew, so it stands for the window opened last.
    QWidget* window_ = nullptr;
};

// Creates the application object and runs the private slots as tests. The .moc file has to be
// included after the class, because a class with Q_OBJECT that is defined in a .cpp file needs its
// generated code in the same file.
QTEST_MAIN(GetOscarsTest)
#include "GetOscarsTest.moc"
