// The distribution medium end to end: a copy of build/medium, its setup's window driven by keys
// into a scratch destination, its progman started by setup for the program group.

#include "setup/ui/MainWindow.h"
#include "tests/support/Controls.h"
#include "tests/support/DesktopEntry.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"
#include "tests/support/ScriptedMessageService.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

// Grabs the window of the completion message as it is shown.
class CompletionGrab : public ScriptedMessageService {
public:
    MsgAnswer Show(const MessageRequest& request) override {
        if (request.text == "Installation Complete." && request.owner != nullptr) {
            window = request.owner->grab().toImage();
        }
        return ScriptedMessageService::Show(request);
    }
    QImage window;
};

bool Writable(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
    }
    return fd >= 0;
}

class MediumTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void SetupInstallsTheMediumWithItsProgramGroup();
    void LongPathsInstall();

private:
    fs::path Root() const { return dir_->Path(); }
    fs::path Medium() const { return Root() / "medium"; }
    fs::path Dest() const { return Root() / "home" / "ReelVault"; }
    fs::path Make(const char* name) const;
    // Runs setup's window from medium (its working directory) into dest; true when it ended by
    // itself.
    bool Install(const fs::path& medium, const fs::path& dest);
    bool Install() { return Install(Medium(), Dest()); }

    std::unique_ptr<ScratchDir> dir_;
    std::unique_ptr<CompletionGrab> messages_;
    std::unique_ptr<ScopedEnv> runtime_, data_, config_;
    fs::path previous_;
};

fs::path MediumTest::Make(const char* name) const {
    fs::create_directories(Root() / name);
    fs::permissions(Root() / name, fs::perms::owner_all);
    return Root() / name;
}

void MediumTest::init() {
    dir_ = std::make_unique<ScratchDir>();
    messages_ = std::make_unique<CompletionGrab>();
    fs::copy(MEDIUM_DIR, Medium(), fs::copy_options::recursive);
    runtime_ = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", Make("run").string());
    data_ = std::make_unique<ScopedEnv>("XDG_DATA_HOME", Make("data").string());
    config_ = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", Make("config").string());
    previous_ = fs::current_path();
}

void MediumTest::cleanup() {
    fs::current_path(previous_);
    config_.reset();
    data_.reset();
    runtime_.reset();
    messages_.reset();
    dir_.reset();
}

bool MediumTest::Install(const fs::path& medium, const fs::path& dest) {
    fs::current_path(medium);
    QPointer<QWidget> window = OpenSetupMainWindow(medium);
    if (window == nullptr) {
        return false;
    }
    auto* destination = FindControl<QLineEdit>(window, "MainWindow_Destination");
    // The medium names the user's ~/ReelVault, written out.
    const char* home = std::getenv("HOME");
    if (destination->text() != QString::fromStdString(fs::path(home ? home : "") / "ReelVault")) {
        return false;
    }
    destination->selectAll();
    QTest::keyClicks(destination, QString::fromStdString(dest.string()));
    QTest::keyClick(destination, Qt::Key_S, Qt::AltModifier);
    return QTest::qWaitFor([&] { return window.isNull() || !window->isVisible(); }, 60000);
}

void MediumTest::SetupInstallsTheMediumWithItsProgramGroup() {
    // REELDEX offers the setup of its own directory on a read-only medium.
    QVERIFY(fs::exists(Medium() / "setup") && fs::exists(Medium() / "reeldex"));
    // The medium names the home of whoever installs from it.
    QVERIFY(FileBytes(Medium() / "SETUP.INF").find("\r\nDEST=~/ReelVault\r\n") !=
            std::string::npos);
    QVERIFY(Install());
    const auto boxes = messages_->Boxes();
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes.back().text, QString("Installation Complete."));
    // Every unit done, the group's too: the bar is red to its right end.
    QCOMPARE(messages_->window.pixelColor(12, 47), QColor(Qt::red));
    QCOMPARE(messages_->window.pixelColor(372, 47), QColor(Qt::red));

    QCOMPARE(fs::file_size(Dest() / "reeldex"), fs::file_size(Medium() / "reeldex"));
    QVERIFY(FileBytes(Dest() / "reeldex") == FileBytes(Medium() / "reeldex"));
    QVERIFY((fs::status(Dest() / "reeldex").permissions() & fs::perms::owner_exec) !=
            fs::perms::none);
    QCOMPARE(fs::last_write_time(Dest() / "reeldex"), fs::last_write_time(Medium() / "reeldex"));
    for (const char* name :
         {"Reel2.SC", "CATEGORY.LST", "OSCAR.LST", "PERSRATE.LST", "RATING.LST"}) {
        QVERIFY2(FileBytes(Dest() / name) == FileBytes(Medium() / name), name);
    }
    // The archive unpacks the help file on its own time; it was deleted once started.
    QTRY_VERIFY_WITH_TIMEOUT(FileBytes(Dest() / "Reel2.Hlp") == FileBytes(Medium() / "Reel2.Hlp"),
                             30000);
    QVERIFY(!fs::exists(Dest() / "Reel2Hlp.sfx"));

    // The menu entry starts the installed reeldex in its own directory.
    const std::string entry =
        FileBytes(Root() / "data/applications/progman-reelvault-videos/reeldex.desktop");
    QVERIFY2(entry.find("Exec=\"" + (Dest() / "reeldex").string() + "\"\n") != std::string::npos,
             entry.c_str());
    QVERIFY(entry.find("Path=" + Dest().string() + "\n") != std::string::npos);
    QVERIFY(entry.find("Name=Reelvault Videos\n") != std::string::npos);
    // With the icon SETUP installed beside the program, and the menu's categories.
    QVERIFY(FileBytes(Dest() / "reelvault.svg") == FileBytes(Medium() / "reelvault.svg"));
    QVERIFY(entry.find("Icon=" + (Dest() / "reelvault.svg").string() + "\n") != std::string::npos);
    QVERIFY(entry.find("Categories=AudioVideo;Video;Database;\n") != std::string::npos);
    const std::string menu =
        FileBytes(Root() / "config/menus/applications-merged/progman-reelvault-videos.menu");
    QVERIFY(menu.find("<Filename>progman-reelvault-videos-reeldex.desktop</Filename>") !=
            std::string::npos);
    // The desktop's own checker takes the entry and the group's heading.
    for (const fs::path& file :
         {Root() / "data/applications/progman-reelvault-videos/reeldex.desktop",
          Root() / "data/desktop-directories/progman-reelvault-videos.directory"}) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start("desktop-file-validate", {QString::fromStdString(file.string())});
        QVERIFY2(validate.waitForFinished(30000), "desktop-file-validate did not end");
        QVERIFY2(validate.exitCode() == 0 && validate.readAll().trimmed().isEmpty(), file.c_str());
    }

    // The installed program starts in its directory and makes its settings there.
    QProcess reeldex;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    reeldex.setProcessEnvironment(environment);
    reeldex.setWorkingDirectory(QString::fromStdString(Dest().string()));
    reeldex.start(QString::fromStdString((Dest() / "reeldex").string()), {});
    QVERIFY(reeldex.waitForStarted(30000));
    // Started once it catches SIGTERM, which it then takes as Exit.
    QTRY_VERIFY_WITH_TIMEOUT(CatchesSignal(reeldex.processId(), SIGTERM), 30000);
    reeldex.terminate();
    QVERIFY(reeldex.waitForFinished(30000));
    QCOMPARE(reeldex.exitStatus(), QProcess::NormalExit);
    QCOMPARE(reeldex.exitCode(), 0);
    QCOMPARE(fs::file_size(Dest() / "Reel2.CFG"), std::uintmax_t(550));
    QVERIFY(fs::exists(Dest() / "Reel2.CFR"));
    QVERIFY(fs::exists(Dest() / "RDEX2.DBF"));
    // The system lets the program file be written again a moment after the program ended.
    QTRY_VERIFY_WITH_TIMEOUT(Writable(Dest() / "reeldex"), 10000);

    // A reinstall keeps the user's edited pick lists.
    WriteWholeFile(Dest() / "RATING.LST", "Mine\r\n");
    messages_->Clear();
    QVERIFY(Install());
    QCOMPARE(messages_->Boxes().back().text, QString("Installation Complete."));
    QCOMPARE(FileBytes(Dest() / "RATING.LST"), std::string("Mine\r\n"));
}

// A path of exactly length characters: under, then a directory named to fill it up.
fs::path PathOfLength(const fs::path& under, std::size_t length) {
    return under / std::string(length - under.string().size() - 1, 'p');
}

void MediumTest::LongPathsInstall() {
    const fs::path medium = PathOfLength(Root() / "cdrom", 150);
    const fs::path dest = PathOfLength(Root() / "home", 200);
    QCOMPARE(medium.string().size(), std::size_t(150));
    QCOMPARE(dest.string().size(), std::size_t(200));
    fs::create_directories(medium.parent_path());
    fs::rename(Medium(), medium);
    QVERIFY(Install(medium, dest));
    QCOMPARE(messages_->Boxes().back().text, QString("Installation Complete."));
    QVERIFY(FileBytes(dest / "reeldex") == FileBytes(medium / "reeldex"));
    QVERIFY(FileBytes(dest / "Reel2.SC") == FileBytes(medium / "Reel2.SC"));
    QTRY_VERIFY_WITH_TIMEOUT(FileBytes(dest / "Reel2.Hlp") == FileBytes(medium / "Reel2.Hlp"),
                             30000);
    // The menu entry names the whole path of the program.
    const auto entry =
        ReadDesktopEntry(Root() / "data/applications/progman-reelvault-videos/reeldex.desktop");
    QVERIFY(entry.has_value());
    const auto exec = ExecArguments(entry->at("Exec"));
    QVERIFY(exec.has_value());
    QCOMPARE(*exec, std::vector<std::string>{(dest / "reeldex").string()});
    QCOMPARE(entry->at("Path"), dest.string());
}

QTEST_MAIN(MediumTest)
#include "MediumTest.moc"
