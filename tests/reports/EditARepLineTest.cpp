// The report line dialog over the user report editor: the line kept exactly as wide as the
// report, the entries of its lists, Ok and Cancel.

#include "tests/reports/ReportWindows.h"
#include "tests/support/Screenshot.h"

#include "reports/ReportDefinitions.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Builds an object name from the kind and the item number, so Row("Combo", 1) finds
// EditARepLine_Combo1; items count from 1. The dialog is looked up anew on each call, so no
// pointer outlives a closed dialog.
template <typename T = QWidget>
T* Row(const char* kind, int item) {
    return FindControl<T>(FindWindow("EditARepLine"),
                          QString("EditARepLine_%1%2").arg(kind).arg(item));
}

QStringList Entries(QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
    }
    return texts;
}

} // namespace

// Each test starts from a fresh chooser, reaches the dialog through OpenLine and reads the outcome
// back through Definition, so what Ok or Cancel leaves behind is checked in the stored line as
// well as in the boxes.
class EditARepLineTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        windows_ = std::make_unique<ReportWindows>();
        QVERIFY(windows_->Started());
        chooser_ = windows_->OpenChooser();
        QVERIFY(chooser_ != nullptr);
    }
    void cleanup() { windows_.reset(); }

    void aBlankLineOpensAsWideAsTheReport() {
        for (const bool narrow : {false, true}) {
            OpenLine(0, narrow, "EditLine1");
            QWidget* dialog = FindWindow("EditARepLine");
            QCOMPARE(dialog->windowTitle(), QString("Edit Report Line"));
            QCOMPARE(dialog->frameGeometry().topLeft(), QPoint(5, 40));
            QCOMPARE(OuterWidthClientHeight(dialog), QSize(630, 365));
            QCOMPARE(dialog->minimumSize(), dialog->maximumSize()); // the size lock
            QVERIFY(!FindWindow("UserReports")->isEnabled());
            QCOMPARE(Row("Combo", 1)->geometry(), QRect(38, 25, 111, 20));
            QCOMPARE(Row("Width", 11)->geometry(), QRect(467, 25, 28, 20));
            QCOMPARE(Row("Lable", 20)->geometry(), QRect(503, 241, 106, 20));
            QCOMPARE(Row<QLineEdit>("Width", 1)->text(), QString(narrow ? "90" : "120"));
            // The length limit follows the width of the report: two digits are enough for 90,
            // three are needed for 120.
            QCOMPARE(Row<QLineEdit>("Width", 1)->maxLength(), narrow ? 2 : 3);
            QCOMPARE(Row<QLineEdit>("Lable", 1)->maxLength(), 40);
            QCOMPARE(Row<QComboBox>("Combo", 1)->currentText(), QString("<FILLER>"));
            // Item 1 fills the line, so item 2 may be chosen next but has no width to edit yet,
            // and item 3 stays locked until item 2 is in use.
            QVERIFY(Row("Combo", 2)->isEnabled());
            QVERIFY(!Row("Width", 2)->isEnabled());
            QVERIFY(!Row("Combo", 3)->isEnabled());
            QVERIFY(!Row("Lable", 1)->isEnabled());
            const QStringList entries = Entries(Row<QComboBox>("Combo", 1));
            // Two special entries come before the 28 fields, so a field stands at its code plus
            // one: Title, code 1, is at index 2.
            QCOMPARE(entries.size(), 30);
            QCOMPARE(entries.mid(0, 3), QStringList({"<FILLER>", "<LABEL>", "Title"}));
            if (!narrow) {
                SaveScreenshot(dialog, "report-line-dialog");
            }
            QTest::mouseClick(FindControl(dialog, "EditARepLine_Cancel"), Qt::LeftButton);
            QVERIFY(FindWindow("EditARepLine") == nullptr);
            QVERIFY(FindWindow("UserReports")->isEnabled());
            // The editor is closed too, because the second pass starts again from the chooser.
            QTest::mouseClick(FindControl(FindWindow("UserReports"), "UserReports_Cancel"),
                              Qt::LeftButton);
        }
    }

    void theLineStaysExactlyAsWideAsTheReport() {
        OpenLine(0, false, "EditLine1");
        // Types over the selected old number as a user would, then moves the focus to the first
        // list, so that the box has lost the focus before the widths are compared.
        auto setWidth = [](int item, const char* width) {
            QLineEdit* box = Row<QLineEdit>("Width", item);
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, width);
            Row("Combo", 1)->setFocus();
        };
        // Item 1 drops from 120 to 30, and the 90 columns left over become a filler in item 2.
        setWidth(1, "30");
        QCOMPARE(Row<QLineEdit>("Width", 1)->text(), QString("30"));
        QCOMPARE(Row<QLineEdit>("Width", 2)->text(), QString("90"));
        QCOMPARE(Row<QComboBox>("Combo", 2)->currentText(), QString("<FILLER>"));
        QVERIFY(Row("Combo", 3)->isEnabled());
        // Lowering an item takes the gap up again from the next item; raising it above the
        // width shortens the last item taken.
        setWidth(1, "20");
        QCOMPARE(Row<QLineEdit>("Width", 2)->text(), QString("90"));
        QCOMPARE(Row<QLineEdit>("Width", 3)->text(), QString("10"));
        // 60 + 90 + 10 is 40 too many: item 3 gives up its 10 and is locked, then item 2 gives up
        // 30, which leaves 60 + 60 = 120.
        setWidth(1, "60");
        QCOMPARE(Row<QLineEdit>("Width", 2)->text(), QString("60"));
        QCOMPARE(Row<QLineEdit>("Width", 3)->text(), QString("0"));
        QVERIFY(!Row("Width", 3)->isEnabled());
        // A label enables its text box, a field does not.
        auto* combo = Row<QComboBox>("Combo", 1);
        combo->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the test emits it itself.
        emit combo->activated(1);
        QVERIFY(Row("Lable", 1)->isEnabled());
        combo->setCurrentIndex(2);
        emit combo->activated(2);
        QVERIFY(!Row("Lable", 1)->isEnabled());
        QTest::mouseClick(FindControl(FindWindow("EditARepLine"), "EditARepLine_Ok"),
                          Qt::LeftButton);
        QCOMPARE(Definition().lines[0][0].name, std::string("Title"));
        QCOMPARE(Definition().lines[0][0].code, std::uint8_t(1));
        QCOMPARE(Definition().lines[0][0].width, std::int16_t(60));
        QCOMPARE(Definition().lines[0][1].width, std::int16_t(60));
        QCOMPARE(Definition().lines[0][2].width, std::int16_t(0));
    }

    void theTotalsLineOffersTheTotalsAndCancelChangesNothing() {
        OpenLine(5, false, "EditTotalsLine");
        const QStringList entries = Entries(Row<QComboBox>("Combo", 1));
        QCOMPARE(entries, QStringList({"<FILLER>", "<LABEL>", "List Price", "Quantity"}));
        QCOMPARE(Row<QComboBox>("Combo", 4)->currentText(), QString("Quantity"));
        // A copy, since Definition returns a reference and the comparison after Cancel needs the
        // old state.
        const ReportLine before = Definition().totalsLine;
        Row<QLineEdit>("Lable", 1)->setText("CHANGED");
        QTest::keyClick(FindControl(FindWindow("EditARepLine"), "EditARepLine_Cancel"),
                        Qt::Key_Return);
        QVERIFY(FindWindow("EditARepLine") == nullptr);
        QVERIFY(Definition().totalsLine == before);
    }

private:
    // The cast is unchecked: chooser_ has to point to a DoReports window.
    ReportDefinition& Definition() { return static_cast<DoReports*>(chooser_)->Definition(); }

    // The editor on the report at list position (90 columns when narrow), then the line dialog
    // of the button of that name.
    void OpenLine(int position, bool narrow, const char* button) {
        ReportControl<QListWidget>(chooser_, "DoReports_Reports")->setCurrentRow(position);
        QTest::mouseClick(ReportControl(chooser_, "DoReports_Modify"), Qt::LeftButton);
        QWidget* editor = FindWindow("UserReports");
        QVERIFY(WaitUntilActive(editor));
        if (narrow) {
            // The answer is queued before the click, because the question comes up while the click
            // is being handled.
            windows_->program.messages.Answer(MsgAnswer::Yes);
            ClickMark(FindControl(editor, "UserReports_80Chars"));
        }
        QTest::mouseClick(FindControl(editor, QString("UserReports_") + button), Qt::LeftButton);
        QVERIFY(WaitUntilActive(FindWindow("EditARepLine")));
    }

    std::unique_ptr<ReportWindows> windows_;
    // Set again by init for each test; cleanup leaves it pointing to the old chooser, so it must
    // not be used between the two.
    QWidget* chooser_ = nullptr;
};

QTEST_MAIN(EditARepLineTest)
#include "EditARepLineTest.moc"
