// The real dialogs of the dialog service, each driven from a timer while it runs its own loop, so
// that nothing waits for a person: the font dialog and the file dialogs.

#include "ctlaid/DialogService.h"
#include "ctlaid/CtlAid.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedMessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs work on the modal dialog once it is open, then closes it with close(dialog).
void WhenOpen(const std::function<void(QDialog*)>& work) {
    // The zero timer fires only once an event loop runs, so WhenOpen must be called before
    // ChooseFont or ChooseFile, whose own loop then delivers it with the dialog already open. The
    // lambda holds a copy of work because WhenOpen has returned by then.
    QTimer::singleShot(0, [work] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        work(dialog);
        // A check that fails inside work leaves only work, not the test, and the dialog would then
        // hold its loop forever; rejecting it here lets the test go on and end. A dialog that work
        // has already accepted or rejected is hidden and keeps its result.
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
}

QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

// A list with nothing selected gives a null string, so a comparison with an expected name fails
// instead of dereferencing a null item.
QString Current(const QListWidget* list) {
    return list->currentItem() != nullptr ? list->currentItem()->text() : QString();
}

// The order matters: the file dialog test refers to the filters by index and steps through them
// with the arrow keys. The last one has no suffix of its own.
const QStringList Filters = {"Text Files (*.txt)", "Comma-separated Files (*.csv)",
                             "All Files (*)"};

} // namespace

class DialogServiceTest : public QObject {
    Q_OBJECT

private slots:
    // The dialog opens on the family that stands in for a face that is not installed, in the
    // style of the font's weight and slant, and offers the one size it keeps.
    void theFontDialogOpensOnTheStandInAndOffersOneSize_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("style");
        QTest::newRow("Courier New bold") << "Courier New" << 700 << false << "Liberation Mono"
                                          << "Bold";
        QTest::newRow("Arial normal") << "Arial" << 400 << false << "Liberation Sans"
                                      << "Regular";
        QTest::newRow("Times New Roman bold italic")
            << "Times New Roman" << 700 << true << "Liberation Serif"
            << "Bold Italic";
        QTest::newRow("installed") << "Liberation Serif" << 400 << true << "Liberation Serif"
                                   << "Italic";
    }
    void theFontDialogOpensOnTheStandInAndOffersOneSize() {
        QFETCH(QString, face);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(QString, family);
        QFETCH(QString, style);
        FontDialogRequest request;
        request.initial = CaCreateFont(-13, weight, italic, false, false, face);
        request.pointSize = 10;
        // Set after the last check in the dialog. It stays false when the timer's work never ran
        // or stopped at a failed check, so the test cannot pass on the result alone.
        bool seen = false;
        WhenOpen([&](QDialog* dialog) {
            const auto* families = dialog->findChild<QListWidget*>("FontChooser_Families");
            const auto* styles = dialog->findChild<QListWidget*>("FontChooser_Styles");
            const auto* sizes = dialog->findChild<QListWidget*>("FontChooser_Sizes");
            QVERIFY(families != nullptr && styles != nullptr && sizes != nullptr);
            QCOMPARE(Current(families), family);
            QCOMPARE(Current(styles), style);
            QCOMPARE(Texts(sizes), QStringList({"10"}));
            QCOMPARE(Current(sizes), QString("10"));
            // A face that is replaced must not be listed itself: "Courier New" has to be absent
            // while "Liberation Mono" is selected. The second half lets the installed face
            // through, which is of course in the list.
            QVERIFY(!Texts(families).contains(face) || face == family);
            seen = true;
            dialog->accept();
        });
        // Blocks until the dialog is closed, so the local variables the lambda captured by
        // reference are still alive when it runs.
        const std::optional<QFont> chosen = Dialogs().ChooseFont(request);
        QVERIFY(seen);
        QVERIFY(chosen.has_value());
        QCOMPARE(chosen->family(), family);
        // The weights of the rows are the values of QFont::Weight, 400 for Normal and 700 for
        // Bold, so the cast is enough to compare them.
        QCOMPARE(static_cast<int>(chosen->weight()), weight);
        QCOMPARE(chosen->italic(), italic);
        QCOMPARE(chosen->pointSize(), 10);
    }

    void anotherFaceAndStyleCanBeChosenAndCancelGivesNothing() {
        FontDialogRequest request;
        request.initial = CaCreateFont(-13, 700, false, false, false, "Courier New");
        request.pointSize = 10;
        WhenOpen([](QDialog* dialog) {
            auto* families = dialog->findChild<QListWidget*>("FontChooser_Families");
            auto* styles = dialog->findChild<QListWidget*>("FontChooser_Styles");
            // Changing the current family must refill the styles at once, since the next check
            // reads them without returning to the event loop. The request was bold, so Bold stays
            // selected in the new family.
            families->setCurrentItem(families->findItems("Liberation Serif", Qt::MatchExactly)[0]);
            // The new family's styles, the nearest to the one shown selected.
            QCOMPARE(Current(styles), QString("Bold"));
            // "Italic" is the style of normal weight, so the bold of the request must be gone from
            // the result: weight Normal, italic true.
            styles->setCurrentItem(styles->findItems("Italic", Qt::MatchExactly)[0]);
            dialog->accept();
        });
        const std::optional<QFont> chosen = Dialogs().ChooseFont(request);
        QVERIFY(chosen.has_value());
        QCOMPARE(chosen->family(), QString("Liberation Serif"));
        QCOMPARE(chosen->weight(), QFont::Normal);
        QVERIFY(chosen->italic());
        QCOMPARE(chosen->pointSize(), 10);

        // The same request is used again, now with a font to start from and a dialog that is
        // rejected; the result must be empty, not the initial font.
        WhenOpen([](QDialog* dialog) { dialog->reject(); });
        QCOMPARE(Dialogs().ChooseFont(request), std::nullopt);
    }

    // Both file dialogs offer the three filters, the documented one chosen; a name typed without
    // a suffix takes the chosen filter's.
    void fileDialogsOfferTheFiltersAndTheirSuffixes() {
        ScratchDir dir;
        ScriptedMessageService messages;
        // Saving goes first, while films.csv does not exist yet; the pass for opening then writes
        // it, so that the completed name is that of a real file.
        for (const bool save : {true, false}) {
            const QString typed = dir.Path().string().c_str() + QString("/films");
            if (!save) {
                QVERIFY(WriteWholeFile(dir.Path() / "films.csv", "\"x\"\r\n"));
            }
            FileDialogRequest request;
            request.title = save ? "Export File" : "Import List";
            request.filters = Filters;
            request.defaultSuffix = "txt";
            request.save = save;
            WhenOpen([&](QDialog* shown) {
                auto* dialog = qobject_cast<QFileDialog*>(shown);
                QVERIFY(dialog != nullptr);
                QCOMPARE(dialog->nameFilters(), Filters);
                QCOMPARE(dialog->selectedNameFilter(), Filters[0]);
                QCOMPARE(dialog->defaultSuffix(), QString("txt"));
                // fileTypeCombo and fileNameEdit are the object names inside Qt's own file dialog;
                // a native dialog of the platform would have no such children.
                auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                QVERIFY(types != nullptr);
                types->setFocus();
                // A key press makes the combo box emit its activated signal, which setCurrentIndex
                // does not, so the dialog reacts as it does to a user.
                QTest::keyClick(types, Qt::Key_Down); // as the user picks it
                QCOMPARE(dialog->selectedNameFilter(), Filters[1]);
                QCOMPARE(dialog->defaultSuffix(), QString("csv"));
                // The third filter is "All Files (*)", which names no suffix, so the default of
                // the request, txt, comes back. The Up key then returns to the csv filter, and
                // "films" must come out as "films.csv".
                QTest::keyClick(types, Qt::Key_Down);
                QCOMPARE(dialog->defaultSuffix(), QString("txt"));
                QTest::keyClick(types, Qt::Key_Up);
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
                // Called through the QDialog pointer because accept is protected in QFileDialog.
                shown->accept();
            });
            const std::optional<QString> chosen = Dialogs().ChooseFile(request);
            QCOMPARE(chosen, std::optional<QString>(typed + ".csv"));
        }
        QVERIFY(messages.Events().empty());
    }

    // A file to write in a folder that does not exist is refused in the dialog, which stays open.
    void theOutputDialogRefusesAFolderThatDoesNotExist() {
        ScratchDir dir;
        ScriptedMessageService messages;
        const QString missing = dir.Path().string().c_str() + QString("/no/such/folder/out.txt");
        const QString good = dir.Path().string().c_str() + QString("/out.txt");
        FileDialogRequest request;
        request.title = "Print File";
        request.filters = Filters;
        request.defaultSuffix = "txt";
        request.save = true;
        WhenOpen([&](QDialog* shown) {
            auto* dialog = qobject_cast<QFileDialog*>(shown);
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            name->setText(missing);
            // The refusal happens inside this call: the box is answered by the scripted service,
            // so accept returns with the dialog still visible and the box recorded.
            shown->accept();
            QVERIFY(dialog->isVisible());
            QCOMPARE(messages.Boxes().size(), std::size_t{1});
            const MessageRequest box = messages.Boxes()[0];
            QCOMPARE(box.owner, shown);
            QCOMPARE(box.caption, QString("Print File"));
            QCOMPARE(box.icon, MsgIcon::Exclamation);
            QCOMPARE(box.text, missing + "\nThe folder does not exist.\nCheck the path and try "
                                         "again.");
            QCOMPARE(messages.Events()[0].sound, BeepSound::Exclamation);
            // The folder of this name exists and its suffix is already there, so the same dialog
            // now closes and returns the name unchanged.
            name->setText(good);
            shown->accept();
        });
        QCOMPARE(Dialogs().ChooseFile(request), std::optional<QString>(good));
        // Still the one box of the refused name; the good one raised no other.
        QCOMPARE(messages.Boxes().size(), std::size_t{1});
    }
};

// Supplies a main that creates the QApplication the dialogs need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(DialogServiceTest)
#include "DialogServiceTest.moc"
