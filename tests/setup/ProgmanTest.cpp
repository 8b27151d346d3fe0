#include "setup/InstallEngine.h"
#include "setup/progman/ProgmanClient.h"
#include "setup/progman/ProgramMenus.h"
#include "setup/ProgmanProtocol.h"
#include "setup/ProgramGroup.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include <chrono>
#include <optional>

namespace {

namespace fs = std::filesystem;

const fs::path ProgmanPath = PROGMAN_PROGRAM;

// The engine's display, which the group's status lines and units go to.
class QuietDisplay : public InstallDisplay {
public:
    void ShowStatusLine(std::size_t) override {}
    void ShowProgress() override {}
    void ShowWarning(MessageOwner, const std::string&, const std::string&) override {}
};

bool AppearsSoon(const fs::path& file) {
    for (int i = 0; i < 500 && !fs::exists(file); ++i) {
        QThread::msleep(10);
    }
    return fs::exists(file);
}

// Scratch runtime, data and configuration directories for the service and its client.
class ProgmanTest : public ::testing::Test {
protected:
    ProgmanTest()
        : runtime_("XDG_RUNTIME_DIR", (Make("run")).string()),
          data_("XDG_DATA_HOME", Make("data").string()),
          config_("XDG_CONFIG_HOME", Make("config").string()),
          menus_(root_.Path() / "data", root_.Path() / "config") {}

    ~ProgmanTest() override {
        if (service_.state() != QProcess::NotRunning) {
            service_.kill();
            service_.waitForFinished();
        }
    }

    fs::path Make(const char* name) {
        fs::create_directory(root_.Path() / name);
        fs::permissions(root_.Path() / name, fs::perms::owner_all);
        return root_.Path() / name;
    }
    fs::path Socket() const { return root_.Path() / "run" / ProgmanName; }

    // Starts the service as a process of the test's own.
    void StartService() {
        service_.start(QString::fromStdString(ProgmanPath.string()), {});
        ASSERT_TRUE(service_.waitForStarted());
        ASSERT_TRUE(AppearsSoon(Socket()));
    }

    ProgmanClient Client(const fs::path& program = ProgmanPath) {
        return ProgmanClient(Socket(), program);
    }

    ScratchDir root_;
    ScopedEnv runtime_;
    ScopedEnv data_;
    ScopedEnv config_;
    ProgramMenus menus_;
    QProcess service_;
};

TEST_F(ProgmanTest, AGroupAndItsItemBecomeMenuFiles) {
    StartService();
    ProgmanClient client = Client();
    ASSERT_TRUE(client.Initiate());
    EXPECT_TRUE(client.Execute("[CreateGroup(Reelvault Videos)]"));
    EXPECT_TRUE(client.Execute("[AddItem(/home/u/Reel Vault/reeldex,REELDEX 2.0)]"));
    client.Terminate();

    const std::string group = "Reelvault Videos";
    EXPECT_EQ(FileBytes(menus_.DirectoryFile(group)),
              "[Desktop Entry]\nType=Directory\nName=Reelvault Videos\n");
    EXPECT_EQ(menus_.ItemFile(group, "/x/reeldex"),
              root_.Path() / "data/applications/progman-reelvault-videos/reeldex.desktop");
    EXPECT_EQ(FileBytes(menus_.ItemFile(group, "/x/reeldex")),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=REELDEX 2.0\n"
              "Exec=\"/home/u/Reel Vault/reeldex\"\nPath=/home/u/Reel Vault\nTerminal=false\n");
    EXPECT_EQ(menus_.MenuFile(group),
              root_.Path() / "config/menus/applications-merged/progman-reelvault-videos.menu");
    const std::string menu = FileBytes(menus_.MenuFile(group));
    EXPECT_NE(menu.find("<Name>Applications</Name>"), std::string::npos);
    EXPECT_NE(menu.find("<Directory>progman-reelvault-videos.directory</Directory>"),
              std::string::npos);
    EXPECT_NE(menu.find("<Filename>progman-reelvault-videos-reeldex.desktop</Filename>"),
              std::string::npos);
}

TEST_F(ProgmanTest, MalformedCommandsGetTheNegativeAnswer) {
    StartService();
    ProgmanClient client = Client();
    ASSERT_TRUE(client.Initiate());
    // Before any group: there is nothing to add to.
    EXPECT_FALSE(client.Execute("[AddItem(/apps/reeldex,REELDEX)]"));
    for (const char* command :
         {"CreateGroup(Videos)", "[CreateGroup(Videos)", "[CreateGroup()]", "[CreateGroup(  )]",
          "[CreateGroup(../..)]", "[CreateGroup(A)][CreateGroup(B)]", "[DeleteGroup(Videos)]",
          "[CreateGroup(Tab\there)]", "[creategroup(Videos)]"}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(client.Execute(command));
    }
    EXPECT_TRUE(client.Execute("[CreateGroup(../../Videos)]"));
    for (const char* command : {"[AddItem(reeldex,REELDEX)]", "[AddItem(/apps/reeldex)]",
                                "[AddItem(/apps/..,REELDEX)]", "[AddItem(/,REELDEX)]"}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(client.Execute(command));
    }
    // The conversation goes on after a refusal.
    EXPECT_TRUE(client.Execute("[AddItem(/apps/$HOME/reeldex%u,)]"));
    client.Terminate();

    // Names cannot leave the menu directories.
    EXPECT_TRUE(fs::exists(root_.Path() / "config/menus/applications-merged/progman-videos.menu"));
    EXPECT_EQ(FileBytes(root_.Path() / "data/applications/progman-videos/reeldex-u.desktop"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=reeldex%u\n"
              "Exec=\"/apps/\\\\$HOME/reeldex%%u\"\nPath=/apps/$HOME\nTerminal=false\n");
    for (const auto& entry : fs::recursive_directory_iterator(root_.Path())) {
        const std::string path = entry.path().string();
        EXPECT_TRUE(path.starts_with((root_.Path() / "data").string()) ||
                    path.starts_with((root_.Path() / "config").string()) ||
                    path.starts_with((root_.Path() / "run").string()))
            << path;
    }
}

TEST_F(ProgmanTest, ASecondServiceEndsAtOnce) {
    StartService();
    QProcess second;
    second.start(QString::fromStdString(ProgmanPath.string()), {});
    ASSERT_TRUE(second.waitForFinished());
    EXPECT_EQ(second.exitCode(), 1);
    ProgmanClient client = Client();
    EXPECT_TRUE(client.Initiate());
    client.Terminate();
}

TEST_F(ProgmanTest, TheGroupOfAnInstallation) {
    StartService();
    InstallSettings settings;
    QuietDisplay display;
    InstallEngine engine(settings, display);
    ProgmanClient client = Client();
    EXPECT_EQ(CreateProgramGroup("Reelvault Videos",
                                 {{"/apps/reeldex", "REELDEX"}, {"/apps/rbshell", "Shell"}},
                                 &client, engine),
              GroupMade);
    EXPECT_EQ(engine.StatusLines(),
              (std::vector<std::string>{"Creating Program Group", "Adding Program To Group",
                                        "Adding Program To Group"}));
    EXPECT_EQ(engine.DoneUnits(), 3);
    EXPECT_TRUE(fs::exists(menus_.ItemFile("Reelvault Videos", "/apps/rbshell")));
}

struct OutcomeCase {
    const char* group;
    std::vector<ProgramItem> items;
    GroupOutcome outcome;
    std::vector<std::string> lines;
    int units;
};

TEST_F(ProgmanTest, EveryOutcomeOfTheGroup) {
    StartService();
    const OutcomeCase cases[] = {
        {"***", {{"/apps/reeldex", "REELDEX"}}, GroupRefused, {"Creating Program Group"}, 1},
        {"Videos",
         {{"/", "Nothing"}, {"/apps/reeldex", "REELDEX"}},
         GroupItemRefused,
         {"Creating Program Group", "Adding Program To Group"},
         2},
        {"Videos",
         {{"/apps/reeldex", std::string(MaxMessageBytes, 'd')}},
         GroupCommandUnsendable,
         {"Creating Program Group", "Adding Program To Group"},
         1},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.group);
        InstallSettings settings;
        QuietDisplay display;
        InstallEngine engine(settings, display);
        ProgmanClient client = Client();
        EXPECT_EQ(CreateProgramGroup(c.group, c.items, &client, engine), c.outcome);
        EXPECT_EQ(engine.StatusLines(), c.lines);
        EXPECT_EQ(engine.DoneUnits(), c.units);
    }
}

TEST_F(ProgmanTest, NoServiceAndNoneToStartIsNoConversation) {
    InstallSettings settings;
    QuietDisplay display;
    InstallEngine engine(settings, display);
    ProgmanClient client = Client(root_.Path() / "no-such-progman");
    EXPECT_EQ(CreateProgramGroup("Videos", {}, &client, engine), GroupNoConversation);
    EXPECT_TRUE(engine.StatusLines().empty());
}

TEST_F(ProgmanTest, TheServiceIsStartedWhenNobodyAnswers) {
    ASSERT_FALSE(fs::exists(Socket()));
    InstallSettings settings;
    QuietDisplay display;
    InstallEngine engine(settings, display);
    // Beside the installer, as on the medium.
    const std::unique_ptr<GroupConversation> client = MakeProgmanClient(ProgmanPath.parent_path());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(CreateProgramGroup("Videos", {{"/apps/reeldex", "REELDEX"}}, client.get(), engine),
              GroupMade);
    EXPECT_TRUE(fs::exists(menus_.ItemFile("Videos", "/apps/reeldex")));
}

TEST(ProgmanClientTest, NoRuntimeDirectoryNoClient) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(MakeProgmanClient("/usr/bin"), nullptr);
    ScopedEnv missing("XDG_RUNTIME_DIR", "/no/such/run");
    EXPECT_EQ(MakeProgmanClient("/usr/bin"), nullptr);
}

} // namespace
