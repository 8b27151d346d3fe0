/*
 * Exercises the program-group service as a real process: it is started from the built program,
 * spoken to over a socket in a scratch runtime directory, and judged by the menu files it leaves.
 * The fixture sets the XDG variables before a service starts, because the process inherits them,
 * and computes the expected paths from the same directories. A conversation runs Initiate, then
 * Execute for each command, then Terminate; the higher-level tests hand the client to
 * CreateProgramGroup or FinishInstallation instead. Other tests check the command text and the
 * choice of the service's program without running a service.
 */
#include "setup/InstallEngine.h"
#include "setup/progman/ProgmanClient.h"
#include "setup/progman/ProgramMenus.h"
#include "setup/ProgmanProtocol.h"
#include "setup/ProgramGroup.h"
#include "tests/support/DesktopEntry.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include <chrono>
#include <optional>

namespace {

namespace fs = std::filesystem;

const fs::path ProgmanPath = PROGMAN_PROGRAM;

// The engine's display, which the group's status lines and units go to; it keeps the texts of
// the messages.
class QuietDisplay : public InstallDisplay {
public:
    // Nothing is drawn here: the tests read the status lines and units back from the engine,
    // through StatusLines and DoneUnits.
    void ShowStatusLine(std::size_t) override {}
    void ShowProgress() override {}
    // Returns at once, so an installation in a test never waits for an answer. The texts stay in
    // order, so a test can demand the exact list.
    void ShowWarning(MessageOwner, const std::string& text, const std::string&) override {
        messages.push_back(text);
    }
    std::vector<std::string> messages;
};

// Polls at most 500 times with 10 ms between, about 5 seconds. The check after the loop decides
// the answer, so a file that appears during the last sleep still counts.
bool AppearsSoon(const fs::path& file) {
    for (int i = 0; i < 500 && !fs::exists(file); ++i) {
        QThread::msleep(10);
    }
    return fs::exists(file);
}

// Scratch runtime, data and configuration directories for the service and its client.
class ProgmanTest : public ::testing::Test {
protected:
    // The members are initialised in the order of their declaration, so root_ exists before Make
    // uses it. menus_ gets the same data and config directories as the environment, which makes
    // its paths comparable with what the service writes.
    ProgmanTest()
        : runtime_("XDG_RUNTIME_DIR", (Make("run")).string()),
          data_("XDG_DATA_HOME", Make("data").string()),
          config_("XDG_CONFIG_HOME", Make("config").string()),
          menus_(root_.Path() / "data", root_.Path() / "config") {}

    // This body runs before any member is destroyed, so the service has ended before its
    // environment and scratch directory go. A test that never started it, or stopped it itself,
    // passes straight through.
    ~ProgmanTest() override {
        if (service_.state() != QProcess::NotRunning) {
            service_.kill();
            service_.waitForFinished();
        }
    }

    // Replaces the permissions with 0700 whatever the umask, as a runtime directory has to belong
    // to its user alone. Making the same name twice is harmless.
    fs::path Make(const char* name) {
        fs::create_directory(root_.Path() / name);
        fs::permissions(root_.Path() / name, fs::perms::owner_all);
        return root_.Path() / name;
    }
    fs::path Socket() const { return root_.Path() / "run" / ProgmanName; }

    // Starts the service as a process of the test's own, which listens on socket.
    void StartService(const fs::path& socket) {
        // The service starts in the scratch directory, so a file it wrote by a relative path would
        // show up there. It takes the environment as it is now; a test that changes a variable
        // must do so before this call.
        service_.setWorkingDirectory(QString::fromStdString(root_.Path().string()));
        service_.start(QString::fromStdString(ProgmanPath.string()), {});
        ASSERT_TRUE(service_.waitForStarted());
        // A started process is not yet a listening one. The socket's file is the sign that clients
        // can reach it.
        ASSERT_TRUE(AppearsSoon(socket));
    }
    void StartService() { StartService(Socket()); }

    // Makes a group of one item as SETUP does, through the client to the service beside the
    // installer (as on the medium), and checks that its menu entry is there.
    void MakeAGroupAsSetupDoes() {
        InstallSettings settings;
        QuietDisplay display;
        InstallEngine engine(settings, display);
        // Unlike Client(), this finds the socket through the environment and the program through
        // the directory given, so it also covers those two lookups. It gives null when no runtime
        // directory can be had.
        const std::unique_ptr<GroupConversation> client =
            MakeProgmanClient(ProgmanPath.parent_path());
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(CreateProgramGroup("Videos", {{"/apps/reeldex", "REELDEX"}}, client.get(), engine)
                      .outcome,
                  GroupMade);
        EXPECT_TRUE(fs::exists(menus_.ItemFile("Videos", "/apps/reeldex")));
    }

    // The program is what the client starts when nobody answers on the socket. A path that does
    // not exist therefore leaves it no way to a conversation.
    ProgmanClient Client(const fs::path& program = ProgmanPath) {
        return ProgmanClient(Socket(), program);
    }

    // Declared first and so destroyed last: everything below lies in this directory or points into
    // it.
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
    // The item's file is named after the last component of the command line alone, so /x/reeldex
    // finds the entry made for /home/u/Reel Vault/reeldex.
    EXPECT_EQ(menus_.ItemFile(group, "/x/reeldex"),
              root_.Path() / "data/applications/progman-reelvault-videos/reeldex.desktop");
    // Exec is quoted because of the blank in the path, while Path takes the program's directory as
    // it stands. No icon file lies beside this program, so Icon falls back to a plain icon name.
    EXPECT_EQ(FileBytes(menus_.ItemFile(group, "/x/reeldex")),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=REELDEX 2.0\n"
              "Exec=\"/home/u/Reel Vault/reeldex\"\nPath=/home/u/Reel Vault\nTerminal=false\n"
              "Icon=reelvault\nCategories=AudioVideo;Video;Database;\n");
    EXPECT_EQ(menus_.MenuFile(group),
              root_.Path() / "config/menus/applications-merged/progman-reelvault-videos.menu");
    const std::string menu = FileBytes(menus_.MenuFile(group));
    EXPECT_NE(menu.find("<Name>Applications</Name>"), std::string::npos);
    EXPECT_NE(menu.find("<Directory>progman-reelvault-videos.directory</Directory>"),
              std::string::npos);
    // The menu names an entry by its desktop file ID, in which the subdirectory's slash becomes a
    // hyphen: progman-reelvault-videos/reeldex.desktop gives
    // progman-reelvault-videos-reeldex.desktop.
    EXPECT_NE(menu.find("<Filename>progman-reelvault-videos-reeldex.desktop</Filename>"),
              std::string::npos);
}

TEST_F(ProgmanTest, AnItemShowsTheIconInstalledBesideItsProgram) {
    const fs::path apps = root_.Path() / "apps";
    fs::create_directory(apps);
    WriteWholeFile(apps / "reelvault.svg", "<svg/>");
    fs::create_directory(apps / "rbshell");
    fs::create_directory(apps / "rbshell" / "reelvault.svg"); // a directory is no icon
    // Called directly in the test's process; no service is needed to see which icon is chosen.
    ASSERT_TRUE(menus_.CreateGroup("Videos"));
    ASSERT_TRUE(menus_.AddItem("Videos", (apps / "reeldex").string(), "REELDEX"));
    ASSERT_TRUE(menus_.AddItem("Videos", (apps / "rbshell" / "rbshell").string(), "Shell"));
    EXPECT_NE(FileBytes(menus_.ItemFile("Videos", "/x/reeldex"))
                  .find("\nIcon=" + (apps / "reelvault.svg").string() + "\n"),
              std::string::npos);
    EXPECT_NE(FileBytes(menus_.ItemFile("Videos", "/x/rbshell")).find("\nIcon=reelvault\n"),
              std::string::npos);
}

TEST_F(ProgmanTest, MalformedCommandsGetTheNegativeAnswer) {
    StartService();
    ProgmanClient client = Client();
    ASSERT_TRUE(client.Initiate());
    // Before any group: there is nothing to add to.
    EXPECT_FALSE(client.Execute("[AddItem(/apps/reeldex,REELDEX)]"));
    // In order: no brackets, no closing bracket, an empty name, a blank one, one that leaves
    // nothing for a file name, two commands in one message, an unknown command, a raw tab, and the
    // wrong case.
    for (const char* command :
         {"CreateGroup(Videos)", "[CreateGroup(Videos)", "[CreateGroup()]", "[CreateGroup(  )]",
          "[CreateGroup(../..)]", "[CreateGroup(A)][CreateGroup(B)]", "[DeleteGroup(Videos)]",
          "[CreateGroup(Tab\there)]", "[creategroup(Videos)]"}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(client.Execute(command));
    }
    // The dots and slashes drop out of the file name, so this group's files are called
    // progman-videos.
    EXPECT_TRUE(client.Execute("[CreateGroup(../../Videos)]"));
    // In order: a relative program, no comma before a description, and two paths whose last
    // component names no file.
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
    // The empty description gives way to the program's file name, reeldex%u, which becomes
    // reeldex-u as a file name. In Exec the percent sign is doubled so that it is no field code,
    // and the dollar sign gets a backslash for the quoted argument, doubled again by the escaping
    // of string values. Path needs neither.
    EXPECT_EQ(FileBytes(root_.Path() / "data/applications/progman-videos/reeldex-u.desktop"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=reeldex%u\n"
              "Exec=\"/apps/\\\\$HOME/reeldex%%u\"\nPath=/apps/$HOME\nTerminal=false\n"
              "Icon=reelvault\nCategories=AudioVideo;Video;Database;\n");
    // Walks the whole scratch directory, so a file that a name had carried outside the three
    // expected directories but still under the root would be found.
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
    // It inherits the same environment and so aims at the socket the first service already holds.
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
    const GroupResult result = CreateProgramGroup(
        "Reelvault Videos", {{"/apps/reeldex", "REELDEX"}, {"/apps/rbshell", "Shell"}}, &client,
        engine);
    EXPECT_EQ(result.outcome, GroupMade);
    EXPECT_TRUE(result.groupMade);
    EXPECT_EQ(result.itemsAdded, 2u);
    EXPECT_EQ(engine.StatusLines(),
              (std::vector<std::string>{"Creating Program Group", "Adding Program To Group",
                                        "Adding Program To Group"}));
    // One unit for the group and one for each of the two items.
    EXPECT_EQ(engine.DoneUnits(), 3);
    EXPECT_TRUE(fs::exists(menus_.ItemFile("Reelvault Videos", "/apps/rbshell")));
}

// One way a group can end, with the status lines and done units the engine must hold by then.
struct OutcomeCase {
    const char* group;
    std::vector<ProgramItem> items;
    GroupOutcome outcome;
    std::vector<std::string> lines;
    int units;
};

TEST_F(ProgmanTest, EveryOutcomeOfTheGroup) {
    StartService();
    // A refused command still counts its unit, while one that cannot be sent does not. The refused
    // group ends with 1 line and 1 unit; the refused item "/" with 2 and 2, and REELDEX after it
    // is not tried, or a third line would appear. In the last case the description alone fills a
    // whole message, so only the group's unit is counted.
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
        // Fresh settings, engine and client for each case, so lines and units start from nothing;
        // the service is shared by all cases.
        InstallSettings settings;
        QuietDisplay display;
        InstallEngine engine(settings, display);
        ProgmanClient client = Client();
        EXPECT_EQ(CreateProgramGroup(c.group, c.items, &client, engine).outcome, c.outcome);
        EXPECT_EQ(engine.StatusLines(), c.lines);
        EXPECT_EQ(engine.DoneUnits(), c.units);
    }
}

TEST_F(ProgmanTest, NoServiceAndNoneToStartIsNoConversation) {
    InstallSettings settings;
    QuietDisplay display;
    InstallEngine engine(settings, display);
    ProgmanClient client = Client(root_.Path() / "no-such-progman");
    EXPECT_EQ(CreateProgramGroup("Videos", {}, &client, engine).outcome, GroupNoConversation);
    // No line is shown before the conversation is open.
    EXPECT_TRUE(engine.StatusLines().empty());
}

TEST_F(ProgmanTest, TheServiceIsStartedWhenNobodyAnswers) {
    // Without this, a service already listening could answer and the test would not show that the
    // client starts one.
    ASSERT_FALSE(fs::exists(Socket()));
    // A fatal assertion in the helper returns only from the helper; the macro makes it end this
    // test too.
    ASSERT_NO_FATAL_FAILURE(MakeAGroupAsSetupDoes());
}

TEST(ProgmanClientTest, TheServiceIsBesideSetupOrWhereTheInstallPutsIt) {
    ScratchDir dir;
    fs::create_directories(dir.Path() / "usr/bin");
    fs::create_directories(dir.Path() / "usr/libexec/reelvault");
    WriteWholeFile(dir.Path() / "usr/libexec/reelvault/progman", "");
    // Only the libexec program exists so far. The answer is brought to canonical form first, as it
    // may be spelled by way of the bin directory.
    EXPECT_EQ(fs::weakly_canonical(ProgmanProgramFor(dir.Path() / "usr/bin")),
              dir.Path() / "usr/libexec/reelvault/progman");
    // With both present, the one beside setup wins.
    WriteWholeFile(dir.Path() / "usr/bin/progman", "");
    EXPECT_EQ(ProgmanProgramFor(dir.Path() / "usr/bin"), dir.Path() / "usr/bin/progman");
}

struct FieldCase {
    const char* what;
    std::string text;
};

TEST(ProgmanProtocolTest, EveryNameTravelsWhole) {
    // Plain names keep the commands' own form.
    EXPECT_EQ(CreateGroupCommand("Reelvault Videos"), "[CreateGroup(Reelvault Videos)]");
    EXPECT_EQ(AddItemCommand("/home/u/ReelVault/reeldex", "Reelvault Videos"),
              "[AddItem(/home/u/ReelVault/reeldex,Reelvault Videos)]");
    EXPECT_EQ(AddItemCommand("/apps/reeldex", ""), "[AddItem(/apps/reeldex,)]");
    // Each text holds characters that mean something to the commands or are easily lost on the
    // way. The test asks only that the parser gives back exactly what went in, not how it was
    // written.
    const FieldCase cases[] = {
        {"comma", "/a,b/reel,dex"},
        {"brackets and parentheses", "/[x](y)/Reelvault [HD])]"},
        {"quotes and backslashes", "/q\"u'o\\`$HOME`/\\x41\""},
        {"tab, carriage return, line feed", "/t\tab/c\rr\n\x7f"},
        {"blanks at the ends", "  /lead and trail  "},
        {"non-ASCII letters", "/Vidéothèque/Видео"},
        {"a quote first", "\"/x\""},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string group = CreateGroupCommand(c.text);
        EXPECT_TRUE(FitsInMessage(group));
        const std::optional<ProgmanCommand> parsedGroup = ParseProgmanCommand(group);
        ASSERT_TRUE(parsedGroup.has_value()) << group;
        EXPECT_EQ(parsedGroup->kind, ProgmanCommand::Kind::CreateGroup);
        EXPECT_EQ(parsedGroup->name, c.text);

        // The parser refuses a command line that is not absolute, so texts without a leading slash
        // get one: "/x" in its quotes becomes /p/"/x".
        const std::string commandLine = c.text.starts_with('/') ? c.text : "/p/" + c.text;
        const std::string item = AddItemCommand(commandLine, c.text);
        const std::optional<ProgmanCommand> parsedItem = ParseProgmanCommand(item);
        ASSERT_TRUE(parsedItem.has_value()) << item;
        EXPECT_EQ(parsedItem->kind, ProgmanCommand::Kind::AddItem);
        EXPECT_EQ(parsedItem->commandLine, commandLine);
        EXPECT_EQ(parsedItem->name, c.text);
    }
    // A description after an unquoted command line may hold commas, as it always could.
    EXPECT_EQ(ParseProgmanCommand("[AddItem(/apps/reeldex,Films, Videos)]")->name, "Films, Videos");
    // Quoting must be exact: refused are a quote left open, an unknown escape, an escaped NUL, a
    // hex escape of one digit, text after the closing quote and a quote inside a plain field.
    // Quoting does not lift the other rules either, so a blank name and a relative program still
    // fail.
    for (const char* malformed :
         {"[CreateGroup(\"Videos)]", "[CreateGroup(\"Vid\\eos\")]", "[CreateGroup(\"a\\x00\")]",
          "[CreateGroup(\"a\\x4\")]", "[CreateGroup(\"a\"b)]", "[CreateGroup(a\"b\")]",
          "[CreateGroup(\"   \")]", "[AddItem(\"/x\"y,d)]", "[AddItem(\"/x\",d\"e\")]",
          "[AddItem(\"x\",d)]", "[AddItem(\"/x,d)]"}) {
        SCOPED_TRACE(malformed);
        EXPECT_FALSE(ParseProgmanCommand(malformed).has_value());
    }
}

struct NameCase {
    const char* what;
    std::string destination; // a directory of the scratch directory
    std::string program;     // FILENAME
    std::string description; // FILEDESC
    std::string group;       // GROUPNAME
};

// Installs a program of each troublesome name through the command file, the engine and the real
// service; each menu entry passes the desktop's checker and its Exec line, read as the desktop
// reads it, starts the installed program in its directory.
TEST_F(ProgmanTest, EveryNameGivesAMenuEntryThatStartsTheProgram) {
    StartService();
    const NameCase cases[] = {
        {"commas", "a,b", "reel,dex", "Reel, Vault", "Videos, Films"},
        {"brackets", "[x](y)", "re[e]l(1)", "Reelvault [HD]", "Reelvault [HD]"},
        {"quotes", "q\"u'o`$HOME`", "r\"e'l`$x`", "The \"Vault\"", "\"Quoted\" 'group'"},
        {"tabs", "t\tab", "re\tel", "Reel\tVault", "Tab\tgroup"},
        {"carriage returns", "c\rr", "re\rel", "Reel\rVault", "CR\rgroup"},
        {"non-ASCII letters", "Vidéothèque", "réél", "Vidéos à voir", "Видео"},
        {"backslashes and percent signs", "back\\slash%u", "re%l\\x", "100% \\ Reel",
         "Back\\slash 100%"},
    };
    const fs::path medium = Make("medium");
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path program = medium / c.program;
        // The script writes its own path into the relative file ran, so one file proves both which
        // program was started and in which directory. The %s format keeps backslashes and percent
        // signs in the path as they are.
        WriteWholeFile(program, "#!/bin/sh\nprintf '%s' \"$0\" > ran\n");
        fs::permissions(program, fs::perms::owner_all);
        const fs::path dest = root_.Path() / c.destination;
        // The names go in unquoted. For the first case the file reads GROUPNAME=Videos, Films,
        // then DEST with the path ending in a,b, then COPYFILE=reel,dex and so on. A lone carriage
        // return within a name must not end its line.
        const std::string commands = "GROUPNAME=" + c.group + "\r\nDEST=" + dest.string() +
                                     "\r\nCOPYFILE=" + c.program + "\r\nFILENAME=" + c.program +
                                     "\r\nFILEDESC=" + c.description + "\r\n";
        WriteWholeFile(medium / "SETUP.INF", commands);
        InstallSettings settings;
        // No value means the commands were read without an error. The two checks after it tell a
        // name spoilt in reading from one spoilt later.
        ASSERT_EQ(ReadInstallCommands(medium / "SETUP.INF", medium, settings), std::nullopt);
        ASSERT_EQ(settings.destination, dest.string());
        ASSERT_EQ(settings.groupName, c.group);
        QuietDisplay display;
        InstallEngine engine(settings, display);
        CreateDestinationPath(settings.destination);
        // There is a single COPYFILE, so the first call already reports the end.
        ASSERT_EQ(engine.CopyNextEntry(), AfterEntry::Finish);
        ProgmanClient client = Client();
        engine.FinishInstallation(&client);
        // The exact list matters: a warning about the group would stand here as a further message.
        EXPECT_EQ(display.messages, std::vector<std::string>{"Installation Complete."});

        const fs::path installed = dest / c.program;
        const fs::path entryFile = menus_.ItemFile(c.group, installed.string());
        const fs::path headingFile = menus_.DirectoryFile(c.group);
        // An empty text means the checker had nothing to say.
        EXPECT_EQ(DesktopFileComplaints(entryFile), "");
        EXPECT_EQ(DesktopFileComplaints(headingFile), "");
        const auto heading = ReadDesktopEntry(headingFile);
        ASSERT_TRUE(heading.has_value());
        EXPECT_EQ(heading->at("Name"), c.group);
        const auto entry = ReadDesktopEntry(entryFile);
        ASSERT_TRUE(entry.has_value()) << FileBytes(entryFile);
        EXPECT_EQ(entry->at("Name"), c.description);
        EXPECT_EQ(entry->at("Path"), dest.string());
        // Undoes the escapes and quotes of the Exec line, leaving the program first and its
        // arguments after it.
        const std::optional<std::vector<std::string>> exec = ExecArguments(entry->at("Exec"));
        ASSERT_TRUE(exec.has_value()) << entry->at("Exec");
        EXPECT_EQ(exec->front(), installed.string());
        QProcess started;
        // Uses the entry's own Path, as a desktop would, so ran lands in the destination only if
        // Path is right.
        started.setWorkingDirectory(QString::fromStdString(entry->at("Path")));
        QStringList arguments;
        for (auto argument = exec->begin() + 1; argument != exec->end(); ++argument) {
            arguments << QString::fromStdString(*argument);
        }
        started.start(QString::fromStdString(exec->front()), arguments);
        ASSERT_TRUE(started.waitForFinished(30000));
        EXPECT_EQ(started.exitCode(), 0);
        EXPECT_EQ(FileBytes(dest / "ran"), installed.string());
        // The menu's ID for the entry ends in the entry's file name, so finding that name is
        // enough.
        EXPECT_NE(FileBytes(menus_.MenuFile(c.group)).find(entryFile.filename().string()),
                  std::string::npos);
    }
}

TEST_F(ProgmanTest, WithoutARuntimeDirectoryTheServiceUsesOneOfTheUsersOwn) {
    // No value unsets the variable, hiding the fixture's runtime directory until the test ends.
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv cache("XDG_CACHE_HOME", (root_.Path() / "cache").string());
    const fs::path replacement = root_.Path() / "cache" / "reelvault-runtime";
    EXPECT_EQ(ProgmanSocketPath(), std::optional<fs::path>(replacement / ProgmanName));
    StartService(replacement / ProgmanName);
    // Looks at the path itself rather than through a link, so it is the directory's own mode that
    // must be 0700.
    EXPECT_EQ(fs::symlink_status(replacement).permissions(), fs::perms::owner_all);
    ASSERT_NO_FATAL_FAILURE(MakeAGroupAsSetupDoes());
    // Ended here so that its error output can be read whole and its directory replaced below.
    service_.kill();
    service_.waitForFinished();
    EXPECT_NE(service_.readAllStandardError().indexOf("XDG_RUNTIME_DIR is not set"), -1);

    // No directory of the user's own to be had: no client, and the service does not start.
    fs::remove_all(replacement);
    // The link leads to a directory that is itself the user's own with mode 0700, so the refusals
    // that follow come from the link and not from its target.
    fs::create_directory_symlink(root_.Path() / "run", replacement);
    EXPECT_EQ(MakeProgmanClient(ProgmanPath.parent_path()), nullptr);
    QProcess refused;
    refused.start(QString::fromStdString(ProgmanPath.string()), {});
    ASSERT_TRUE(refused.waitForFinished());
    EXPECT_EQ(refused.exitCode(), 1);
}

TEST_F(ProgmanTest, RelativeXdgDirectoriesAreIgnoredAndTheServiceLeavesItsDirectory) {
    // Relative to the directory the service is started in, here the scratch directory.
    ScopedEnv data("XDG_DATA_HOME", "reldata");
    ScopedEnv config("XDG_CONFIG_HOME", "relconfig");
    // With the relative values ignored, the defaults under HOME apply, so HOME too must lie in the
    // scratch directory.
    ScopedEnv home("HOME", Make("home").string());
    StartService();
    // The link in /proc shows the current directory of the running process. One that stayed where
    // it was started would keep that file system from being unmounted.
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(service_.processId()) + "/cwd"),
              fs::path("/"));
    ProgmanClient client = Client();
    ASSERT_TRUE(client.Initiate());
    EXPECT_TRUE(client.Execute("[CreateGroup(Videos)]"));
    EXPECT_TRUE(client.Execute("[AddItem(/apps/reeldex,REELDEX)]"));
    client.Terminate();
    // The fixture's menus_ points at the data and config directories, which are out of play here.
    const ProgramMenus underHome(root_.Path() / "home/.local/share", root_.Path() / "home/.config");
    EXPECT_TRUE(fs::exists(underHome.ItemFile("Videos", "/apps/reeldex")));
    EXPECT_TRUE(fs::exists(underHome.MenuFile("Videos")));
    // A relative value could have been resolved before or after the service changed directory, so
    // both the scratch directory and the root are searched.
    for (const char* relative : {"reldata", "relconfig"}) {
        EXPECT_FALSE(fs::exists(root_.Path() / relative)) << relative;
        EXPECT_FALSE(fs::exists(fs::path("/") / relative)) << relative;
    }
}

} // namespace
