// The Ca* operations over real Qt widgets.

#include "ctlaid/CtlAid.h"
#include "platform/TextEncoding.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <string>

// Runs the Ca* operations on real widgets and reads the outcome back through Qt's own accessors,
// or through the matching Ca* reader where the pair is what is being tested. Each slot builds its
// own widgets on the stack or in a unique_ptr, and the class has no fields, so the slots pass
// nothing to one another. The one thing they share is the application itself with its focus and
// its override cursor. A slot whose name ends in _data supplies the rows for the slot of the same
// name, which then runs once per row.
class CtlAidTest : public QObject {
    Q_OBJECT

private slots:
    void CreateFontTakesPixelHeightsAndResolvesArial();
    void Draw3DFramePaintsEdgesInTheirColours();
    void TabFollowsThePositions();
    void ClickButtonActsOnlyWhenEnabled();
    void CloseWindowRunsTheCloseHandling();
    void MenuItemStateGreysAndEnablesByCommand();
    void WaitCursorNests();
    void TextsGoInAndOutAsUtf8_data();
    void TextsGoInAndOutAsUtf8();
    void GetTextKeepsItsCapacity();
    void SelectTextSelectsTheRange();
    void CheckMarks();
    void ListOperations_data();
    void ListOperations();
    void SortedListsIgnoreCase();
};

void CtlAidTest::CreateFontTakesPixelHeightsAndResolvesArial() {
    // The sign of the height does not reach the font: -12 gives 12 pixels here and 29 gives 29
    // below. Weight 700 comes out as Bold and 400 as Normal.
    const QFont bold = CaCreateFont(-12, 700, false, false, false, "Arial");
    QCOMPARE(bold.pixelSize(), 12);
    QCOMPARE(bold.weight(), QFont::Bold);
    QVERIFY(!bold.italic() && !bold.underline() && !bold.strikeOut());
    // QFontInfo reports the font Qt really found, whereas QFont::family() would only repeat the
    // requested name. The check therefore needs the Liberation fonts on the machine that runs it.
    QCOMPARE(QFontInfo(bold).family(), QString("Liberation Sans"));
    QVERIFY(QFontInfo(bold).bold());

    const QFont styled = CaCreateFont(29, 400, true, true, true, "Arial");
    QCOMPARE(styled.pixelSize(), 29);
    QCOMPARE(styled.weight(), QFont::Normal);
    QVERIFY(styled.italic() && styled.underline() && styled.strikeOut());
    QCOMPARE(QFontInfo(CaCreateFont(-12, 400, false, false, false, "Courier New")).family(),
             QString("Liberation Mono"));
}

void CtlAidTest::Draw3DFramePaintsEdgesInTheirColours() {
    // The image leaves a margin of one pixel around the frame on every side, so that paint outside
    // the rectangle shows up.
    QImage image(12, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block destroys the painter, which ends the painting before any pixel is read.
        QPainter painter(&image);
        // Right 11 and bottom 9 are exclusive. With a width of 2 the top edge covers rows 1 and 2,
        // the left edge columns 1 and 2, the right edge columns 9 and 10, and the bottom edge rows
        // 7 and 8.
        CaDraw3DFrame(&painter, 1, 1, 11, 9, 2, Qt::red, Qt::blue);
    }
    auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    QCOMPARE(at(0, 0), QColor(Qt::white)); // outside
    QCOMPARE(at(1, 1), QColor(Qt::red));   // top-left
    QCOMPARE(at(5, 2), QColor(Qt::red));   // second top line
    QCOMPARE(at(2, 5), QColor(Qt::red));   // second left line
    QCOMPARE(at(10, 1), QColor(Qt::red));  // top-right corner belongs to the top edge
    QCOMPARE(at(10, 8), QColor(Qt::blue)); // bottom-right, right and bottom just outside
    QCOMPARE(at(5, 7), QColor(Qt::blue));  // second bottom line
    QCOMPARE(at(9, 4), QColor(Qt::blue));  // second right line
    QCOMPARE(at(5, 4), QColor(Qt::white)); // inside untouched
    QCOMPARE(at(11, 5), QColor(Qt::white));
    QCOMPARE(at(5, 9), QColor(Qt::white));
}

void CtlAidTest::TabFollowsThePositions() {
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    auto* third = new QPushButton("Ok", &window);
    // StrongFocus accepts Tab as well as clicks, so the button is a tab stop whatever default the
    // platform style gives it.
    third->setFocusPolicy(Qt::StrongFocus);
    first->setObjectName("first");
    second->setObjectName("second");
    third->setObjectName("third");
    // Created first, second, third; Tab goes third, first, second.
    CaSetTabOrder(first, 2);
    CaSetTabOrder(second, 3);
    // The lowest position is set last, so the order has to come from the numbers and not from the
    // sequence of the calls.
    CaSetTabOrder(third, 1);
    window.show();
    window.activateWindow();
    // Without an active window focusWidget() would be null, and the key clicks below would have no
    // target.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    third->setFocus();
    QStringList visited;
    // Three Tabs from the third widget pass first and second and return to the third, which also
    // proves that the order wraps round.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, (QStringList{"first", "second", "third"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), second);
}

void CtlAidTest::ClickButtonActsOnlyWhenEnabled() {
    QPushButton button("&Add");
    QSignalSpy clicks(&button, &QPushButton::clicked);
    CaClickButton(&button);
    QCOMPARE(clicks.count(), 1);
    button.setEnabled(false);
    CaClickButton(&button);
    // The count is still the 1 of the first click, so the disabled button emitted nothing.
    QCOMPARE(clicks.count(), 1);
    CaClickButton(nullptr);
}

void CtlAidTest::CloseWindowRunsTheCloseHandling() {
    // Counts the close events, since the visibility check alone would also pass if the window were
    // merely hidden.
    class Window : public QWidget {
    public:
        int closeEvents = 0;

    protected:
        void closeEvent(QCloseEvent* event) override {
            ++closeEvents;
            // The base class accepts the event, and only an accepted close hides the window.
            QWidget::closeEvent(event);
        }
    };
    Window window;
    auto* child = new QPushButton("E&xit", &window);
    window.show();
    CaCloseWindow(child); // a control closes its window
    QCOMPARE(window.closeEvents, 1);
    QVERIFY(!window.isVisible());
}

void CtlAidTest::MenuItemStateGreysAndEnablesByCommand() {
    QMainWindow window;
    // The three commands sit at different depths: 102 in a menu, 110 in a submenu and 200 directly
    // on the menu bar. The search has to reach them all.
    QMenu* file = window.menuBar()->addMenu("&File");
    QAction* edit = file->addAction("&Edit");
    CaSetMenuCommand(edit, 102);
    QMenu* maintenance = file->addMenu("&Maintenance");
    QAction* pack = maintenance->addAction("&Pack Tables");
    CaSetMenuCommand(pack, 110);
    QAction* reports = window.menuBar()->addAction("Re&ports");
    CaSetMenuCommand(reports, 200);

    QCOMPARE(CaFindMenuCommand(&window, 110), pack);
    // The search can start at a menu as well as at a window.
    QCOMPARE(CaFindMenuCommand(file, 102), edit);
    QCOMPARE(CaFindMenuCommand(&window, 999), nullptr);

    CaSetMenuItemState(&window, 102, CaMenuGrey);
    CaSetMenuItemState(&window, 110, CaMenuGrey);
    CaSetMenuItemState(&window, 200, CaMenuGrey);
    QVERIFY(!edit->isEnabled() && !pack->isEnabled() && !reports->isEnabled());
    CaSetMenuItemState(&window, 110, CaMenuEnable);
    QVERIFY(pack->isEnabled());
    // Enabling 110 must leave 102 grey, although both were greyed in the same way.
    QVERIFY(!edit->isEnabled());
    CaSetMenuItemState(&window, 999, CaMenuGrey); // no such command: nothing happens

    // A window without a menu bar gets none.
    QMainWindow plain;
    CaSetMenuItemState(&plain, 102, CaMenuGrey);
    // menuWidget() only looks. menuBar() would create the missing bar and so spoil the very thing
    // being checked.
    QCOMPARE(plain.menuWidget(), nullptr);
}

void CtlAidTest::WaitCursorNests() {
    // The override cursor belongs to the whole application, so the counting below holds only if
    // none is set at the start.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    CaBeginWait();
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    CaBeginWait();
    CaEndWait();
    // Two begins and one end leave one wait open, so the cursor must stay.
    QVERIFY(QApplication::overrideCursor() != nullptr);
    CaEndWait();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    CaEndWait(); // unmatched: nothing to restore
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void CtlAidTest::TextsGoInAndOutAsUtf8_data() {
    // The column name has to match the variable that QFETCH names in the test.
    QTest::addColumn<QString>("kind");
    QTest::newRow("line edit") << "line";
    QTest::newRow("plain text edit") << "plain";
    QTest::newRow("editable combo box") << "combo";
    QTest::newRow("button") << "button";
    QTest::newRow("window title") << "window";
}

void CtlAidTest::TextsGoInAndOutAsUtf8() {
    QFETCH(QString, kind);
    // Held as a plain QWidget, so CaSetText and CaGetText have to find out the kind of control for
    // themselves.
    std::unique_ptr<QWidget> control;
    if (kind == "line") {
        control = std::make_unique<QLineEdit>();
    } else if (kind == "plain") {
        control = std::make_unique<QPlainTextEdit>();
    } else if (kind == "combo") {
        auto combo = std::make_unique<QComboBox>();
        // Only an editable combo box has a text of its own; otherwise its text comes from the
        // items, and this one has none.
        combo->setEditable(true);
        control = std::move(combo);
    } else if (kind == "button") {
        control = std::make_unique<QCheckBox>();
    } else {
        control = std::make_unique<QWidget>();
    }
    // A leading U+FEFF is a character of the text, kept as every other.
    for (const std::string text :
         {"Amélie – Le Fabuleux Destin", "\uFEFFAmélie", "\uFEFF\uFEFF2", "\uFEFF"}) {
        // The same control takes each text in turn, so each must replace the one before and not
        // add to it.
        CaSetText(control.get(), text);
        QCOMPARE(CaGetText(control.get()), text);
    }
    CaSetText(control.get(), "");
    QCOMPARE(CaGetText(control.get()), std::string());
}

void CtlAidTest::GetTextKeepsItsCapacity() {
    QLineEdit edit;
    std::string longText;
    for (int i = 0; i < 300; ++i) {
        // This letter takes two bytes in UTF-8, so 300 of them make 600 bytes and a limit in bytes
        // would give other results than a limit in characters.
        longText += "é";
    }
    CaSetText(&edit, longText);
    // Without a capacity argument the text is cut at 255 characters; with 4 it is cut to four
    // letters, which are eight bytes.
    QCOMPARE(CountChars(CaGetText(&edit)), std::size_t{255});
    QCOMPARE(CaGetText(&edit, 4), std::string("éééé"));
    QCOMPARE(CaGetText(nullptr), std::string());
}

void CtlAidTest::SelectTextSelectsTheRange() {
    QLineEdit edit;
    CaSetText(&edit, "Casablanca");
    CaSelectText(&edit);
    QCOMPARE(edit.selectedText(), QString("Casablanca"));
    // The end is exclusive: positions 4 to 7 of Casablanca are b, l, a and n.
    CaSelectText(&edit, 4, 8);
    QCOMPARE(edit.selectedText(), QString("blan"));

    QPlainTextEdit summary;
    CaSetText(&summary, "A cynical nightclub owner");
    // An end of -1 reaches to the end of the text.
    CaSelectText(&summary, 0, -1);
    QCOMPARE(summary.textCursor().selectedText(), QString("A cynical nightclub owner"));
}

void CtlAidTest::CheckMarks() {
    QCheckBox box("&Closed Captioned");
    QVERIFY(!CaIsChecked(&box));
    CaSetCheck(&box, true);
    QVERIFY(CaIsChecked(&box));
    CaSetCheck(&box, false);
    // Asks Qt directly, so that a setter and a reader wrong in the same way could not pass.
    QVERIFY(!box.isChecked());
    QVERIFY(!CaIsChecked(nullptr));
}

void CtlAidTest::ListOperations_data() {
    QTest::addColumn<bool>("combo");
    QTest::newRow("list box") << false;
    QTest::newRow("drop-down list") << true;
}

void CtlAidTest::ListOperations() {
    QFETCH(bool, combo);
    std::unique_ptr<QWidget> list;
    if (combo) {
        list = std::make_unique<QComboBox>();
    } else {
        list = std::make_unique<QListWidget>();
    }
    // A plain pointer for the calls; the unique_ptr remains the owner.
    QWidget* l = list.get();
    for (const char* item : {"Comedy", "Drama", "Science Fiction"}) {
        CaAddItem(l, item);
    }
    QCOMPARE(CaGetItemCount(l), 3);
    QCOMPARE(CaGetItemText(l, 2), std::string("Science Fiction"));
    // The capacity cuts item texts too: seven characters of "Science Fiction" are "Science".
    QCOMPARE(CaGetItemText(l, 2, 7), std::string("Science"));
    QCOMPARE(CaGetItemText(l, 9), std::string());

    CaSetSelIndex(l, 1);
    QCOMPARE(CaGetSelIndex(l), 1);
    // The return value is the index of the item found, which is also selected.
    QCOMPARE(CaSelectItemByText(l, "Science Fiction"), 2);
    QCOMPARE(CaGetSelIndex(l), 2);
    QCOMPARE(CaSelectItemByText(l, "comedy"), 0); // without regard to case
    QCOMPARE(CaSelectItemByText(l, "Western"), -1);
    QCOMPARE(CaGetSelIndex(l), 0); // unchanged

    // The items behind the deleted one move up, so Drama goes from index 1 to 0.
    CaDeleteItem(l, 0);
    QCOMPARE(CaGetItemCount(l), 2);
    QCOMPARE(CaGetItemText(l, 0), std::string("Drama"));
    CaDeleteItem(l, 7); // no such item
    QCOMPARE(CaGetItemCount(l), 2);
    CaSetSelIndex(l, -1);
    QCOMPARE(CaGetSelIndex(l), -1);
    CaClearItems(l);
    QCOMPARE(CaGetItemCount(l), 0);
    QCOMPARE(CaGetSelIndex(l), -1);
}

void CtlAidTest::SortedListsIgnoreCase() {
    QListWidget list;
    list.setSortingEnabled(true);
    // Comparing character codes would put the capitals first: Comedy, Western, action, comedy,
    // drama. The two spellings of comedy differ only in case and so must end up side by side.
    for (const char* text : {"drama", "Comedy", "action", "Western", "comedy"}) {
        CaAddItem(&list, text);
    }
    QStringList shown;
    for (int i = 0; i < list.count(); ++i) {
        shown << list.item(i)->text();
    }
    QCOMPARE(shown, QStringList({"action", "Comedy", "comedy", "drama", "Western"}));
}

QTEST_MAIN(CtlAidTest)
#include "CtlAidTest.moc"
