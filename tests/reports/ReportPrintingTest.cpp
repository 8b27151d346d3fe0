// Report pages on a real CUPS service with the cups-pdf queue "PDF" (scripts/cups-service starts
// it for the tests): one job per page with its title, the whole-report pass, a stopped queue,
// the printer chosen in Setup and Setup cancelled, a cancelled page, a printer that writes a
// file, and no printer.

#include "tests/reports/ReportWindows.h"

#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"
#include "platform/FileContents.h"
#include "reports/ReportEngine.h"
#include "reports/ui/ReportPrinting.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

#include <pwd.h>
#include <unistd.h>

#include <map>

namespace {

// The name serves the CUPS command-line tools, QPrinter::setPrinterName and the "PDF-12" form of a
// job's name, so the tests follow one change here.
constexpr const char* Queue = "PDF";
// This is the row to select in the chooser's list. RunReport is given one less, 0, for the same
// report.
constexpr int TitleAndMediaNumberReport = 1; // list position

// 110 videos: the Title and Media Number Report by Category takes three pages.
std::vector<ReportVideo> Videos() {
    std::vector<ReportVideo> videos;
    const char* categories[] = {"Comedy", "Drama", "Western"};
    // The category changes with each video, so insertion order is not report order: 37 comedies,
    // 37 dramas and 36 westerns. Numbering from 1000 to 1109 keeps four digits, which makes text
    // order equal number order and every title number and media number distinct on the page.
    for (int i = 0; i < 110; ++i) {
        videos.push_back({"Video " + std::to_string(1000 + i), categories[i % 3],
                          "T" + std::to_string(1000 + i), "1980", "1.00"});
    }
    return videos;
}

// Returns only the standard output; the exit code and error output are not looked at.
// waitForFinished is also false when the program cannot be started, so "<timed out>" covers that
// case too. Being non-empty, that text cannot pass for an empty job list in QueueEmpty.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        return "<timed out>";
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Why CUPS with the queue cannot be used here; empty when it can.
QString CupsUnavailable() {
    // A stopped scheduler is reported as "is not running", which does not contain "is running", so
    // the one search tells the two states apart.
    if (!Run("lpstat", {"-r"}).contains("is running")) {
        return "the CUPS scheduler is not running (scripts/cups-service starts it as root)";
    }
    if (QPrinterInfo::printerInfo(Queue).isNull()) {
        return "CUPS has no queue PDF";
    }
    return {};
}

// The queue's jobs: id, title and state, as CUPS reports them (a title only while the job is
// not finished).
struct Job {
    // CUPS numbers jobs upwards, so the tests take the highest id before printing and count jobs
    // with a greater id as their own.
    int id;
    QString title;
    QString state;
};
// Asks with the request file that init writes; its DISPLAY lines fix the column order id, title,
// state. The first CSV line is the header and is skipped, and lines that do not split into three
// fields are passed over. After a time-out the only line is "<timed out>", which falls to the
// header skip and gives an empty list.
std::vector<Job> Jobs(const QString& testFile) {
    std::vector<Job> jobs;
    const QStringList lines =
        Run("ipptool", {"-c", QString("ipp://localhost/printers/%1").arg(Queue), testFile})
            .split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = line.split(',');
        if (fields.size() == 3) {
            jobs.push_back({fields[0].toInt(), fields[1], fields[2]});
        }
    }
    return jobs;
}

// Waits, a bounded time, until no job of the queue is pending.
bool QueueEmpty() {
    // Looks up to 600 times with 100 ms between, so a queue that never drains costs at least a
    // minute before false. Held jobs are listed as well: a test must release or cancel its own
    // before it waits here.
    for (int i = 0; i < 600; ++i) {
        if (Run("lpstat", {"-o", Queue}).trimmed().isEmpty()) {
            return true;
        }
        QTest::qWait(100);
    }
    return false;
}

// The home directory comes from the password database by user id, not from the HOME variable.
// Without an entry the path is "/PDF".
QDir PdfDirectory() {
    const passwd* user = getpwuid(getuid());
    return QDir(QString::fromLocal8Bit(user != nullptr ? user->pw_dir : "") + "/PDF");
}

// These are bare file names; PdfDirectory().remove takes them as they are.
QStringList PdfFiles() {
    return PdfDirectory().entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

// The pages of a report's text file (each ends with a line "#12"), each as the words of its
// lines; rules and the runs of "-" around group titles, which a printer draws as lines, left out.
std::vector<QStringList> PageWords(const std::string& text) {
    // Starts with one open page, and each "#12" opens another. Two pages "a b", "#12", "c", "#12"
    // thus give {a, b}, {c} and an empty third, which is dropped at the end. Empty text leaves no
    // pages, so the callers' page count check fails.
    std::vector<QStringList> pages(1);
    for (const QString& line : ToQString(text).split("\r\n")) {
        if (line == "#12") {
            pages.emplace_back();
            continue;
        }
        for (const QString& word : line.split(' ', Qt::SkipEmptyParts)) {
            // A word made of dashes alone is skipped: "-----" has 5 dashes in 5 characters.
            // "Sci-Fi" has 1 in 6 and stays. The "--" of a report title goes too.
            if (word.count('-') != word.size()) {
                pages.back() << word;
            }
        }
    }
    pages.pop_back(); // after the last "#12"
    return pages;
}

// The document of a job while CUPS holds it: the PDF the program sent. (cups-pdf makes its files
// through PostScript, whose fonts keep no text for pdftotext.)
QString JobDocument(int job) {
    // The job number is padded to five digits: job 42 gives "/var/spool/cups/d00042-001".
    return QString("/var/spool/cups/d%1-001").arg(job, 5, 10, QChar('0'));
}

// The words of a printed page whose text is not found in the PDF's text (pdftotext).
QStringList MissingWords(const QString& pdf, const QStringList& words) {
    // Compares whole words, so "T1001" in the PDF does not satisfy "T100"; position and number of
    // occurrences are not compared. If pdftotext cannot be run, the placeholder word makes the
    // result non-empty and the test fails with that text. An unreadable PDF yields no words, so
    // all the expected ones are missing.
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    if (!pdftotext.waitForFinished(30000)) {
        return {"<pdftotext did not end>"};
    }
    const QStringList printed =
        QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QRegularExpression("\\s+"));
    QStringList missing;
    for (const QString& word : words) {
        if (!printed.contains(word)) {
            missing << word;
        }
    }
    return missing;
}

} // namespace

// Each private slot is a test run between init and cleanup, so it gets fresh windows and the 110
// videos. The CUPS queue, however, is shared by the tests and outlives them: those that use it
// first wait until it is empty, then change its settings, and cleanup puts these back. The tests
// that print to files, and the one with no printer, do not need the queue and are not skipped
// without it.
class ReportPrintingTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        windows_ = std::make_unique<ReportWindows>();
        QVERIFY(windows_->Started());
        QVERIFY(ReportWindows::Add(Videos()));
        jobsTest_ = QString::fromStdString((windows_->program.Path() / "get-jobs.test").string());
        // "which-jobs all" includes finished jobs, so the highest id found is the highest the
        // queue reports. The order of the DISPLAY lines must match the fields that Jobs reads.
        // ipptool puts the address from its command line in place of $uri.
        QVERIFY(WriteWholeFile(windows_->program.Path() / "get-jobs.test",
                               "{\n OPERATION Get-Jobs\n GROUP operation-attributes-tag\n"
                               " ATTR charset attributes-charset utf-8\n"
                               " ATTR naturalLanguage attributes-natural-language en\n"
                               " ATTR uri printer-uri $uri\n"
                               " ATTR name requesting-user-name root\n"
                               " ATTR keyword which-jobs all\n"
                               " ATTR keyword requested-attributes job-id,job-name,job-state\n"
                               " DISPLAY job-id\n DISPLAY job-name\n DISPLAY job-state\n}\n"));
    }
    void cleanup() {
        windows_.reset();
        // Qt Test calls cleanup after a failed or skipped test as well, so a test that stops half
        // way does not leave the queue disabled or holding jobs for the next one. Both commands
        // run whatever the test changed; Run ignores their outcome.
        Run("cupsenable", {Queue});
        Run("lpadmin", {"-p", Queue, "-o", "job-hold-until-default=no-hold"});
    }

    // Prints the whole report with the queue holding its jobs, reads titles and documents while
    // they wait, then releases the jobs and checks the PDF files that come out.
    void printReportMakesOneJobPerPageAndEndsOnThePageShown() {
        if (const QString why = CupsUnavailable(); !why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
        // Only the spool directory of the path is tested, so job 0 need not exist.
        if (!QFileInfo(JobDocument(0)).dir().isReadable()) {
            QSKIP("the documents of the print jobs can be read only by root");
        }
        // Earlier jobs must be done before the snapshot of the PDF directory, or their late files
        // would count as this test's output.
        QVERIFY(QueueEmpty());
        // The jobs wait in the queue until the test has read their titles.
        Run("lpadmin", {"-p", Queue, "-o", "job-hold-until-default=indefinite"});
        // Stays 0 when the queue has had no jobs, so that every later id is greater.
        int lastJob = 0;
        for (const Job& job : Jobs(jobsTest_)) {
            lastJob = std::max(lastJob, job.id);
        }
        const QStringList pdfsBefore = PdfFiles();
        QWidget* chooser = Choose();
        std::vector<Job> jobs;
        const std::filesystem::path text = windows_->program.Path() / "report.txt";
        QVERIFY(WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(chooser, "DoReports_View"), Qt::LeftButton); },
            [&](QWidget* browser) {
                CaFindMenuCommand(browser, 903)->trigger();
                const QImage two = PageImage(browser);
                CaFindMenuCommand(browser, 902)->trigger();
                // The pass goes through all the pages, so the browser must come back to the page
                // it showed before; a pass that stayed on its last page would give another image.
                QCOMPARE(PageImage(browser), two);
                // The pages' text, to be found in the printed pages.
                windows_->dialogs.AnswerFile(ToQString(text.string()));
                CaFindMenuCommand(browser, 911)->trigger();
                // The jobs are still held at this point, which is what keeps their titles
                // available.
                for (const Job& job : Jobs(jobsTest_)) {
                    if (job.id > lastJob) {
                        jobs.push_back(job);
                    }
                }
            }));
        QVERIFY(windows_->program.messages.Boxes().empty());
        QCOMPARE(jobs.size(), std::size_t(3));
        // Each job's document, the PDF the program sent, holds its page's text.
        const std::vector<QStringList> pages = PageWords(ReadWholeFile(text).value_or(""));
        QCOMPARE(pages.size(), std::size_t(3));
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            QCOMPARE(jobs[i].title, QString("Reelvault Videos -- Page %1").arg(i + 1));
            // A page without words would have no missing words and pass the next check without
            // proving anything, so a minimum is required first.
            QVERIFY(pages[i].size() > 20);
            // The document has to be read before the job is resumed below, since CUPS need not
            // keep it once the job has finished.
            const QStringList missing = MissingWords(JobDocument(jobs[i].id), pages[i]);
            QVERIFY2(missing.isEmpty(),
                     qPrintable(QString("page %1: ").arg(i + 1) + missing.join(' ')));
            // Releases just this job by its full name, such as "PDF-12"; the queue's default
            // remains to hold new ones.
            Run("lp", {"-i", QString("%1-%2").arg(Queue).arg(jobs[i].id), "-H", "resume"});
        }
        QVERIFY(QueueEmpty());
        QStringList pdfs = PdfFiles();
        // Taking the earlier names away leaves only the files of this pass.
        for (const QString& old : pdfsBefore) {
            pdfs.removeOne(old);
        }
        QCOMPARE(pdfs.size(), 3);
        for (int page = 1; page <= 3; ++page) {
            // cups-pdf names its file after the job title with underscores for spaces, so "Page 1"
            // is looked for as "Page_1". With three pages this cannot be confused with "Page_10".
            QVERIFY2(pdfs.filter(QString("Page_%1").arg(page)).size() == 1,
                     qPrintable(pdfs.join(' ')));
        }
        // Only the three new files are deleted from the user's directory; older ones were taken
        // off the list above.
        for (const QString& pdf : pdfs) {
            PdfDirectory().remove(pdf);
        }
    }

    void aStoppedQueueEndsThePassAtItsFirstPage() {
        if (const QString why = CupsUnavailable(); !why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
        QVERIFY(QueueEmpty());
        // Must follow the wait: a disabled queue would not work off jobs still in it.
        Run("cupsdisable", {Queue});
        ReportDefinition definition;
        std::vector<int> printed;
        bool aborted = false;
        const auto failure = RunReport(TitleAndMediaNumberReport - 1, definition,
                                       ReportSort::Category, [&](ReportRun& run) {
                                           QPrinter printer;
                                           printer.setPrinterName(Queue);
                                           // The callback notes the page number before it prints.
                                           // A false result from PrintReportPage should end the
                                           // pass, so exactly {1} is expected: a 2 in the list
                                           // would mean that the pass went on after the failure.
                                           run.RestartReport([&] {
                                               printed.push_back(run.Page());
                                               return PrintReportPage(nullptr, run, printer);
                                           });
                                           aborted = run.Aborted();
                                       });
        // An aborted pass is not a failure of RunReport: the refusal shows in Aborted() and in the
        // one message box.
        QVERIFY(!failure);
        QCOMPARE(printed, std::vector<int>{1});
        QVERIFY(aborted);
        const std::vector<MessageRequest> boxes = windows_->program.messages.Boxes();
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].caption, QString("Print Failed"));
        QVERIFY(boxes[0].text.contains("Reelvault Videos -- Page 1"));
        QVERIFY(boxes[0].text.contains(Queue));
        // The refused page must not stay behind as a job that prints when the queue is enabled
        // again.
        QVERIFY(Run("lpstat", {"-o", Queue}).trimmed().isEmpty());
    }

    void setupChoosesThePrinterOfTheNextPrintsAndAPageCanBeCancelled() {
        const std::filesystem::path pdf = windows_->program.Path() / "setup.pdf";
        const std::filesystem::path cancelled = windows_->program.Path() / "cancelled.pdf";
        auto toFile = [](const std::filesystem::path& file) {
            // The file is captured by copy because the returned function runs later, when toFile's
            // parameter no longer exists.
            return [file](QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(ToQString(file.string()));
            };
        };
        // The two answers are used in this order, one for each Setup: the first print goes to
        // setup.pdf, the second to cancelled.pdf.
        windows_->dialogs.AnswerPrinter(true, toFile(pdf));
        windows_->dialogs.AnswerPrinter(true, toFile(cancelled));
        QWidget* chooser = Choose();
        QVERIFY(WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(chooser, "DoReports_View"), Qt::LeftButton); },
            [&](QWidget* browser) {
                CaFindMenuCommand(browser, 906)->trigger();
                CaFindMenuCommand(browser, 901)->trigger();
                CaFindMenuCommand(browser, 906)->trigger();
                // The cancel window's button, pressed while the page is spooled.
                QTimer::singleShot(0, [] {
                    if (QWidget* cancel = FindWindow("ReportPrinting")) {
                        QTest::mouseClick(FindControl(cancel, "ReportPrinting_Cancel"),
                                          Qt::LeftButton);
                    }
                });
                CaFindMenuCommand(browser, 901)->trigger();
            }));
        // Two Setups and two prints make two requests, so printing itself does not ask for a
        // printer.
        QCOMPARE(windows_->dialogs.printerRequests, 2);
        const std::string bytes = ReadWholeFile(pdf).value_or("");
        QVERIFY(bytes.starts_with("%PDF"));
        QVERIFY(!std::filesystem::exists(cancelled));
        QVERIFY(windows_->program.messages.Boxes().empty());
    }

    // Cancel in the real print dialog after another printer was chosen in it leaves the browser's
    // printer as it was: the next Print Page prints on it.
    void cancelInSetupLeavesThePrinterAsItWas() {
        if (const QString why = CupsUnavailable(); !why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
        QVERIFY(QueueEmpty());
        Run("lpadmin", {"-p", Queue, "-o", "job-hold-until-default=indefinite"});
        int lastJob = 0;
        for (const Job& job : Jobs(jobsTest_)) {
            lastJob = std::max(lastJob, job.id);
        }
        QWidget* chooser = Choose();
        bool chosen = false;
        QVERIFY(WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(chooser, "DoReports_View"), Qt::LeftButton); },
            [&](QWidget* browser) {
                // The real dialog is needed here because choosing in it and then rejecting it is
                // what is tested. The test's service is put back before the page is printed.
                InstallDialogService(nullptr); // Qt's print dialog
                // Has to be queued first: the command blocks in the modal dialog, whose event loop
                // then runs this function.
                QTimer::singleShot(0, [&] {
                    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    QVERIFY(dialog != nullptr);
                    auto* printers = dialog->findChild<QComboBox*>("printers");
                    QVERIFY(printers != nullptr);
                    QCOMPARE(printers->currentText(), QString(Queue));
                    printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
                    // findText gives -1 for an absent entry, which leaves the index at -1 and
                    // chosen false. The flag is checked after browsing because a failed QVERIFY in
                    // here returns from this function only.
                    chosen = printers->currentIndex() >= 0;
                    dialog->reject();
                });
                CaFindMenuCommand(browser, 906)->trigger();
                InstallDialogService(&windows_->dialogs);
                CaFindMenuCommand(browser, 901)->trigger();
            }));
        QVERIFY(chosen);
        QVERIFY(windows_->program.messages.Boxes().empty());
        std::vector<Job> jobs;
        for (const Job& job : Jobs(jobsTest_)) {
            if (job.id > lastJob) {
                jobs.push_back(job);
            }
        }
        // One new job in the queue shows that the page went there and not to the file printer
        // picked in the rejected dialog.
        QCOMPARE(jobs.size(), std::size_t(1));
        QCOMPARE(jobs[0].title, QString("Reelvault Videos -- Page 1"));
        // The job is held indefinitely, so it must be cancelled for the wait below to succeed.
        Run("cancel", {QString("%1-%2").arg(Queue).arg(jobs[0].id)});
        QVERIFY(QueueEmpty());
    }

    // Print Report on a printer that writes a file: each page's job to a file of its own, named
    // with its page number; when any exists, one question first.
    void printReportToAFileGivesEachPageItsOwnFile() {
        const std::filesystem::path dir = windows_->program.Path() / "out";
        std::filesystem::create_directory(dir);
        const QString chosen = ToQString((dir / "report.pdf").string());
        // The page number goes before the extension: report.pdf becomes report-1.pdf for page 1.
        auto pageFile = [&](int page) { return dir / ("report-" + std::to_string(page) + ".pdf"); };
        windows_->dialogs.AnswerPrinter(true, [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(chosen);
        });
        // Answers for the second and third pass. The first finds no files and must ask nothing, or
        // it would use up the No.
        windows_->program.messages.Answer(MsgAnswer::No);
        windows_->program.messages.Answer(MsgAnswer::Yes);
        QWidget* chooser = Choose();
        std::vector<std::string> first;
        QVERIFY(WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(chooser, "DoReports_View"), Qt::LeftButton); },
            [&](QWidget* browser) {
                CaFindMenuCommand(browser, 906)->trigger();
                CaFindMenuCommand(browser, 902)->trigger();
                QVERIFY(windows_->program.messages.Boxes().empty());
                for (int page = 1; page <= 3; ++page) {
                    // Kept now, since the later passes remove or replace these files; the contents
                    // are checked at the end.
                    first.push_back(ReadWholeFile(pageFile(page)).value_or(""));
                }
                // One page's file is there: one question; No prints nothing.
                std::filesystem::remove(pageFile(1));
                std::filesystem::remove(pageFile(3));
                // Only the middle page's file exists, so the question can come before page 1 is
                // printed only if the files of later pages are looked at too.
                QVERIFY(WriteWholeFile(pageFile(2), "mine"));
                CaFindMenuCommand(browser, 902)->trigger();
                QCOMPARE(windows_->program.messages.Boxes().size(), std::size_t(1));
                QCOMPARE(ReadWholeFile(pageFile(2)), std::optional<std::string>("mine"));
                QVERIFY(!std::filesystem::exists(pageFile(1)));
                QVERIFY(!std::filesystem::exists(pageFile(3)));
                // Yes replaces them all, after the one question.
                CaFindMenuCommand(browser, 902)->trigger();
                for (const MessageRequest& box : windows_->program.messages.Boxes()) {
                    QCOMPARE(box.owner, browser);
                }
            }));
        const std::vector<MessageRequest> boxes = windows_->program.messages.Boxes();
        QCOMPARE(boxes.size(), std::size_t(2));
        for (const MessageRequest& box : boxes) {
            QCOMPARE(box.caption, QString("Print Report"));
            QCOMPARE(box.icon, MsgIcon::Question);
            QCOMPARE(box.buttons, MsgButtons::YesNo);
            QCOMPARE(box.defaultAnswer, MsgAnswer::No);
        }
        // The text names page 1's file as the pattern and page 2's as the one found.
        QCOMPARE(boxes[0].text,
                 QString("Each page is printed to a file of its own, named with its page number "
                         "(%1, ...), and %2 already exists.  Do you want to replace the files of "
                         "this report's pages?")
                     .arg(ToQString(pageFile(1).string()), ToQString(pageFile(2).string())));
        // The name chosen in Setup is only a pattern and must not become a file itself.
        QVERIFY(!std::filesystem::exists(dir / "report.pdf"));
        QVERIFY(!std::filesystem::exists(pageFile(4)));
        for (int page = 1; page <= 3; ++page) {
            QVERIFY(first[page - 1].starts_with("%PDF"));
            const QString file = ToQString(pageFile(page).string());
            QVERIFY(ReadWholeFile(pageFile(page)).value_or("").starts_with("%PDF"));
            // The line end after the 1 keeps counts such as 10 from matching.
            QVERIFY2(Run("pdfinfo", {file}).contains(QRegularExpression("Pages:\\s+1\\n")),
                     qPrintable(file));
            QVERIFY2(Run("pdftotext", {file, "-"}).contains(QString("Page %1").arg(page)),
                     qPrintable(file));
        }
    }

    // With no printer, Print Page says so without an empty printer name.
    void noPrinterIsSaidWithoutAName() {
        ReportDefinition definition;
        const auto failure = RunReport(TitleAndMediaNumberReport - 1, definition,
                                       ReportSort::Category, [&](ReportRun& run) {
                                           QPrinter printer;
                                           printer.setPrinterName("");
                                           // QVERIFY returns from this function only; RunReport
                                           // still ends normally, as a page that was not printed
                                           // is not its failure.
                                           QVERIFY(!PrintReportPage(nullptr, run, printer));
                                       });
        QVERIFY(!failure);
        const std::vector<MessageRequest> boxes = windows_->program.messages.Boxes();
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].caption, QString("Print Failed"));
        QCOMPARE(boxes[0].text,
                 QString("Reelvault Videos -- Page 1 was not printed: there is no printer."));
    }

private:
    // Selects the same report and category order that the direct RunReport calls use. A chooser
    // that did not open is returned as null, with nothing selected.
    QWidget* Choose() {
        QWidget* chooser = windows_->OpenChooser();
        if (chooser != nullptr) {
            ReportControl<QListWidget>(chooser, "DoReports_Reports")
                ->setCurrentRow(TitleAndMediaNumberReport);
            ClickMark(ReportControl(chooser, "DoReports_SortCategory"));
        }
        return chooser;
    }

    // Made anew by init and released by cleanup, so no windows or messages carry over between
    // tests.
    std::unique_ptr<ReportWindows> windows_;
    // Path of the ipptool request in the current program directory; init sets it again for each
    // test.
    QString jobsTest_;
};

// The class is declared in a source file, so its moc output has to be included below it.
QTEST_MAIN(ReportPrintingTest)
#include "ReportPrintingTest.moc"
