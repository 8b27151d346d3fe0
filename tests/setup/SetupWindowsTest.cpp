// SETUP's main window and progress window over a scratch medium, driven by keys and clicks.

#include "setup/ui/DoInstall.h"
#include "setup/ui/MainWindow.h"
#include "tests/support/Controls.h"
#include "tests/support/Files.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ScriptedMessageService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Start looks for the TESTFILE Reel2.SC at the source before it installs. There is no SOURCE line,
// so that box falls back to a default. The text ends with a line break inside [Files], so a test
// can append whole lines such as "DELFILE=Reel2.SC\r\n" to it.
constexpr const char* CommandFile = "[Product]\r\n"
                                    "PROGNAME=Reelvault Videos\r\n"
                                    "GROUPNAME=Reelvault Videos\r\n"
                                    "TESTFILE=Reel2.SC\r\n"
                                    "DEST=/home/user/ReelVault\r\n"
                                    "[Files]\r\n"
                                    "COPYMODE=REQUIRED\r\n"
                                    "COPYFILE=Reel2.SC\r\n"
                                    "COPYFILE=RATING.LST\r\n"
                                    "FILENAME=reeldex\r\n"
                                    "FILEDESC=REELDEX\r\n";

// Records the owner of each box by name (owners close soon after) and grabs the window that
// owns the completion message as it is shown.
class GrabbingMessages : public ScriptedMessageService {
public:
    // Records first and answers last: until the scripted answer is returned the caller is still
    // waiting and the owner window still exists, so its name, title and picture can be taken. A
    // box without an owner adds an empty name, which keeps one entry per call.
    MsgAnswer Show(const MessageRequest& request) override {
        ownerNames << (request.owner != nullptr ? request.owner->objectName() : QString());
        // Matches the start only, since the rest of the text tells whether a menu entry could be
        // made.
        if (request.text.startsWith("Installation Complete.") && request.owner != nullptr) {
            completionOwner = request.owner->objectName();
            completionTitle = request.owner->windowTitle();
            SaveScreenshot(request.owner, "SetupDoInstall");
        }
        return ScriptedMessageService::Show(request);
    }

    // Names rather than pointers, because the tests read them after the windows have closed.
    QStringList ownerNames;
    QString completionOwner;
    QString completionTitle;
};

// One refused start: the texts put into the two boxes, the warning expected, and the object name
// of the box that must then have the focus.
struct CheckCase {
    const char* source;
    const char* destination;
    const char* text;
    const char* box;
};

} // namespace

// Qt Test runs every slot on one object of this class, with init() before and cleanup() after
// each, so the members are made and dropped there and not by a constructor. A test normally opens
// the main window with Open(), works on its controls, then looks at the files in Dest() and at
// what messages_ recorded.
class SetupWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ShowsTheProductAndTheDefaults();
    void WithoutBrandingAndWithoutCommandFile();
    void StartChecksInTheirOrder();
    void ExitAndItsKeys();
    void AnInstallationThroughBothWindows();
    void TheDestinationMayNotBeTheSource();
    void BoxesHoldLongPaths();
    void ACloseRequestIsRefusedWhileCopying();
    void ACopyErrorEndsSetup();
    void StatusLinesScrollPastThirtyTwo();

private:
    fs::path Medium() const { return dir_->Path() / "medium"; }
    fs::path Dest() const { return dir_->Path() / "dest"; }
    // Returns null when SETUP refuses the command file; the reason is then the last box in
    // messages_.
    QWidget* Open(const std::string& commandFile = CommandFile);
    QLineEdit* Box(const char* name) const { return FindControl<QLineEdit>(window_, name); }
    QPushButton* Button(const char* name) const { return FindControl<QPushButton>(window_, name); }

    // Held by pointers so that each test gets new ones and cleanup() can choose the order in which
    // they go.
    std::unique_ptr<ScratchDir> dir_;
    std::unique_ptr<GrabbingMessages> messages_;
    std::unique_ptr<ScopedEnv> runtime_, cache_;
    fs::path previous_;
    // Becomes null by itself when the window is deleted. After a close the tests therefore ask
    // isNull() first and isVisible() second.
    QPointer<QWidget> window_;
};

void SetupWindowsTest::init() {
    dir_ = std::make_unique<ScratchDir>();
    messages_ = std::make_unique<GrabbingMessages>();
    // No program-group service here, nor one beside the medium's setup to start.
    fs::create_directory(dir_->Path() / "run");
    runtime_ = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", (dir_->Path() / "run").string());
    cache_ = std::make_unique<ScopedEnv>("XDG_CACHE_HOME", (dir_->Path() / "cache").string());
    fs::create_directory(Medium());
    WriteWholeFile(Medium() / "Reel2.SC", "schema");
    WriteWholeFile(Medium() / "RATING.LST", "G\r\nPG\r\n");
    // Has to be read before the change of directory, or cleanup() would return into the scratch
    // directory instead of leaving it.
    previous_ = fs::current_path();
    // SETUP.INF is looked for in the current directory: BoxesHoldLongPaths hands the window a
    // medium that does not exist, and the command file written here is still found.
    fs::current_path(Medium());
}

// Also runs after a failed check, which leaves its test at once with windows still open; they are
// closed here so that FindWindow in the next test does not meet them.
void SetupWindowsTest::cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->setEnabled(true);
        w->close();
    }
    // Delivers what is still posted, deferred deletions included, while messages_ and the scratch
    // files are still there for the windows to use.
    QTest::qWait(0);
    // Comes before dir_ is dropped, so that the process does not stand in a directory that is
    // going away.
    fs::current_path(previous_);
    cache_.reset();
    runtime_.reset();
    messages_.reset();
    dir_.reset();
}

// Writes SETUP.INF anew on each call, so a test can open several windows in turn with different
// command files.
QWidget* SetupWindowsTest::Open(const std::string& commandFile) {
    WriteWholeFile(Medium() / "SETUP.INF", commandFile);
    window_ = OpenSetupMainWindow(Medium());
    return window_;
}

void SetupWindowsTest::ShowsTheProductAndTheDefaults() {
    QVERIFY(Open() != nullptr);
    QCOMPARE(window_->objectName(), QString("MainWindow"));
    QCOMPARE(window_->windowTitle(), QString("QVS Install"));
    QVERIFY(window_->windowFlags() & Qt::FramelessWindowHint);
    // The window has no frame, so its frame geometry is the bare window: 310 by 240 at (160, 100).
    QCOMPARE(window_->frameGeometry(), QRect(160, 100, 310, 240));
    // Equal minimum and maximum sizes mean that the user cannot resize it.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    // Without a SOURCE line, the installer's own directory.
    QCOMPARE(Box("MainWindow_Source")->text(), QString::fromStdString(Medium().string()));
    QCOMPARE(Box("MainWindow_Destination")->text(), QString("/home/user/ReelVault"));
    QCOMPARE(Box("MainWindow_Source")->maxLength(), PATH_MAX);
    QCOMPARE(Box("MainWindow_Destination")->maxLength(), PATH_MAX);
    QCOMPARE(Button("MainWindow_Start")->text(), QString("&Start Installation"));
    QCOMPARE(Button("MainWindow_Exit")->geometry(), QRect(164, 197, 122, 28));
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // can be checked only after this wait.
    QVERIFY(WaitUntilActive(window_));
    QCOMPARE(QApplication::focusWidget(), Box("MainWindow_Source"));
    QVERIFY(SaveScreenshot(window_, "SetupMainWindow"));
}

void SetupWindowsTest::WithoutBrandingAndWithoutCommandFile() {
    QVERIFY(Open(std::string(CommandFile) + "NOQVS=\r\n") != nullptr);
    const QImage plain = window_->grab().toImage();
    QVERIFY(SaveScreenshot(plain, "SetupMainWindowNoQvs"));
    // The publisher's frame is white on its top edge with the branding, background without it.
    QCOMPARE(plain.pixelColor(150, 15), QColor(192, 192, 192));
    window_->close();
    QVERIFY(Open() != nullptr);
    QCOMPARE(window_->grab().toImage().pixelColor(150, 15), QColor(255, 255, 255));
    window_->close();

    fs::remove(Medium() / "SETUP.INF");
    // Called directly, since Open() would write the command file again.
    QCOMPARE(OpenSetupMainWindow(Medium()), nullptr);
    // Owned by the main window, which has closed since.
    QCOMPARE(messages_->Boxes().back().text,
             QString("Installation Command File could not be found.\n") +
                 QString::fromStdString(Medium().string()));
    QCOMPARE(messages_->Boxes().back().caption, QString("Error"));
    QCOMPARE(FindWindow("MainWindow"), nullptr);
    // The first line is good and the second lacks its "=": one bad line is enough to refuse the
    // whole file.
    QVERIFY(Open("PROGNAME=X\r\nGROUPNAME Videos\r\n") == nullptr);
    QCOMPARE(messages_->Boxes().back().text,
             QString("Error in Installation Command File: Line missing \"=\"."));
}

void SetupWindowsTest::StartChecksInTheirOrder() {
    const std::string source = Medium().string();
    // Spaces around a path do not count: " /apps" and "/apps " are taken as the same path, and two
    // spaces as no destination. A space inside, as in "/MY APPS", is an error. A path that does
    // not begin with "/", such as "apps", is reported as having no drive.
    const CheckCase cases[] = {
        {"/from", "/MY APPS", "Invalid Destination specified.  Spaces cannot be in path name.",
         "MainWindow_Destination"},
        {" /apps", "/apps ", "Source and Destintaion must be different.", "MainWindow_Destination"},
        {"/from", "  ", "No destination specified.", "MainWindow_Destination"},
        {"/from", "apps", "No Drive specified for destination.", "MainWindow_Destination"},
        {"", "/apps", "No source specified.", "MainWindow_Source"},
        {"media/cdrom", "/apps", "No Drive specified for source.", "MainWindow_Source"},
        // The test file is not at the source.
        {"/", "/apps", "Program files not found at specified source.", "MainWindow_Source"},
    };
    // A new window for each case, so that neither texts nor focus carry over from the one before.
    for (const CheckCase& c : cases) {
        QVERIFY(Open() != nullptr);
        QVERIFY(WaitUntilActive(window_));
        Box("MainWindow_Source")->setText(c.source);
        Box("MainWindow_Destination")->setText(c.destination);
        QTest::mouseClick(Button("MainWindow_Start"), Qt::LeftButton);
        ExpectWarning(*messages_, window_, c.text, "Error");
        QLineEdit* box = Box(c.box);
        QCOMPARE(QApplication::focusWidget(), box);
        // The refused text is selected whole, so typing replaces it. For the empty source both
        // sides are empty and only the focus check tells anything.
        QCOMPARE(box->selectedText(), box->text());
        QCOMPARE(FindWindow("DoInstall"), nullptr);
        window_->close();
    }
}

void SetupWindowsTest::ExitAndItsKeys() {
    QVERIFY(Open() != nullptr);
    QTest::mouseClick(Button("MainWindow_Exit"), Qt::LeftButton);
    QVERIFY(window_.isNull() || !window_->isVisible());

    QVERIFY(Open() != nullptr);
    // The key goes to a text box and not to the button, which shows that Alt+X works wherever the
    // focus is.
    QTest::keyClick(Box("MainWindow_Destination"), Qt::Key_X, Qt::AltModifier);
    QVERIFY(window_.isNull() || !window_->isVisible());

    QVERIFY(Open() != nullptr);
    Button("MainWindow_Exit")->setFocus();
    QTest::keyClick(Button("MainWindow_Exit"), Qt::Key_Return);
    QVERIFY(window_.isNull() || !window_->isVisible());

    // Alt+S starts from any box; here the destination is refused.
    QVERIFY(Open() != nullptr);
    // With the destination empty the start is refused, so the warning proves that Alt+S reached
    // the button and nothing is copied.
    Box("MainWindow_Destination")->clear();
    QTest::keyClick(Box("MainWindow_Source"), Qt::Key_S, Qt::AltModifier);
    ExpectWarning(*messages_, window_, "No destination specified.", "Error");
}

void SetupWindowsTest::AnInstallationThroughBothWindows() {
    QVERIFY(Open() != nullptr);
    // The test file is there; the equality check sees the trailing "/", which is then removed.
    QLineEdit* destination = Box("MainWindow_Destination");
    // Selects the default from DEST so that the typed path replaces it instead of being added to
    // it.
    destination->selectAll();
    QTest::keyClicks(destination, QString::fromStdString(Dest().string() + "/"));
    QTest::keyClick(destination, Qt::Key_S, Qt::AltModifier);
    QPointer<QWidget> progress = FindWindow("DoInstall");
    QVERIFY(progress != nullptr);
    QCOMPARE(progress->windowTitle(), QString("Reelvault Videos Install"));
    QCOMPARE(progress->frameGeometry(), QRect(100, 10, 440, 460));
    QCOMPARE(progress->minimumSize(), progress->maximumSize());
    QVERIFY(!window_->isEnabled());
    // One copy entry per posted event: after the first, the second file is still to come.
    QCoreApplication::sendPostedEvents(progress, QEvent::User);
    // sendPostedEvents leaves an event posted during the call for a later one. One call thus
    // copies Reel2.SC and stops before RATING.LST, a midway state that does not depend on timing.
    QVERIFY(fs::exists(Dest() / "Reel2.SC"));
    QVERIFY(!fs::exists(Dest() / "RATING.LST"));
    QVERIFY(SaveScreenshot(progress, "SetupDoInstallMidway"));
    // Runs the event loop until the condition holds or its time limit passes; the remaining
    // entries are copied in here.
    QTRY_VERIFY(window_.isNull() || !window_->isVisible());
    QVERIFY(progress.isNull() || !progress->isVisible());
    QCOMPARE(FileBytes(Dest() / "Reel2.SC"), std::string("schema"));
    QCOMPARE(FileBytes(Dest() / "RATING.LST"), std::string("G\r\nPG\r\n"));
    // Read from the record made in Show(), as the progress window has closed by now.
    QCOMPARE(messages_->completionOwner, QString("DoInstall"));
    QCOMPARE(messages_->completionTitle, QString("Reelvault Videos Install"));
    // No service answered and none could be started: the group was not made.
    QCOMPARE(messages_->Boxes().back().text,
             QString("Installation Complete.  No menu entry could be made."));
    QCOMPARE(messages_->Boxes().back().caption, QString("OK"));
}

void SetupWindowsTest::TheDestinationMayNotBeTheSource() {
    const std::string medium = Medium().string();
    fs::create_directory_symlink(Medium(), dir_->Path() / "link");
    // The same directory in different spellings. Comparing texts would miss them, and the two
    // through "link" need the symbolic link resolved. "sub" does not exist, yet "/sub/.." must
    // still be seen as the medium.
    for (const std::string& destination :
         {medium + "/", medium + "//", medium + "/.", medium + "/sub/..", medium + "/../medium",
          (dir_->Path() / "link").string(), (dir_->Path() / "link/").string()}) {
        // DELFILE names a file of the medium itself, so an installation wrongly let through could
        // cost the source its Reel2.SC; the last check of this test reads it back.
        QVERIFY(Open(std::string(CommandFile) + "DELFILE=Reel2.SC\r\n") != nullptr);
        QVERIFY(WaitUntilActive(window_));
        Box("MainWindow_Destination")->setText(QString::fromStdString(destination));
        QTest::mouseClick(Button("MainWindow_Start"), Qt::LeftButton);
        ExpectWarning(*messages_, window_,
                      "Invalid Destination specified.  Destination is the source directory.",
                      "Error");
        QLineEdit* box = Box("MainWindow_Destination");
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->selectedText(), box->text());
        QCOMPARE(FindWindow("DoInstall"), nullptr);
        window_->close();
    }
    // Checking the destination must not create any part of it.
    QVERIFY(!fs::exists(Medium() / "sub"));
    QCOMPARE(FileBytes(Medium() / "Reel2.SC"), std::string("schema"));
}

void SetupWindowsTest::BoxesHoldLongPaths() {
    // A DEST of the command file and a medium far longer than 70 characters show whole.
    const std::string longDest = "/" + std::string(240, 'd');
    WriteWholeFile(Medium() / "SETUP.INF", "PROGNAME=P\r\nDEST=" + longDest + "\r\n");
    const fs::path deepMedium = dir_->Path() / std::string(200, 'm');
    window_ = OpenSetupMainWindow(deepMedium);
    QVERIFY(window_ != nullptr);
    QCOMPARE(Box("MainWindow_Destination")->text(), QString::fromStdString(longDest));
    QCOMPARE(Box("MainWindow_Source")->text(), QString::fromStdString(deepMedium.string()));
    // Typed, a path is held up to the system's limit.
    QLineEdit* destination = Box("MainWindow_Destination");
    destination->clear();
    // Ten characters more than the box takes: the first PATH_MAX stay and the last ten are
    // dropped.
    QTest::keyClicks(destination, QString(PATH_MAX + 10, 'x'));
    QCOMPARE(destination->text().size(), PATH_MAX);
}

void SetupWindowsTest::ACloseRequestIsRefusedWhileCopying() {
    QVERIFY(Open() != nullptr);
    Box("MainWindow_Destination")->setText(QString::fromStdString(Dest().string()));
    QTest::mouseClick(Button("MainWindow_Start"), Qt::LeftButton);
    QPointer<QWidget> progress = FindWindow("DoInstall");
    QVERIFY(progress != nullptr);
    QCoreApplication::sendPostedEvents(progress, QEvent::User);
    QVERIFY(fs::exists(Dest() / "Reel2.SC"));
    // The window manager's close request, and close(), between two files.
    QCloseEvent request;
    QCoreApplication::sendEvent(progress, &request);
    // A new event starts out accepted, so a false here means that the window itself refused it.
    QVERIFY(!request.isAccepted());
    QVERIFY(!progress->close());
    QVERIFY(progress->isVisible());
    // The installation goes on to its end, and then both windows close.
    QTRY_VERIFY(window_.isNull() || !window_->isVisible());
    QVERIFY(progress.isNull() || !progress->isVisible());
    QCOMPARE(FileBytes(Dest() / "RATING.LST"), std::string("G\r\nPG\r\n"));
    QVERIFY(messages_->Boxes().back().text.startsWith("Installation Complete."));
}

void SetupWindowsTest::ACopyErrorEndsSetup() {
    QVERIFY(Open() != nullptr);
    // The directory is made beforehand so that the link can wait at the name of the first file to
    // be copied.
    fs::create_directories(Dest());
    // Never written through: a link at a file's name is a copy error.
    fs::create_symlink("/dev/full", Dest() / "Reel2.SC");
    Box("MainWindow_Destination")->setText(QString::fromStdString(Dest().string()));
    QTest::mouseClick(Button("MainWindow_Start"), Qt::LeftButton);
    QTRY_VERIFY(window_.isNull() || !window_->isVisible());
    const MessageRequest box = messages_->Boxes().back();
    // Only the start and the end of the text are compared; what stands between them is left open.
    QVERIFY(box.text.startsWith("Error copying "));
    QVERIFY(box.text.endsWith(QString::fromStdString(".  Could not create " +
                                                     (Dest() / "Reel2.SC").string() +
                                                     ".  Installation will be aborted.")));
    // The link is neither followed nor replaced nor removed.
    QVERIFY(fs::is_symlink(Dest() / "Reel2.SC"));
    // The error box belongs to the main window, unlike the completion message, which belongs to
    // DoInstall.
    QCOMPARE(messages_->ownerNames.back(), QString("MainWindow"));
    // RATING.LST comes after the failed entry, so its absence shows that the first error ends the
    // copying.
    QVERIFY(!fs::exists(Dest() / "RATING.LST"));
}

void SetupWindowsTest::StatusLinesScrollPastThirtyTwo() {
    // Arguments are the line's index and the number of lines so far. There are 32 places in two
    // columns of 16, with rows 20 apart: index 15 is in row 15, at 105 + 15 * 20 = 405, and index
    // 16 begins the second column at x 221.
    QCOMPARE(StatusLinePlace(0, 1), QRect(15, 105, 210, 20));
    QCOMPARE(StatusLinePlace(15, 16), QRect(15, 405, 210, 20));
    QCOMPARE(StatusLinePlace(16, 17), QRect(221, 105, 210, 20));
    QCOMPARE(StatusLinePlace(31, 32), QRect(221, 405, 210, 20));
    // Forty lines: the first eight have scrolled away, the last is at the 32nd place.
    QVERIFY(StatusLinePlace(7, 40).isEmpty());
    QCOMPARE(StatusLinePlace(8, 40), QRect(15, 105, 210, 20));
    QCOMPARE(StatusLinePlace(39, 40), QRect(221, 405, 210, 20));
    // bottom() is y + height - 1, so the lowest place ends at 405 + 20 - 1 = 424.
    QVERIFY(StatusLinePlace(75, 76).bottom() < 431);
}

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included below it;
// without that the slots could not be found and run.
QTEST_MAIN(SetupWindowsTest)
#include "SetupWindowsTest.moc"
