// The report browser over a real run: its window and menu, paging, scrolling, and sending pages
// to text files exactly as rvreport writes them, also when the file cannot be written.

#include "tests/reports/ReportWindows.h"
#include "tests/support/Files.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SmallFileSystem.h"

#include "core/ProgramDir.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/Help.h"
#include "ctlaid/QtText.h"
#include "platform/FileContents.h"
#include "reports/ReportEngine.h"

#include <QAbstractScrollArea>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>

#include <sys/stat.h>

#include <cstdio>

namespace {

constexpr int TitleAndMediaNumberReport = 1; // list positions: record + 1
constexpr int CompleteReport = 5;

// 150 videos: the Title and Media Number Report by Category takes four pages.
std::vector<ReportVideo> ManyVideos() {
    // The remainders spread the videos evenly: 50 in each category, years 1950 to 1999, prices
    // 0.95 to 19.95. The zeros in front of the numbers make the order of the titles the order of
    // the numbers.
    std::vector<ReportVideo> videos;
    const char* categories[] = {"Comedy", "Drama", "Western"};
    for (int i = 0; i < 150; ++i) {
        char title[32];
        std::snprintf(title, sizeof title, "Video %03d", i);
        char media[8];
        std::snprintf(media, sizeof media, "T%03d", i);
        videos.push_back({title, categories[i % 3], media, std::to_string(1950 + i % 50),
                          std::to_string(i % 20) + ".95"});
    }
    return videos;
}

QAction* Command(QWidget* browser, int id) {
    return CaFindMenuCommand(browser, id);
}

// A missing file gives a text of its own, so a comparison fails showing that word instead of an
// empty string that could pass for an empty file.
std::string FileText(const std::filesystem::path& file) {
    return ReadWholeFile(file).value_or("<missing>");
}

} // namespace

// Tests choose a report with Choose and open it inside WhileBrowsing, which takes the click on
// View and the checks to make on the open browser. A failing QVERIFY or QCOMPARE in those checks
// returns from the lambda alone; the test function itself goes on behind it.
class ReportBrowserTest : public QObject {
    Q_OBJECT

private slots:
    // When a check fails here, Qt Test does not run the test function, so the tests can rely on a
    // started program.
    void init() {
        windows_ = std::make_unique<ReportWindows>();
        QVERIFY(windows_->Started());
    }
    void cleanup() { windows_.reset(); }

    void windowMenuPagingAndScrolling() {
        QVERIFY(ReportWindows::Add(ManyVideos()));
        QWidget* chooser = Choose(CompleteReport, "DoReports_SortCategory");
        const bool shown = WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(chooser, "DoReports_View"), Qt::LeftButton); },
            [&](QWidget* browser) {
                QCOMPARE(browser->windowTitle(), QString("Reelvault Videos Report"));
                QCOMPARE(browser->frameGeometry(), QRect(0, 0, 1024, 768));
                QVERIFY(browser->minimumSize() != browser->maximumSize()); // resizable
                // The texts are compared to the letter, so the place of each shortcut mark and the
                // space at the end of the first entry count as well.
                const std::pair<int, const char*> items[] = {
                    {901, "Print &Page "},
                    {902, "Print &Report"},
                    {910, "Send P&age to File"},
                    {911, "Send R&eport to File"},
                    {903, "&Next Page"},
                    {904, "Pre&vious Page"},
                    {905, "E&xit"},
                    {906, "&Setup"},
                    {907, "&Help"},
                };
                for (const auto& [id, text] : items) {
                    QAction* action = Command(browser, id);
                    QVERIFY2(action != nullptr, text);
                    QCOMPARE(action->text(), QString(text));
                }
                // Relies on the action being a child of the menu that shows it; an action owned by
                // the window would fail the next check.
                auto* printMenu = qobject_cast<QMenu*>(Command(browser, 901)->parent());
                QVERIFY(printMenu != nullptr);
                QCOMPARE(printMenu->title(), QString("&Print"));
                // Scrolling by whole cells: W + L across, P + T down.
                auto* view = browser->findChild<QAbstractScrollArea*>("ReportBrowser_Page");
                // The Complete Report is 120 columns wide. The 3 cells added do not depend on the
                // width: the test of a 90-column report expects 90 + 3.
                QCOMPARE(view->horizontalScrollBar()->maximum(), 120 + 3);
                QCOMPARE(view->verticalScrollBar()->maximum(), 80 + 1);
                // Gives the event loop time to paint the page before its picture becomes the
                // reference for the comparisons below.
                QTest::qWait(50);
                const QImage first = PageImage(browser);
                SaveScreenshot(browser, "report-browser-complete-report");
                // Two rows down must change the picture and the way back must restore it exactly,
                // so scrolling leaves no traces on the page.
                view->verticalScrollBar()->setValue(2);
                QVERIFY(PageImage(browser) != first);
                view->verticalScrollBar()->setValue(0);
                QCOMPARE(PageImage(browser), first);
                // Previous Page on page 1 does nothing; Next and Previous come back.
                Command(browser, 904)->trigger();
                QCOMPARE(PageImage(browser), first);
                Command(browser, 903)->trigger();
                QVERIFY(PageImage(browser) != first);
                Command(browser, 904)->trigger();
                QCOMPARE(PageImage(browser), first);
                Command(browser, 907)->trigger();
                // Exactly one request is expected, so a help command that fired twice would show
                // here too.
                const auto& help = windows_->program.help.Requests();
                QCOMPARE(help.size(), std::size_t(1));
                QCOMPARE(help[0].keyword, std::string("Report Browser"));
                QCOMPARE(help[0].helpFile, ProgramFile(HelpFileName));
                Command(browser, 905)->trigger();
                // The browser is asked after Exit, so at this point it has to be hidden but not
                // yet destroyed.
                QVERIFY(!browser->isVisible());
            });
        QVERIFY(shown);
        // The chooser must take input again once the browser has gone.
        QVERIFY(chooser->isEnabled());
    }

    void nextPageOnTheLastPageDoesNothing() {
        // One video makes a single page, so the first page is also the last and Next Page has
        // nowhere to go.
        QVERIFY(ReportWindows::Add({{"Airplane!", "Comedy", "T001", "1980", "9.95"}}));
        QWidget* chooser = Choose(TitleAndMediaNumberReport, "DoReports_SortTitle");
        QVERIFY(WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(chooser, "DoReports_View"), Qt::LeftButton); },
            [&](QWidget* browser) {
                QTest::qWait(20);
                const QImage only = PageImage(browser);
                Command(browser, 903)->trigger();
                QCOMPARE(PageImage(browser), only);
            }));
    }

    // SIGTERM while a report is browsed: the browser closes, ending the run, then the main
    // window, which shuts the program down.
    // A 90-character report scrolls across 90 + 3 cells. 161 videos of no category fill three
    // pages, so the fourth holds only the final totals, and Send Page to File writes just that.
    void aNinetyCharacterReportAndALastPageOfTotals() {
        std::vector<ReportVideo> videos;
        // With no category and one price for each, the videos differ by title and media number;
        // their count comes back as the quantity in the final totals.
        for (int i = 0; i < 161; ++i) {
            char title[32];
            std::snprintf(title, sizeof title, "Video %03d", i);
            videos.push_back({title, "", "T" + std::to_string(i), "1980", "1.95"});
        }
        QVERIFY(ReportWindows::Add(videos));
        const std::filesystem::path page = windows_->program.Path() / "last.txt";
        // The answer has to be in place before the command runs, since the file dialog is asked
        // for while the command is being handled.
        windows_->dialogs.AnswerFile(ToQString(page.string()));
        QWidget* chooser = Choose(TitleAndMediaNumberReport, "DoReports_SortCategory");
        QVERIFY(WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(chooser, "DoReports_View"), Qt::LeftButton); },
            [&](QWidget* browser) {
                auto* view = browser->findChild<QAbstractScrollArea*>("ReportBrowser_Page");
                QCOMPARE(view->horizontalScrollBar()->maximum(), 90 + 3);
                // Each page is painted before the next is asked for, as a user sees it.
                for (int next = 0; next < 3; ++next) {
                    Command(browser, 903)->trigger();
                    QTest::qWait(20);
                }
                const QImage last = PageImage(browser);
                // A fourth Next Page on page 4 must change neither the picture nor the page that
                // Send Page to File then writes.
                Command(browser, 903)->trigger();
                QTest::qWait(20);
                QCOMPARE(PageImage(browser), last);
                Command(browser, 910)->trigger();
            }));
        const std::string text = FileText(page);
        // This check alone would also pass for a missing file, whose text is <missing>; the
        // searches for the totals below rule that out.
        QCOMPARE(text.find("Video "), std::string::npos);
        QVERIFY(text.find("Grand Totals") != std::string::npos);
        QVERIFY(text.find("Quantity: 161") != std::string::npos);
        QVERIFY(text.find("Page 4") != std::string::npos);
        // The page end mark is five characters long with its line end. That its first occurrence
        // is also the end of the text proves that one page was written and nothing after it.
        QCOMPARE(text.find("#12\r\n"), text.size() - 5); // one page
    }

    void closingTheProgramEndsTheRunFirst() {
        QVERIFY(ReportWindows::Add({{"Airplane!", "Comedy", "T001", "1980", "9.95"}}));
        QWidget* chooser = Choose(TitleAndMediaNumberReport, "DoReports_SortTitle");
        QVERIFY(WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(chooser, "DoReports_View"), Qt::LeftButton); },
            [&](QWidget*) { windows_->main->CloseProgram(); }));
        QVERIFY(FindWindow("ReportBrowser") == nullptr);
        QVERIFY(!windows_->main->isVisible());
        QCOMPARE(VideoData().videoDb, RbDb{0}); // shut down: the database is closed
    }

    void sendingToFilesWritesWhatRvreportWrites() {
        QVERIFY(ReportWindows::Add(ManyVideos()));
        const std::filesystem::path dir = windows_->program.Path();
        // A path longer than the old 90-character buffer is not cut.
        const std::filesystem::path deep =
            dir / std::string(60, 'd') / std::string(40, 'e') / "whole report.txt";
        // Sending to a file does not create directories, so the parent has to exist first. The
        // part below the program directory alone has 118 characters: 60 + 1 + 40 + 1 + 16.
        std::filesystem::create_directories(deep.parent_path());
        const std::filesystem::path page = dir / "page.txt";
        // The answers are used up in this order: the whole report, then the page, then a cancelled
        // dialog, which nullopt stands for. The commands below must be triggered in the same
        // order.
        windows_->dialogs.AnswerFile(ToQString(deep.string()));
        windows_->dialogs.AnswerFile(ToQString(page.string()));
        windows_->dialogs.AnswerFile(std::nullopt);
        QWidget* chooser = Choose(TitleAndMediaNumberReport, "DoReports_SortCategory");
        QVERIFY(WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(chooser, "DoReports_View"), Qt::LeftButton); },
            [&](QWidget* browser) {
                // Moves to page 2, so the page file can be told from the start of the report and
                // the browser has a place it could lose while the whole report is written.
                Command(browser, 903)->trigger();
                QTest::qWait(20);
                const QImage two = PageImage(browser);
                Command(browser, 911)->trigger();
                QCOMPARE(PageImage(browser), two);
                Command(browser, 910)->trigger();
                QCOMPARE(PageImage(browser), two);
                // A cancelled dialog writes nothing.
                Command(browser, 911)->trigger();
                QCOMPARE(PageImage(browser), two);
            }));
        // The cancelled dialog counts as well: it was shown, though no file came of it.
        QCOMPARE(windows_->dialogs.fileRequests.size(), std::size_t(3));
        for (const FileDialogRequest& request : windows_->dialogs.fileRequests) {
            QCOMPARE(request.title, QString("Print File"));
            QVERIFY(request.save);
        }
        QVERIFY(windows_->program.messages.Boxes().empty());
        // rvreport on the same catalogue writes the same bytes; the page is its second page.
        const std::filesystem::path expected = dir / "rvreport.txt";
        QProcess rvreport;
        // The second argument is the record, counted from 0, so 0 is the report at list position 1
        // in the chooser.
        rvreport.start(RVREPORT,
                       {ToQString(dir.string()), "0", "Category", ToQString(expected.string())});
        QVERIFY(rvreport.waitForFinished(60000));
        QCOMPARE(rvreport.exitCode(), 0);
        // The tool prints the number of pages, which must agree with the four of the browser's
        // run.
        QCOMPARE(rvreport.readAllStandardOutput().trimmed(), QByteArray("4"));
        const std::string whole = FileText(expected);
        QCOMPARE(FileText(deep), whole);
        // Each page ends with the mark #12 and a line end, five characters, so adding 5 gives the
        // start of the next page. The text between the first and the second end is page 2.
        const std::size_t firstEnd = whole.find("#12\r\n") + 5;
        const std::size_t secondEnd = whole.find("#12\r\n", firstEnd) + 5;
        QCOMPARE(FileText(page), whole.substr(firstEnd, secondEnd - firstEnd));
    }

    void sendingTheReportToPdfWritesEveryPageWithItsText() {
        QVERIFY(ReportWindows::Add(ManyVideos()));
        const std::filesystem::path dir = windows_->program.Path();
        const std::filesystem::path pdf = dir / "whole report.pdf";
        windows_->dialogs.AnswerFile(ToQString(pdf.string()));
        windows_->dialogs.AnswerFile(std::nullopt);
        QWidget* chooser = Choose(TitleAndMediaNumberReport, "DoReports_SortCategory");
        QVERIFY(WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(chooser, "DoReports_View"), Qt::LeftButton); },
            [&](QWidget* browser) {
                // Takes the first menu found under the browser; the list of texts compared below
                // confirms that it is the print menu.
                QMenu* print = browser->findChild<QMenu*>();
                QVERIFY(print != nullptr);
                QStringList texts;
                for (QAction* action : print->actions()) {
                    texts << action->text();
                }
                QCOMPARE(texts, QStringList({"Print &Page ", "Print &Report", "Send P&age to File",
                                             "Send R&eport to File", "Send Report to P&DF"}));
                Command(browser, 903)->trigger();
                QTest::qWait(20);
                const QImage two = PageImage(browser);
                // The PDF is made from page 2 of the browser, and the picture must still be page 2
                // afterwards, as with the text files.
                Command(browser, 912)->trigger();
                QCOMPARE(PageImage(browser), two);
                // A cancelled dialog writes nothing.
                Command(browser, 912)->trigger();
                QCOMPARE(PageImage(browser), two);
            }));
        QVERIFY(windows_->program.messages.Boxes().empty());
        QCOMPARE(windows_->dialogs.fileRequests.size(), std::size_t(2));
        const FileDialogRequest& request = windows_->dialogs.fileRequests.front();
        QCOMPARE(request.title, QString("Print File"));
        QCOMPARE(request.filters, QStringList({"PDF Files (*.pdf)", "All Files (*.*)"}));
        QCOMPARE(request.defaultSuffix, QString("pdf"));
        QVERIFY(request.save);

        // Four pages, whose words are the words of the report sent to a text file (the rules and
        // group titles' boxes are drawn, and the pages are the PDF's own).
        QProcess info;
        // Needs pdfinfo on the search path, as pdftotext is needed further down; when the program
        // cannot be started, waitForFinished returns false and the test fails.
        info.start("pdfinfo", {ToQString(pdf.string())});
        QVERIFY(info.waitForFinished(30000));
        const QByteArray infoText = info.readAllStandardOutput();
        // The line ends around the number matter: 14 or 40 pages would not match.
        QVERIFY2(QString(infoText).contains(QRegularExpression("\\nPages:\\s+4\\n")),
                 infoText.constData());
        const std::filesystem::path text = dir / "whole report.txt";
        QProcess rvreport;
        rvreport.start(RVREPORT,
                       {ToQString(dir.string()), "0", "Category", ToQString(text.string())});
        QVERIFY(rvreport.waitForFinished(60000));
        QCOMPARE(rvreport.exitCode(), 0);
        QStringList fileWords;
        for (const QString& word :
             ToQString(FileText(text)).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
            // Leaves out the page end marks and words made of dashes alone, since the PDF draws
            // those as lines. A word of 12 dashes goes; one that merely contains a dash stays.
            if (word != "#12" && word.count('-') != word.size()) {
                fileWords << word;
            }
        }
        QProcess pdftotext;
        // The layout option keeps the words in the order they have on the page, and the last dash
        // sends the text to standard output. The order matters, because the lists are compared
        // word by word.
        pdftotext.start("pdftotext", {"-layout", ToQString(pdf.string()), "-"});
        QVERIFY(pdftotext.waitForFinished(30000));
        QCOMPARE(pdftotext.exitCode(), 0);
        const QStringList pdfWords = QString::fromUtf8(pdftotext.readAllStandardOutput())
                                         .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        QCOMPARE(pdfWords, fileWords);
    }

    // Every file that cannot be written is named with its reason, and a file of that name stays as
    // it was: a name that is no regular file is never opened for writing (a symbolic link is not
    // followed, a named pipe not waited on), and a full disk leaves the earlier report.
    void aFileThatCannotBeWrittenIsReportedAndTheRunGoesOn() {
        QVERIFY(ReportWindows::Add(ManyVideos()));
        const std::filesystem::path dir = windows_->program.Path();
        const std::filesystem::path victim = dir / "victim.txt";
        // The target of the link below; its contents show later whether a send went through the
        // link.
        QVERIFY(WriteWholeFile(victim, "the user's own"));
        std::filesystem::create_symlink(victim, dir / "link.txt");
        // Opening a pipe for writing blocks until somebody reads from it, so a send that opened it
        // would hang the test.
        QCOMPARE(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
        // Cannot be set up everywhere; WhyNot then gives the reason and the case of the full disk
        // is left out, while the others still run.
        const SmallFileSystem small(dir / "small", "4k");
        struct Case {
            std::filesystem::path file;
            const char* reason;
        };
        // On Linux /dev/full can be opened but fails each write for lack of space. The reason
        // expected is that it is a device, so it has to be turned down before anything is written.
        std::vector<Case> cases = {
            {dir, "Is a directory"},
            {dir / "missing" / "report.txt", "No such file or directory"},
            {"/dev/full", "Is a device"},
            {dir / "link.txt", "Is a symbolic link"},
            {dir / "pipe.txt", "Is a named pipe"},
        };
        if (small.WhyNot().empty()) {
            // Written while there is still room, so a send that fails afterwards has something to
            // spoil.
            QVERIFY(WriteWholeFile(dir / "small" / "report.txt", "earlier"));
            cases.push_back({dir / "small" / "report.txt", "No space left on device"});
        } else {
            qInfo("no full disk: %s", small.WhyNot().c_str());
        }
        // Three answers for each case, in the order of the nested loops below: five cases need 15
        // answers, six need 18. A case or command added to one loop has to be added to the other.
        for (const Case& c : cases) {
            windows_->dialogs.AnswerFile(ToQString(c.file.string())); // the page
            windows_->dialogs.AnswerFile(ToQString(c.file.string())); // the whole report
            windows_->dialogs.AnswerFile(ToQString(c.file.string())); // the report as a PDF
        }
        QWidget* chooser = Choose(TitleAndMediaNumberReport, "DoReports_SortCategory");
        QVERIFY(WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(chooser, "DoReports_View"), Qt::LeftButton); },
            [&](QWidget* browser) {
                Command(browser, 903)->trigger();
                QTest::qWait(20);
                const QImage two = PageImage(browser);
                for (const Case& c : cases) {
                    for (int command : {910, 911, 912}) {
                        // Clears the earlier warnings, so the check sees what this one command
                        // reported.
                        windows_->program.messages.Clear();
                        Command(browser, command)->trigger();
                        const QString text =
                            QString("The report could not be written to the file %1: %2.")
                                .arg(ToQString(c.file.string()), c.reason);
                        ExpectWarning(windows_->program.messages, browser, text, "Print File");
                        QVERIFY(browser->isVisible());
                        QCOMPARE(PageImage(browser), two);
                    }
                }
                QVERIFY(std::filesystem::is_directory(dir));
                QVERIFY(!std::filesystem::exists(dir / "missing"));
                QVERIFY(std::filesystem::is_symlink(dir / "link.txt"));
                // Still the user's text: neither the text files nor the PDF were written through
                // the link.
                QCOMPARE(FileBytes(victim), std::string("the user's own"));
                QVERIFY(std::filesystem::is_fifo(dir / "pipe.txt"));
                if (small.WhyNot().empty()) {
                    QCOMPARE(FileBytes(dir / "small" / "report.txt"), std::string("earlier"));
                    // A new report that was begun beside the old one must be removed again when it
                    // does not fit.
                    QVERIFY(TemporaryFilesIn(dir / "small").empty());
                }
                QVERIFY(TemporaryFilesIn(dir).empty());
                // The run goes on: the next page still comes.
                Command(browser, 903)->trigger();
                QVERIFY(PageImage(browser) != two);
            }));
    }

private:
    // The chooser with the report at list position and the sort button of that name chosen.
    QWidget* Choose(int position, const char* sort) {
        // Nothing is opened yet: the tests press View themselves inside WhileBrowsing, because the
        // checks have to run while the browser is shown.
        QWidget* chooser = windows_->OpenChooser();
        if (chooser != nullptr) {
            ReportControl<QListWidget>(chooser, "DoReports_Reports")->setCurrentRow(position);
            ClickMark(ReportControl(chooser, sort));
        }
        return chooser;
    }

    std::unique_ptr<ReportWindows> windows_;
};

QTEST_MAIN(ReportBrowserTest)
#include "ReportBrowserTest.moc"
