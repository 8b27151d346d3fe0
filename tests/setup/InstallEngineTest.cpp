/*
 * Drives InstallEngine against real files in a scratch directory: counting the work, copying one
 * entry per call, then the finish with program group, archives and deletions. The fixture's
 * settings_ describe a medium and a destination, and a recording display keeps the messages the
 * engine shows. A typical test fills the settings, creates the destination, plants files there,
 * and only then builds the engine, because counting and copying depend on what already exists. It
 * steps CopyNextEntry until the answer is no longer NextEntry and may call FinishInstallation
 * after that. Some tests call CopyInstallFile, ExtractSfxArchive, CreateProgramGroup or the
 * progress functions directly.
 */
#include "setup/InstallEngine.h"

#include "setup/ProgramGroup.h"
#include "setup/selfext/SfxArchive.h"
#include "tests/support/Files.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

// One ShowWarning call as received. The owner is worth keeping: copy errors are expected under the
// main window, the other messages under the progress window.
struct Warning {
    MessageOwner owner;
    std::string text;
    std::string caption;
};

// Records what the engine shows.
class RecordedDisplay : public InstallDisplay {
public:
    void ShowStatusLine(std::size_t index) override { shownLines.push_back(index); }
    void ShowProgress() override { ++progressShown; }
    void ShowWarning(MessageOwner owner, const std::string& text,
                     const std::string& caption) override {
        warnings.push_back({owner, text, caption});
    }

    std::vector<std::size_t> shownLines;
    int progressShown = 0;
    std::vector<Warning> warnings;
};

// Waits for file to appear, as an archive started without waiting makes it.
bool Appears(const fs::path& file) {
    // Gives up after 500 waits of 10 ms, about five seconds, so an archive that never unpacks
    // fails the test instead of hanging it.
    for (int i = 0; i < 500 && !fs::exists(file); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::exists(file);
}

class InstallEngineTest : public ::testing::Test {
protected:
    // Creates the medium but not the destination, whose parent "apps" is missing too; tests that
    // need it call CreateDestinationPath, which has to make both levels.
    InstallEngineTest() {
        fs::create_directory(Medium());
        settings_.source = Medium().string();
        settings_.destination = (root_.Path() / "apps" / "ReelVault").string();
    }

    fs::path Medium() const { return root_.Path() / "medium"; }
    fs::path WriteSource(const std::string& name, const std::string& bytes) const {
        WriteWholeFile(Medium() / name, bytes);
        return Medium() / name;
    }

    // Reads the setting on each call, so it follows a test that changes the destination.
    fs::path Dest() const { return settings_.destination; }

    // Copies every entry as the progress window does, one step per entry.
    AfterEntry CopyAll(InstallEngine& engine) {
        for (;;) {
            // Both Finish and Abort end the loop; the caller tells them apart by the returned
            // value.
            const AfterEntry after = engine.CopyNextEntry();
            if (after != AfterEntry::NextEntry) {
                return after;
            }
        }
    }

    ScratchDir root_;
    InstallSettings settings_;
    RecordedDisplay display_;
};

// Runs all the steps once, with an entry for each outcome: copied, empty, missing, kept because it
// is already there, and an archive that is copied and then started.
TEST_F(InstallEngineTest, AFullInstallation) {
    // Some 900 days back, so that the comparison of times below can only hold if the copy takes
    // over the source's modification time.
    const auto past = fs::last_write_time(Medium()) - std::chrono::hours(24 * 900);
    fs::last_write_time(WriteSource("exact", std::string(InstallBlockSize, 'e')), past);
    WriteSource("larger", std::string(InstallBlockSize + 1, 'l'));
    WriteSource("empty", "");
    WriteSource("kept.lst", "from the medium");
    WriteSource("new.lst", "new list");
    // The medium's archive, which unpacks the help file into the directory it is started in.
    fs::copy_file(fs::path(MEDIUM_DIR) / "Reel2Hlp.sfx", Medium() / "unpack.sfx");

    // Entries and modes are matched by position: "missing" is required, the two .lst files are
    // copied only if absent, and the first three have no mode.
    settings_.copyEntries = {"exact",    "larger",  "empty",     "missing",
                             "kept.lst", "new.lst", "unpack.sfx"};
    settings_.copyModes = {0, 0, 0, CopyRequired, CopyOnlyIfAbsent, CopyOnlyIfAbsent, CopyRequired};
    // The settings are filled by hand, so the archive is named here and among the copy entries, as
    // a SELFEXT line would have done.
    settings_.archives = {"unpack.sfx"};
    settings_.deleteFiles = {"old.txt", "never-there"};
    settings_.itemFiles = {"reeldex"};
    settings_.itemDescriptions = {"REELDEX"};

    CreateDestinationPath(settings_.destination);
    ASSERT_TRUE(fs::is_directory(Dest()));
    // Has to be in place before the counting, which leaves out a NOTEXIST entry whose file exists.
    WriteWholeFile(Dest() / "kept.lst", "the user's list");
    WriteWholeFile(Dest() / "old.txt", "old");

    InstallEngine engine(settings_, display_);
    engine.CountInstallUnits();
    // exact 1, larger 2, empty 0, new.lst 1, the archive (over 16 KB) its blocks; the group, one
    // item, one archive, old.txt.
    const int archiveUnits = static_cast<int>(
        (fs::file_size(Medium() / "unpack.sfx") + InstallBlockSize - 1) / InstallBlockSize);
    EXPECT_EQ(engine.TotalUnits(), 4 + archiveUnits + 1 + 1 + 1 + 1);

    // A required file that is missing costs a warning, not the installation: the steps go on to
    // Finish.
    EXPECT_EQ(CopyAll(engine), AfterEntry::Finish);
    EXPECT_EQ(FileBytes(Dest() / "exact"), std::string(InstallBlockSize, 'e'));
    EXPECT_EQ(fs::last_write_time(Dest() / "exact"), past);
    EXPECT_EQ(FileBytes(Dest() / "larger"), std::string(InstallBlockSize + 1, 'l'));
    // An empty file adds no units but must still be created.
    EXPECT_TRUE(fs::exists(Dest() / "empty"));
    EXPECT_EQ(FileBytes(Dest() / "kept.lst"), "the user's list");
    EXPECT_EQ(FileBytes(Dest() / "new.lst"), "new list");
    // Four units are still open at this point: the group, its item, the archive and the deletion
    // of old.txt.
    EXPECT_EQ(engine.DoneUnits(), 4 + archiveUnits);
    ASSERT_EQ(display_.warnings.size(), 1u);
    EXPECT_EQ(display_.warnings[0].owner, MessageOwner::ProgressWindow);
    EXPECT_EQ(display_.warnings[0].text,
              "Required file \"missing\" is missing.  Program may not function properly.");
    EXPECT_EQ(display_.warnings[0].caption, "Error");

    // No conversation with the program-group service: its client is not available here.
    engine.FinishInstallation(nullptr);
    // The engine does not wait for the archive it starts, so the unpacked file has to be polled
    // for. Its place shows that the archive ran in the destination directory.
    EXPECT_TRUE(Appears(Dest() / "Reel2.Hlp"));
    // The archive is started from its copy, which therefore needs the owner's execute bit.
    EXPECT_TRUE(fs::perms::owner_exec ==
                (fs::status(Dest() / "unpack.sfx").permissions() & fs::perms::owner_exec));
    EXPECT_FALSE(fs::exists(Dest() / "old.txt"));
    // In the order of the steps. The kept kept.lst and the absent never-there leave no line, and
    // neither does the group without a client.
    EXPECT_EQ(
        engine.StatusLines(),
        (std::vector<std::string>{"Copying exact", "Copying larger", "Copying empty",
                                  "***Missing missing", "Copying new.lst", "Copying unpack.sfx",
                                  "Extracting from unpack.sfx", "Deleting old.txt"}));
    EXPECT_EQ(display_.shownLines.size(), engine.StatusLines().size());
    // The archive and old.txt add two units. Without a client the group and its item add none, so
    // the count stays two below the total.
    EXPECT_EQ(engine.DoneUnits(), 4 + archiveUnits + 2);
    ASSERT_EQ(display_.warnings.size(), 2u);
    EXPECT_EQ(display_.warnings[1].owner, MessageOwner::ProgressWindow);
    // No group name is set in this test, so the text has no remark about a menu entry; with a name
    // and no client it gets one, as the group report cases show.
    EXPECT_EQ(display_.warnings[1].text, "Installation Complete.");
    EXPECT_EQ(display_.warnings[1].caption, "OK");
}

TEST_F(InstallEngineTest, NotExistEntriesAlreadyThereAddNoStatusLine) {
    WriteSource("a.lst", "a");
    WriteSource("b.lst", "b");
    settings_.copyEntries = {"a.lst", "b.lst"};
    // The first entry is required as well: a file already at the destination satisfies that, so no
    // warning is expected for it.
    settings_.copyModes = {CopyOnlyIfAbsent | CopyRequired, CopyOnlyIfAbsent};
    CreateDestinationPath(settings_.destination);
    WriteWholeFile(Dest() / "a.lst", "mine");
    WriteWholeFile(Dest() / "b.lst", "mine too");

    InstallEngine engine(settings_, display_);
    engine.CountInstallUnits();
    // With nothing to copy and no items, the one unit left is the group's.
    EXPECT_EQ(engine.TotalUnits(), 1);
    EXPECT_EQ(CopyAll(engine), AfterEntry::Finish);
    EXPECT_TRUE(engine.StatusLines().empty());
    EXPECT_EQ(FileBytes(Dest() / "a.lst"), "mine");
    EXPECT_EQ(FileBytes(Dest() / "b.lst"), "mine too");
}

// The engine must look for an entry before it copies one; an empty list gives Finish on the first
// call.
TEST_F(InstallEngineTest, NoEntriesGoStraightToTheFinish) {
    InstallEngine engine(settings_, display_);
    EXPECT_EQ(engine.CopyNextEntry(), AfterEntry::Finish);
}

TEST_F(InstallEngineTest, DescriptionsAreCutToTheirCapacityAndCommandLinesNever) {
    // Two programs but one description: the lists are joined by position, and the program without
    // a partner gets an empty description.
    settings_.itemFiles = {"reeldex", "progman"};
    settings_.itemDescriptions = {std::string(120, 'd')};
    InstallEngine engine(settings_, display_);
    const std::vector<ProgramItem> items = engine.ProgramItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].commandLine, settings_.destination + "/reeldex");
    EXPECT_EQ(items[0].description, std::string(ProgramItemChars, 'd'));
    EXPECT_EQ(items[1].description, "");

    // A cut command line would start another file, or none.
    settings_.destination = "/" + std::string(4000, 'p');
    EXPECT_EQ(InstallEngine(settings_, display_).ProgramItems()[0].commandLine,
              settings_.destination + "/reeldex");
}

TEST_F(InstallEngineTest, WithoutAGroupNameOrAClientNoGroupIsMade) {
    InstallEngine engine(settings_, display_);
    // The name is judged before the client: both calls pass no client, yet the empty name is what
    // the first one reports.
    EXPECT_EQ(CreateProgramGroup("", {}, nullptr, engine).outcome, GroupNotNamed);
    EXPECT_EQ(CreateProgramGroup("Reelvault Videos", {}, nullptr, engine).outcome, GroupNoClient);
    EXPECT_TRUE(engine.StatusLines().empty());
    EXPECT_EQ(engine.DoneUnits(), 0);
}

// A service that answers as it is told: no conversation, or the negative answer to the
// commands that hold a given text.
class ScriptedConversation : public GroupConversation {
public:
    ScriptedConversation(bool answers, std::string refusedWith)
        : answers_(answers), refusedWith_(std::move(refusedWith)) {}
    bool Initiate() override { return answers_; }
    bool Execute(const std::string& command) override {
        executed.push_back(command);
        // The empty text needs its own test: std::string::find returns 0 for it, not npos, so
        // without the first condition a service told to refuse nothing would refuse every command.
        return refusedWith_.empty() || command.find(refusedWith_) == std::string::npos;
    }
    void Terminate() override {}

    std::vector<std::string> executed;

private:
    bool answers_;
    std::string refusedWith_;
};

// refusedWith is looked for in the command text, so "CreateGroup" fails the group and "/reeldex"
// only the item with that path. warnings lists the expected messages in the order shown.
struct GroupReportCase {
    const char* what;
    bool client;
    bool answers;
    const char* refusedWith;
    std::vector<std::string> files;
    std::vector<std::string> warnings;
};

TEST_F(InstallEngineTest, AGroupOrItemNotMadeIsNamedBeforeTheCompletion) {
    const std::string complete = "Installation Complete.";
    // Expected when there is no conversation or when the group or the first item is refused. With
    // reeldex already added, a refused rbshell leaves the plain text.
    const std::string noEntry = "Installation Complete.  No menu entry could be made.";
    const GroupReportCase cases[] = {
        {"everything made", true, true, "", {"reeldex", "rbshell"}, {complete}},
        {"a group without items", true, true, "", {}, {complete}},
        {"no client (no runtime directory)", false, false, "", {"reeldex"}, {noEntry}},
        {"no service answers", true, false, "", {"reeldex"}, {noEntry}},
        {"the group refused",
         true,
         true,
         "CreateGroup",
         {"reeldex"},
         {"Program group \"Reelvault [HD]\" could not be created.", noEntry}},
        {"the first item refused",
         true,
         true,
         "/reeldex",
         {"reeldex", "rbshell"},
         {"Program \"REELDEX\" could not be added to the program group.", noEntry}},
        {"a later item refused, named by its program without a description",
         true,
         true,
         "/rbshell",
         {"reeldex", "rbshell"},
         {"Program \"rbshell\" could not be added to the program group.", complete}},
    };
    for (const GroupReportCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The display is shared by the cases, so the messages of the previous one have to go
        // first.
        display_.warnings.clear();
        // The brackets have to come back unchanged in the message about the refused group.
        settings_.groupName = "Reelvault [HD]";
        settings_.itemFiles = c.files;
        // One description for up to two programs: a refused reeldex is reported as "REELDEX", a
        // refused rbshell by its file name.
        settings_.itemDescriptions = {"REELDEX"};
        InstallEngine engine(settings_, display_);
        ScriptedConversation conversation(c.answers, c.refusedWith);
        engine.FinishInstallation(c.client ? &conversation : nullptr);
        std::vector<std::string> shown;
        for (const Warning& warning : display_.warnings) {
            EXPECT_EQ(warning.owner, MessageOwner::ProgressWindow);
            // Both completion texts begin with the plain one, so the prefix separates them from
            // the failure messages.
            EXPECT_EQ(warning.caption, warning.text.starts_with(complete) ? "OK" : "Error");
            shown.push_back(warning.text);
        }
        EXPECT_EQ(shown, c.warnings);
    }
}

// The copy error's message is shown owned by the main window, and the installation ends.
void ExpectCopyError(const RecordedDisplay& display, const std::string& text) {
    // Guards the calls of back(), which are undefined on an empty vector. A failed ASSERT leaves
    // only this function, and the calling test goes on.
    ASSERT_FALSE(display.warnings.empty());
    EXPECT_EQ(display.warnings.back().owner, MessageOwner::MainWindow);
    EXPECT_EQ(display.warnings.back().text, text);
    EXPECT_EQ(display.warnings.back().caption, "Error");
}

TEST_F(InstallEngineTest, ACopyErrorEndsTheInstallation) {
    WriteSource("Reel2.SC", std::string(3 * InstallBlockSize, 's'));
    WriteSource("later", "later");
    settings_.copyEntries = {"Reel2.SC", "later"};
    CreateDestinationPath(settings_.destination);
    // A directory under the file's name makes creating the file fail for any user, root included,
    // so no change of permissions is needed.
    fs::create_directory(Dest() / "Reel2.SC");

    InstallEngine engine(settings_, display_);
    EXPECT_EQ(engine.CopyNextEntry(), AfterEntry::Abort);
    const std::string source = settings_.source + "/Reel2.SC";
    const std::string dest = settings_.destination + "/Reel2.SC";
    ExpectCopyError(display_, "Error copying " + source + " to " + dest + ".  Could not create " +
                                  dest + ".  Installation will be aborted.");
    EXPECT_TRUE(engine.Aborted());
    // Every later step does nothing.
    EXPECT_EQ(engine.CopyNextEntry(), AfterEntry::Finish);
    EXPECT_FALSE(fs::exists(Dest() / "later"));
    engine.FinishInstallation(nullptr);
    // The copy error stays the only message: finishing after an abort must not announce a
    // completed installation.
    EXPECT_EQ(display_.warnings.size(), 1u);
}

// What another user (or a mistake) may have put where SETUP writes. Nothing is written through a
// link or into anything that is not a regular file, nothing waits on a named pipe, and nothing
// outside the destination changes: the home directory and the temporary directory the links
// point into list the same before and after.
struct HostileCase {
    const char* name;
    const char* entry; // the copy entry, on the medium as a small file
    // The entry's copy mode. Cases with CopyOnlyIfAbsent check that something odd at the name is
    // not simply taken for a file already installed.
    std::uint16_t mode;
    // Plants the case's names in dest and on medium; home and tmp hold the victims.
    std::function<void(const fs::path& dest, const fs::path& medium, const fs::path& home,
                       const fs::path& tmp)>
        plant;
    // The name in the message's "Could not ..." sentence: the destination's file ("create") or
    // the medium's ("read"); nullptr when the entry is copied.
    const char* refused;
};

void MakeFifo(const fs::path& file) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
}

// The word in refused goes into the expected message and also selects the path it names: the
// source for "read", the destination for "create".
const HostileCase HostileCases[] = {
    {"a link to a private file at a program's name", "reeldex", CopyRequired,
     [](const fs::path& dest, const fs::path&, const fs::path& home, const fs::path&) {
         fs::create_symlink(home / "private.txt", dest / "reeldex");
     },
     "create"},
    {"a dangling link at a NOTEXIST name", "CATEGORY.LST", CopyOnlyIfAbsent,
     [](const fs::path& dest, const fs::path&, const fs::path&, const fs::path& tmp) {
         // The link's target does not exist, and fs::exists follows links, so such a check would
         // call the name free. Writing through it would create planted.lst in the temporary
         // directory.
         fs::create_symlink(tmp / "planted.lst", dest / "CATEGORY.LST");
     },
     "create"},
    {"links at the temporary names of the copy", "reeldex", 0,
     [](const fs::path& dest, const fs::path&, const fs::path& home, const fs::path&) {
         // Names a copy might pick for its temporary file. The copy must succeed all the same and
         // leave these links alone.
         for (const char* name : {"reeldex.tmp", ".reeldex.AAAAAA", ".reeldex.tmp"}) {
             fs::create_symlink(home / "private.txt", dest / name);
         }
     },
     nullptr},
    {"a named pipe at a program's name", "reeldex", 0,
     [](const fs::path& dest, const fs::path&, const fs::path&, const fs::path&) {
         // Opening a pipe for writing normally blocks until someone reads, so a copy that just
         // opened the name would hang here.
         MakeFifo(dest / "reeldex");
     },
     "create"},
    {"a named pipe at a NOTEXIST name", "CATEGORY.LST", CopyOnlyIfAbsent,
     [](const fs::path& dest, const fs::path&, const fs::path&, const fs::path&) {
         MakeFifo(dest / "CATEGORY.LST");
     },
     "create"},
    {"a named pipe on the medium", "pipe.lst", CopyRequired,
     [](const fs::path&, const fs::path& medium, const fs::path&, const fs::path&) {
         // The test has already written a regular file under this name, and mkfifo fails on a name
         // that exists.
         fs::remove(medium / "pipe.lst");
         MakeFifo(medium / "pipe.lst");
     },
     "read"},
    {"a directory at a file's name", "reeldex", 0,
     [](const fs::path& dest, const fs::path&, const fs::path&, const fs::path&) {
         fs::create_directory(dest / "reeldex");
     },
     "create"},
};

TEST_F(InstallEngineTest, HostileDestinationsChangeNothingOutsideTheDestination) {
    const fs::path home = root_.Path() / "home";
    const fs::path tmp = root_.Path() / "tmp";
    fs::create_directories(home);
    fs::create_directories(tmp);
    // HOME and TMPDIR point at the two watched directories, so a stray file put in either would
    // show in the listings compared below.
    const ScopedEnv homeEnv("HOME", home.string());
    const ScopedEnv tmpEnv("TMPDIR", tmp.string());
    WriteWholeFile(home / "private.txt", "the user's own");
    fs::permissions(home / "private.txt", fs::perms::owner_read | fs::perms::owner_write);
    WriteWholeFile(tmp / "other.txt", "someone's");
    const std::string homeBefore = TreeListing(home);
    const std::string tmpBefore = TreeListing(tmp);

    for (const HostileCase& c : HostileCases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case planted. remove_all deletes the links themselves and does
        // not follow them, so private.txt survives.
        fs::remove_all(Dest());
        CreateDestinationPath(settings_.destination);
        WriteSource(c.entry, "from the medium");
        c.plant(Dest(), Medium(), home, tmp);
        // Taken after planting, as one case plants such names itself; the copy has to leave
        // exactly this set, with no temporary file of its own.
        const std::vector<std::string> planted = TemporaryFilesIn(Dest());
        settings_.copyEntries = {c.entry};
        settings_.copyModes = {c.mode};
        // A display for each case, so the last warning belongs to the case at hand.
        RecordedDisplay display;
        InstallEngine engine(settings_, display);
        engine.CountInstallUnits();
        const std::string source = settings_.source + "/" + c.entry;
        const std::string dest = settings_.destination + "/" + c.entry;
        if (c.refused == nullptr) {
            EXPECT_EQ(CopyAll(engine), AfterEntry::Finish);
            EXPECT_TRUE(display.warnings.empty());
            EXPECT_EQ(FileBytes(dest), "from the medium");
        } else {
            EXPECT_EQ(CopyAll(engine), AfterEntry::Abort);
            const std::string named = std::string(c.refused) == "read" ? source : dest;
            ExpectCopyError(display, "Error copying " + source + " to " + dest + ".  Could not " +
                                         c.refused + " " + named +
                                         ".  Installation will be aborted.");
        }
        EXPECT_EQ(TemporaryFilesIn(Dest()), planted);
        EXPECT_EQ(TreeListing(home), homeBefore);
        EXPECT_EQ(TreeListing(tmp), tmpBefore);
        // The next case must start with a new file: at this point the name may be a pipe, on which
        // writing the source could block.
        fs::remove(Medium() / c.entry);
    }
}

// The help file's archive unpacks only into names it may write: a link at the help file's name
// stays, and so do links at its temporary names, and their targets are untouched.
TEST_F(InstallEngineTest, TheArchiveNeverWritesThroughALink) {
    const fs::path home = root_.Path() / "home";
    fs::create_directories(home);
    WriteWholeFile(home / "private.txt", "the user's own");
    const std::string before = TreeListing(home);
    CreateDestinationPath(settings_.destination);
    const fs::path archive = fs::path(MEDIUM_DIR) / "Reel2Hlp.sfx";

    for (const char* name : {"Reel2.Hlp.tmp", ".Reel2.Hlp.AAAAAA", ".Reel2.Hlp.tmp"}) {
        fs::create_symlink(home / "private.txt", Dest() / name);
    }
    EXPECT_TRUE(ExtractSfxArchive(archive, Dest()));
    // The unpacked file must match the loose copy that lies beside the archive, byte for byte.
    EXPECT_EQ(FileBytes(Dest() / "Reel2.Hlp"), FileBytes(fs::path(MEDIUM_DIR) / "Reel2.Hlp"));
    EXPECT_TRUE(fs::is_symlink(Dest() / ".Reel2.Hlp.AAAAAA"));

    // create_symlink fails on an existing name, so the file just unpacked has to make room. The
    // second run then meets a link at the final name and must report failure.
    fs::remove(Dest() / "Reel2.Hlp");
    fs::create_symlink(home / "private.txt", Dest() / "Reel2.Hlp");
    EXPECT_FALSE(ExtractSfxArchive(archive, Dest()));
    EXPECT_TRUE(fs::is_symlink(Dest() / "Reel2.Hlp"));
    EXPECT_EQ(TreeListing(home), before);
}

// The mode of a copy: the medium's permission bits less the umask, with no set-user-ID,
// set-group-ID or sticky bit; the owner may always read and write it, and run it when it is a
// program. A reinstall over a file of another mode gives it the medium's.
TEST_F(InstallEngineTest, CopiesTakeTheMediumsModeLessTheUmask) {
    struct ModeCase {
        mode_t medium;
        mode_t mask;
        mode_t installed;
    };
    // 0444 under 022 stays 0444 and gains owner read and write: 0644. 0755 under 0177 drops to
    // 0600, but a program keeps its owner's execute bit: 0700. In 04755, 02775 and 01777 the
    // leading digit is lost.
    const ModeCase cases[] = {
        {0777, 022, 0755},  {0777, 077, 0700},  {0666, 022, 0644},  {0666, 077, 0600},
        {04755, 022, 0755}, {04755, 077, 0700}, {02775, 002, 0775}, {01777, 022, 0755},
        {0444, 022, 0644},  {0500, 022, 0700},  {0755, 0177, 0700},
    };
    // The umask belongs to the whole process; the old value is kept to be put back after the loop,
    // or later tests would create files under another mask.
    const mode_t previous = ::umask(022);
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::oct << c.medium << " umask " << c.mask);
        const fs::path file = WriteSource("reeldex", "#!/bin/sh\n");
        // Set explicitly, because the mode of a newly written file already depends on the umask.
        ASSERT_EQ(::chmod(file.c_str(), c.medium), 0);
        ::umask(c.mask);
        const fs::path dest = root_.Path() / "reeldex";
        // The first pass creates the file. The second copies over it after its mode was set to
        // 0600, and must arrive at the same mode.
        for (int install = 0; install < 2; ++install) {
            EXPECT_EQ(CopyInstallFile(file, dest, {}), std::nullopt);
            struct stat made {};
            ASSERT_EQ(::stat(dest.c_str(), &made), 0);
            // The mask 07777 drops the file type but keeps the set-ID and sticky bits, so a copy
            // that carried them over would fail.
            EXPECT_EQ(made.st_mode & 07777, c.installed) << std::oct << (made.st_mode & 07777);
            ::chmod(dest.c_str(), 0600);
        }
        ::umask(022);
        // The next case has to begin without a destination file, and with a source its owner may
        // write again, since a mode such as 0444 would stop WriteSource for an ordinary user.
        fs::remove(dest);
        ::chmod(file.c_str(), 0644);
    }
    ::umask(previous);
}

// A destination on a file system that fills up during a copy: the files before it stay, the
// partial file goes, and nothing after it is copied.
TEST_F(InstallEngineTest, AFullFileSystemEndsTheInstallationAndKeepsTheEarlierFiles) {
    const SmallFileSystem small(Dest(), "64k");
    // A non-empty text says why the small file system is not available here; the test is then
    // skipped, not failed.
    if (!small.WhyNot().empty()) {
        GTEST_SKIP() << small.WhyNot();
    }
    WriteSource("Reel2.SC", "schema");
    // Has to outgrow the 64k file system, while the six bytes of Reel2.SC fit, so that the second
    // step is the one that fails.
    WriteSource("reeldex", std::string(16 * InstallBlockSize, 'p'));
    WriteSource("later", "later");
    settings_.copyEntries = {"Reel2.SC", "reeldex", "later"};

    InstallEngine engine(settings_, display_);
    engine.CountInstallUnits();
    EXPECT_EQ(engine.CopyNextEntry(), AfterEntry::NextEntry);
    EXPECT_EQ(engine.CopyNextEntry(), AfterEntry::Abort);
    const std::string source = settings_.source + "/reeldex";
    const std::string dest = settings_.destination + "/reeldex";
    ExpectCopyError(display_, "Error copying " + source + " to " + dest +
                                  "Drive /: may be full..  Installation will be aborted.");
    EXPECT_EQ(FileBytes(Dest() / "Reel2.SC"), "schema");
    EXPECT_FALSE(fs::exists(Dest() / "reeldex"));
    EXPECT_EQ(engine.CopyNextEntry(), AfterEntry::Finish);
    EXPECT_FALSE(fs::exists(Dest() / "later"));
}

// The source opens and then fails on reading, so the message has to say "read", not "find" or
// "create".
TEST_F(InstallEngineTest, AReadErrorRemovesThePartialFile) {
    // The process's own memory cannot be read at its start: a read error on an open file.
    fs::create_symlink("/proc/self/mem", Medium() / "unreadable");
    settings_.copyEntries = {"unreadable"};
    CreateDestinationPath(settings_.destination);

    InstallEngine engine(settings_, display_);
    EXPECT_EQ(engine.CopyNextEntry(), AfterEntry::Abort);
    const std::string source = settings_.source + "/unreadable";
    ExpectCopyError(display_, "Error copying " + source + " to " + settings_.destination +
                                  "/unreadable.  Could not read " + source +
                                  ".  Installation will be aborted.");
    // symlink_status looks at the name itself, so even a dangling link left at the destination
    // would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Dest() / "unreadable")));
}

// Calls CopyInstallFile directly, which returns its message instead of showing it. Through the
// engine, a required entry missing from the medium only draws a warning.
TEST_F(InstallEngineTest, AMissingSourceCannotBeFound) {
    const std::string source = settings_.source + "/gone";
    const std::string dest = root_.Path() / "gone";
    EXPECT_EQ(CopyInstallFile(source, dest, {}), "Error copying " + source + " to " + dest +
                                                     ".  Could not find " + source +
                                                     ".  Installation will be aborted.");
    EXPECT_FALSE(fs::exists(dest));
}

TEST_F(InstallEngineTest, AnUnwritableDestinationCannotBeCreated) {
    WriteSource("reeldex", "program");
    settings_.copyEntries = {"reeldex"};
    CreateDestinationPath(settings_.destination);
    // Permission bits do not hold root back, so the body has to run without privileges. A
    // non-empty result tells why that was not possible.
    const std::string skipped = RunUnprivileged(root_.Path(), [&] {
        // Without the write bit the directory can be listed and entered, but no file can be
        // created in it.
        fs::permissions(Dest(), fs::perms::owner_read | fs::perms::owner_exec);
        InstallEngine engine(settings_, display_);
        EXPECT_EQ(engine.CopyNextEntry(), AfterEntry::Abort);
        const std::string dest = settings_.destination + "/reeldex";
        ExpectCopyError(display_, "Error copying " + settings_.source + "/reeldex to " + dest +
                                      ".  Could not create " + dest +
                                      ".  Installation will be aborted.");
        // Gives the owner full rights again, without which files could not be created or removed
        // there later.
        fs::permissions(Dest(), fs::perms::owner_all);
    });
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
}

TEST_F(InstallEngineTest, ProgramsStayProgramsAndCopiesAreTheUsers) {
    const fs::path program = WriteSource("reeldex", "#!/bin/sh\n");
    // The program is read-only on the medium, 0500; the copy must gain the owner's write bit and
    // become 0700, so that the user can replace it.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string dest = (root_.Path() / "reeldex").string();
    EXPECT_EQ(CopyInstallFile(program, dest, {}), std::nullopt);
    EXPECT_EQ(fs::status(dest).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
}

struct PercentCase {
    int done;
    int total;
    int width;
    const char* text;
};

TEST(InstallProgressTest, BarAndPercentage) {
    // The bar is 361 wide when full and its width is cut to a whole number: 1 of 3 gives 120 from
    // 120.33. The text is rounded, 2 of 3 giving 66.67%, and padded to at least six characters. A
    // total of 0 counts as complete, and 12 of 10 is held at 100%.
    const PercentCase cases[] = {
        {0, 10, 0, " 0.00%"},     {1, 3, 120, "33.33%"},    {2, 3, 240, "66.67%"},
        {1, 2, 180, "50.00%"},    {10, 10, 361, "100.00%"}, {0, 0, 361, "100.00%"},
        {12, 10, 361, "100.00%"},
    };
    for (const PercentCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProgressBarWidth(c.done, c.total), c.width);
        EXPECT_EQ(ProgressPercentText(c.done, c.total), c.text);
    }
}

} // namespace
