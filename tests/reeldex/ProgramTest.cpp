// Start-up and shut-down of REELDEX, in process and as a real program.

#include "app/main/ReeldexMain.h"
#include "core/ui/WindowKinds.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/Programs.h"

#include "app/Program.h"
#include "core/Configuration.h"
#include "core/IntlSettings.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "ctlaid/QtText.h"

#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A directory the program cannot write: a read-only bind mount as root, else no write bits.
class ReadOnlyDir {
public:
    // Root is not held back by permission bits, so under uid 0 the directory is made read-only by
    // a mount. Other users get source itself under the new name: "medium" becomes "medium-ro", and
    // nothing is left at the old name until the destructor runs. Callers must therefore use
    // path(), not the path they passed in.
    explicit ReadOnlyDir(const fs::path& source) : dir_(source.string() + "-ro") {
        fs::create_directories(dir_);
        if (geteuid() == 0) {
            // Two steps, because a plain bind mount stays writable and turns read-only on the
            // remount. The && makes mounted_ true only when both commands succeed; a failure
            // throws nothing and shows up in Usable().
            mounted_ = std::system(("mount --bind '" + source.string() + "' '" + dir_.string() +
                                    "' && mount -o remount,ro,bind '" + dir_.string() + "'")
                                       .c_str()) == 0;
        } else {
            // The empty directory made above gives way so that source can take its name.
            fs::remove(dir_);
            fs::rename(source, dir_);
            fs::permissions(
                dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
            // Tells the destructor to rename back to source_, which is set on this branch only.
            moved_ = true;
            source_ = source;
        }
    }
    // Undoes whichever route the constructor took. The current directory is left first, because a
    // directory that a process still stands in cannot be unmounted. The error_code overload keeps
    // a failure there from throwing out of the destructor.
    ~ReadOnlyDir() {
        std::error_code ec;
        fs::current_path("/", ec);
        if (mounted_) {
            [[maybe_unused]] int rc = std::system(("umount '" + dir_.string() + "'").c_str());
            fs::remove(dir_);
        } else if (moved_) {
            // Entries can be deleted from a directory only while it is writable, so the owner's
            // write bit must return before the temporary tree around it is removed.
            fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
            fs::rename(dir_, source_);
        }
    }
    // Tries a real write instead of trusting mounted_ or moved_, so a failed mount or a user whom
    // permission bits do not stop is noticed. True means that creating the file failed; callers
    // skip their test on false.
    bool Usable() const {
        std::ofstream probe(dir_ / "probe");
        return !probe;
    }
    const fs::path& path() const { return dir_; }

private:
    fs::path dir_;
    fs::path source_;
    bool mounted_ = false;
    bool moved_ = false;
};

// The 20 names serve two tests: once as files that must be gone after shut-down, once as the names
// of links planted in TEMP. The second test also counts the directory's entries against the size
// of this list, so a name added here is covered in both.
const char* const TempFiles[] = {
    "Reel2.SC",     "REEL2.SCO",    "Reel2.HLP",    "Reel2.CFG",    "Reel2.CFR",
    "VIDEO.URP",    "CATEGORY.LST", "PERSRATE.LST", "RATING.LST",   "OSCAR.LST",
    "RDEX2.DBF",    "RDEX2.DBB",    "RDEX2001.NDX", "RDEX2002.NDX", "RDEX2003.NDX",
    "RDEX2004.NDX", "RDEX2005.NDX", "RDEX2006.NDX", "RDEX2007.NDX", "RDEX2008.NDX",
};

} // namespace

// Qt Test calls init before and cleanup after each test function and each data row, so every run
// has its own program directory. A slot ending in _data supplies the rows for the slot of the same
// name. Most tests call StartUp in this process with scripted messages; the two signal tests
// launch the real program.
class ProgramTest : public QObject {
    Q_OBJECT

    // A program directory to be made read-only: the schema and one pick list.
    fs::path MakeMedium() const {
        // The medium lies inside the fixture's directory and so goes away with it. Its two files
        // are the ones the evaluation test later expects to find copied into the temporary
        // directory.
        const fs::path medium = fixture_->Path() / "medium";
        fs::create_directories(medium);
        fs::copy_file(fixture_->Path() / "Reel2.SC", medium / "Reel2.SC");
        std::ofstream(medium / "CATEGORY.LST") << "Comedy\r\nDrama\r\n";
        return medium;
    }

private slots:
    // The fixture comes first, since StartUp needs its directory and its scripted services.
    // Injected creation failures outlive a test (the window kinds test ends with one still set),
    // so they are cleared here. TEMP and TMPDIR are dropped so that the caller's environment
    // cannot decide a result; tests that need them set their own.
    void init() {
        fixture_ = std::make_unique<ProgramFixture>();
        ClearCreationFailures();
        qunsetenv("TEMP");
        qunsetenv("TMPDIR");
    }
    // Shut-down runs while the fixture's directory and handlers still exist. It is also reached
    // after a failed StartUp and after tests that have already shut down, so ShutDown must bear
    // being called then.
    void cleanup() {
        ShutDown();
        fixture_.reset();
    }

    // The baseline for a plain start: exact file sizes (six blocks of 19831 bytes make 118986),
    // the report defaults, and no message at all. The other start-up tests each change one
    // condition from here.
    void startUpLeavesSettingsAndNoWriteTestFile() {
        QVERIFY(StartUp());
        QCOMPARE(ProgramDir(), fixture_->Path());
        QVERIFY(!fs::exists(fixture_->Path() / "__DUMMY_.DMY"));
        QCOMPARE(TemporaryFilesIn(fixture_->Path()), std::vector<std::string>());
        QCOMPARE(fs::file_size(fixture_->Path() / "Reel2.CFG"), 550u);
        QCOMPARE(fs::file_size(fixture_->Path() / "Reel2.CFR"), 6u * 19831u);
        QVERIFY(VideoData().videoTable != 0);
        QVERIFY(!VideoData().searchMode);
        QCOMPARE(Program().reportColumns, 120);
        QCOMPARE(Program().reportLines, 80);
        QVERIFY(!Program().conversionPending);
        QVERIFY(fixture_->messages.Events().empty());
    }

    // WINDIR points at the fixture so that no settings of the machine are picked up. LC_ALL
    // outranks LANG and has to be absent for the French locale to count.
    void theNationalFormatsAreTheLocalesWithoutWinIni() {
        const ScopedEnv windir("WINDIR", fixture_->Path().string());
        const ScopedEnv all("LC_ALL", std::nullopt);
        const ScopedEnv lang("LANG", "fr_FR.UTF-8");
        QVERIFY(StartUp());
        QCOMPARE(Intl().CurrencySymbol, std::string("€"));
        QCOMPARE(Intl().DecimalChar, std::string(","));
        // A negative amount is put in parentheses without a minus sign, with two decimals, and a
        // no-break space before the currency sign.
        QCOMPARE(FormatCurrency(-5), std::string("(5,00\u00A0€)"));
    }

    void damagedSettingsAreReplacedAndSaidOnce_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("damaged") << true;
        QTest::newRow("sound") << false;
    }
    // Both rows start from the same settings and must end with the same file. With damage, only
    // the broken values go back to their defaults, while rowsPerPage keeps its 70; the sound file
    // must pass without a message.
    void damagedSettingsAreReplacedAndSaidOnce() {
        QFETCH(bool, damaged);
        Configuration stored;
        SetDefaultConfiguration(stored);
        stored.rowsPerPage = 70;
        ConfigurationBytes bytes = EncodeConfiguration(stored);
        if (damaged) {
            bytes[404] = 9;  // a flag
            bytes[432] = 99; // a column position
            bytes[9] = 1;    // a colour's zero byte
        }
        const fs::path file = fixture_->Path() / "Reel2.CFG";
        // The unnamed stream is closed at the end of this statement, so the bytes are on disk
        // before StartUp reads them.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

        QVERIFY(StartUp());
        const auto events = fixture_->messages.Events();
        if (damaged) {
            // Three damaged bytes still give one beep and one box, not one pair for each.
            QCOMPARE(events.size(), 2u);
            QVERIFY(events[0].isBeep);
            QCOMPARE(events[0].sound, BeepSound::Exclamation);
            QCOMPARE(events[1].request.text,
                     QString("Some settings in Reel2.CFG were damaged and have been replaced by "
                             "their defaults."));
            QCOMPARE(events[1].request.caption, QString("Warning"));
            QCOMPARE(events[1].request.icon, MsgIcon::Exclamation);
            QCOMPARE(events[1].request.buttons, MsgButtons::Ok);
        } else {
            QVERIFY(events.empty());
        }
        QCOMPARE(Config().rowsPerPage, 70);
        // The viewer entries hit by the damage are back at their default values.
        QVERIFY(Config().viewer.used[1]);
        QCOMPARE(Config().viewer.order[1], std::int16_t{4});
        ShutDown();
        // The file is expected to carry the current version number after shut-down, so the
        // comparison copy gets it before it is encoded.
        stored.version = ConfigurationVersion;
        const ConfigurationBytes written = EncodeConfiguration(stored);
        QCOMPARE(FileBytes(file), std::string(written.begin(), written.end()));
    }

    // The two files hold just the three letters "old", which is no database, so the notice has to
    // come from their being there. Start-up must still succeed.
    void oldDatabaseIsNoticed() {
        std::ofstream(fixture_->Path() / "RDEX.DBF") << "old";
        std::ofstream(fixture_->Path() / "REELDEX.SC") << "old";
        QVERIFY(StartUp());
        QVERIFY(Program().conversionPending);
    }

    // With the root held as empty text, adding "/" and a file name gives "/NO_SUCH_FILE.CFG" and
    // not a doubled slash. For other directories a trailing slash is dropped.
    void theFileSystemRootIsHeldAsTheEmptyText() {
        QCOMPARE(ProgramDirFor("/"), fs::path());
        QCOMPARE(ProgramDirFor("/home/videos/"), fs::path("/home/videos"));
        QCOMPARE(ProgramDirFor("/home/videos"), fs::path("/home/videos"));
        SetProgramDir(ProgramDirFor("/"));
        const fs::path inRoot = ProgramFile("NO_SUCH_FILE.CFG");
        // The program directory is shared state. It is put back before the comparison, because a
        // failing QCOMPARE returns from the test at once.
        SetProgramDir(fixture_->Path());
        QCOMPARE(inRoot, fs::path("/NO_SUCH_FILE.CFG"));
    }

    void windowKindsRegisterInOrderAndAFailureIsFatal() {
        QVERIFY(RegisterWindowKinds());
        const std::vector<std::string> expected = {
            "Report Screen Display Class", "Reel2DoExport Class",  "Reel2DoImport Class",
            "REELINDEXAboutScreen Class",  "REEL2GetOscars Class", "MaintainLists Class",
            "Reel2EditATitle Class",       "Reel2SetColors Class", "Reel2EditARepLine Class",
            "Reel2UserReports Class",      "Reel2DoReports Class", "Reel2GetSearchCriteria Class",
            "Reel2SetViewer Class",        "Reel2MainWindow Class"};
        QCOMPARE(RegisteredWindowKinds(), expected);

        // The failing kinds are the last, the first and the seventh of the fourteen above, so a
        // failure is checked at both ends of the order and inside it. The texts follow no single
        // pattern and are listed in full.
        const std::pair<const char*, const char*> failures[] = {
            {"Reel2MainWindow Class", "Error registering \"MainWindow\""},
            {"Report Screen Display Class", "Cannot register report display window."},
            {"Reel2EditATitle Class", "Error registering \"EditATitle\""},
        };
        fixture_->messages.Clear();
        fixture_->exitCodes.clear();
        InjectCreationFailure("MainWindow");
        QVERIFY(!WindowCreatedOrFatal(nullptr, "MainWindow"));
        QCOMPARE(fixture_->messages.Boxes().back().text,
                 QString("Could not create window \"MainWindow\""));
        // A failed window ends the program with code 0, unlike the missing schema and the bad
        // table file further down, which end with 1.
        QCOMPARE(fixture_->exitCodes, std::vector<int>{0});
        for (const auto& [kind, text] : failures) {
            fixture_->messages.Clear();
            fixture_->exitCodes.clear();
            // The failure of the round before would otherwise still be set and could stop
            // registration at the wrong kind. Messages and exit codes are emptied for the same
            // reason, so that exactly one of each is expected.
            ClearCreationFailures();
            InjectCreationFailure(kind);
            QVERIFY(!RegisterWindowKinds());
            const auto boxes = fixture_->messages.Boxes();
            QCOMPARE(boxes.size(), 1u);
            QCOMPARE(boxes[0].text, QString(text));
            QCOMPARE(boxes[0].caption, QString("System Error"));
            QCOMPARE(boxes[0].icon, MsgIcon::Stop);
            QCOMPARE(fixture_->exitCodes, std::vector<int>{0});
        }
    }

    // The exit handler only records the code, so StartUp returns false here and the test can go on
    // to look at the box.
    void aMissingSchemaIsReportedAndEndsWithAnError() {
        fs::remove(fixture_->Path() / "Reel2.SC");
        QVERIFY(!StartUp());
        const auto boxes = fixture_->messages.Boxes();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].caption, QString("Error"));
        QVERIFY2(boxes[0].text.contains("Reel2.SC"), qPrintable(boxes[0].text));
        QCOMPARE(fixture_->exitCodes, std::vector<int>{1});
    }

    // A table file that cannot be opened is named with the engine's reason below the text.
    void aTableFileThatCannotBeOpenedSaysWhy() {
        // The file exists and can be read, but 4096 letters are no database, so the failure comes
        // from the engine and not from a missing file. Only the end of the message is compared
        // below.
        WriteWholeFile(fixture_->Path() / "RDEX2.DBF", std::string(4096, 'Z'));
        QVERIFY(!StartUp());
        const auto boxes = fixture_->messages.Boxes();
        QCOMPARE(boxes.size(), 1u);
        QVERIFY2(boxes[0].text.endsWith("\n\n" +
                                        ToQString((fixture_->Path() / "RDEX2.DBF").string()) +
                                        ": file is not a database"),
                 qPrintable(boxes[0].text));
        QCOMPARE(fixture_->exitCodes, std::vector<int>{1});
    }

    // Answers travel as int, a type QFETCH handles without registration, and are cast back in the
    // test. The setupStarts column matters only where the answer is Yes.
    void readOnlyMediumAsksAndHonoursTheAnswer_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("withTemp");
        QTest::addColumn<bool>("setupStarts");
        QTest::newRow("Yes installs") << int(MsgAnswer::Yes) << false << true;
        QTest::newRow("Yes without setup says so") << int(MsgAnswer::Yes) << false << false;
        QTest::newRow("Cancel ends") << int(MsgAnswer::Cancel) << false << true;
        QTest::newRow("No without TEMP ends") << int(MsgAnswer::No) << false << true;
        QTest::newRow("No with TEMP evaluates") << int(MsgAnswer::No) << true << true;
    }
    // One question with five outcomes. Yes starts "setup" from the medium and ends, Cancel ends,
    // and No goes on only if TEMP names a directory. Whenever the program does not run on, StartUp
    // returns false and the exit code is 0.
    void readOnlyMediumAsksAndHonoursTheAnswer() {
        QFETCH(int, answer);
        QFETCH(bool, withTemp);
        QFETCH(bool, setupStarts);
        fs::current_path("/");
        ReadOnlyDir readOnly(MakeMedium());
        if (!readOnly.Usable()) {
            QSKIP("no read-only directory can be made here");
        }
        ScratchDir temp;
        const ScopedEnv tempEnv("TEMP", withTemp ? std::optional<std::string>(temp.Path().string())
                                                 : std::nullopt);
        // StartUp takes the program directory from the current directory, so this step is what
        // makes the program run from the medium. The answer below must also be in place
        // beforehand, as the box is asked inside StartUp.
        fs::current_path(readOnly.path());
        fixture_->messages.Answer(static_cast<MsgAnswer>(answer));
        if (!setupStarts) {
            // Replaces the fixture's handler, which reports success. It still records the attempt,
            // so the check of the started program is the same for both Yes rows.
            SetStartHandler([this](const fs::path& program) {
                fixture_->started.push_back(program);
                return StartResult{false, "No such file or directory"};
            });
        }

        const bool runs = StartUp();
        const auto events = fixture_->messages.Events();
        QVERIFY(events.size() >= 2);
        QVERIFY(events[0].isBeep);
        QCOMPARE(events[0].sound, BeepSound::Stop);
        QCOMPARE(events[1].request.caption, QString("Warning"));
        QCOMPARE(events[1].request.buttons, MsgButtons::YesNoCancel);
        QCOMPARE(events[1].request.defaultAnswer, MsgAnswer::No);
        QCOMPARE(events[1].request.icon, MsgIcon::Stop);
        QCOMPARE(events[1].request.text,
                 QString("This program is being run from a read-only storage medium such as a "
                         "CD-ROM.  This program must first be installed onto a hard disk prior to "
                         "actual use.  Do you wish to install the program now? YES to install. NO "
                         "to evaluate using temporary files on your hard drive that will be "
                         "removed after evaluation. CANCEL to abort the program."));
        const auto answerGiven = static_cast<MsgAnswer>(answer);
        if (answerGiven == MsgAnswer::Yes) {
            QVERIFY(!runs);
            QCOMPARE(fixture_->started, std::vector<fs::path>{readOnly.path() / "setup"});
            QCOMPARE(fixture_->exitCodes, std::vector<int>{0});
            if (setupStarts) {
                QCOMPARE(events.size(), 2u);
            } else {
                // The question's beep and box are followed by a second pair for the failed start.
                QCOMPARE(events.size(), 4u);
                QVERIFY(events[2].isBeep);
                QCOMPARE(events[2].sound, BeepSound::Stop);
                QCOMPARE(events[3].request.text,
                         QString("The installation program \"%1\" could not be started.\n\n"
                                 "No such file or directory")
                             .arg(QString::fromStdString((readOnly.path() / "setup").string())));
                QCOMPARE(events[3].request.caption, QString("Error"));
                QCOMPARE(events[3].request.icon, MsgIcon::Stop);
                QCOMPARE(events[3].request.buttons, MsgButtons::Ok);
            }
        } else if (answerGiven == MsgAnswer::Cancel || !withTemp) {
            // Cancel and No without TEMP end alike; only the latter owes the user a further box
            // with the reason.
            QVERIFY(!runs);
            QVERIFY(fixture_->started.empty());
            QCOMPARE(fixture_->exitCodes, std::vector<int>{0});
            if (answerGiven == MsgAnswer::No) {
                QCOMPARE(fixture_->messages.Boxes().back().text,
                         QString("A temporary directory could not be located.  Program will "
                                 "abort."));
                QCOMPARE(fixture_->messages.Boxes().back().caption, QString("Error"));
            }
        } else {
            QVERIFY(runs);
            QVERIFY(Program().tempMode);
            // A directory of the program's own in TEMP, for its user only.
            QCOMPARE(ProgramDir().parent_path(), temp.Path());
            QCOMPARE(fs::status(ProgramDir()).permissions(), fs::perms::owner_all);
            QVERIFY(fs::exists(ProgramDir() / "Reel2.SC"));
            QVERIFY(fs::exists(ProgramDir() / "CATEGORY.LST"));
            QVERIFY(fs::exists(ProgramDir() / "RDEX2.DBF"));
            // Shut-down is called here and not left to cleanup, because removing the files is part
            // of what is tested. ProgramDir() still names the removed directory afterwards. The
            // loop comes first so that a leftover file is reported by name.
            ShutDown();
            for (const char* name : TempFiles) {
                QVERIFY2(!fs::exists(ProgramDir() / name), name);
            }
            QVERIFY(!fs::exists(ProgramDir()));
            QVERIFY(fs::is_empty(temp.Path()));
        }
        // The flag is shared state and would carry temporary mode into cleanup's ShutDown and the
        // next test. The current directory leaves the medium before readOnly is undone.
        Program().tempMode = false;
        fs::current_path(fixture_->Path());
    }

    // Another user's symbolic links in TEMP, under every name the program's files have there:
    // temporary mode writes through none of them and leaves them alone.
    void temporaryModeWritesThroughNoLinkInTemp() {
        fs::current_path("/");
        ReadOnlyDir readOnly(MakeMedium());
        if (!readOnly.Usable()) {
            QSKIP("no read-only directory can be made here");
        }
        ScratchDir temp;
        ScratchDir victims;
        for (const char* name : TempFiles) {
            // Each victim holds its own name as text, so a write through any link would change the
            // content compared after shut-down.
            const fs::path victim = victims.Write(name, std::string("victim ") + name);
            fs::create_symlink(victim, temp.Path() / name);
        }
        const ScopedEnv tempEnv("TEMP", temp.Path().string());
        fs::current_path(readOnly.path());
        fixture_->messages.Answer(MsgAnswer::No);

        QVERIFY(StartUp());
        QVERIFY(Program().tempMode);
        QCOMPARE(ProgramDir().parent_path(), temp.Path());
        // The pick list arrived as a copy with the medium's bytes, although a link of the same
        // name lies one level up.
        QCOMPARE(FileBytes(ProgramDir() / "CATEGORY.LST"), std::string("Comedy\r\nDrama\r\n"));
        ShutDown();
        QVERIFY(!fs::exists(ProgramDir()));
        for (const char* name : TempFiles) {
            QCOMPARE(FileBytes(victims.Path() / name), std::string("victim ") + name);
            QVERIFY2(fs::is_symlink(temp.Path() / name), name);
        }
        // The links are the only entries left, 20 in all, so the program's own directory is gone
        // and nothing was added beside them.
        QCOMPARE(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()),
                 std::ptrdiff_t(std::size(TempFiles)));
        Program().tempMode = false;
        fs::current_path(fixture_->Path());
    }

    void secondInstanceIsRefusedAndSigtermShutsDown_data() {
        QTest::addColumn<bool>("runtimeSet");
        QTest::newRow("in XDG_RUNTIME_DIR") << true;
        QTest::newRow("without XDG_RUNTIME_DIR") << false;
    }

    // A real program: the second start only shows the message, and SIGTERM shuts the first down
    // in order (the configuration is written). Without a runtime directory the claim is made in
    // a directory of the user's own, where no other user can make it first as in the temporary
    // directory (claims planted there stop nothing).
    void secondInstanceIsRefusedAndSigtermShutsDown() {
        QFETCH(bool, runtimeSet);
        ScratchDir scratch;
        // Where the claim is expected: directly in the runtime directory if one is set, else in a
        // directory under the user's cache.
        const fs::path lockDir =
            runtimeSet ? scratch.Path() : scratch.Path() / "cache" / "reelvault-runtime";
        const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR",
                                   runtimeSet ? std::optional<std::string>(scratch.Path().string())
                                              : std::nullopt);
        const ScopedEnv cacheEnv("XDG_CACHE_HOME", (scratch.Path() / "cache").string());
        // Held claims in the temporary directory and in Qt's replacement runtime directory there.
        const fs::path temp = scratch.Path() / "tmp";
        const fs::path qtRuntime = temp / ("runtime-" + std::string(getpwuid(getuid())->pw_name));
        fs::create_directories(qtRuntime);
        fs::permissions(qtRuntime, fs::perms::owner_all);
        const ScopedEnv tempEnv("TMPDIR", temp.string());
        QLockFile plantedInTemp(QString::fromStdString((temp / "reelvault-reeldex.lock").string()));
        QLockFile plantedInQtRuntime(
            QString::fromStdString((qtRuntime / "reelvault-reeldex.lock").string()));
        // This process holds both locks while the test runs, so they do not count as stale. If the
        // program looked in either place, its own claim would fail. A timeout of 0 means try once
        // without waiting.
        QVERIFY(plantedInTemp.tryLock(0) && plantedInQtRuntime.tryLock(0));
        const fs::path lock = lockDir / "reelvault-reeldex.lock";
        QProcess first;
        first.setWorkingDirectory(QString::fromStdString(fixture_->Path().string()));
        // Read after the ScopedEnv objects are set, so the child inherits the directories chosen
        // above. The offscreen platform lets it run without a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        first.setProcessEnvironment(env);
        first.start(REELDEX, {});
        QVERIFY(first.waitForStarted());
        const fs::path config = fixture_->Path() / "Reel2.CFG";
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(config), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(lock), 10000);
        QCOMPARE(fs::symlink_status(lockDir).permissions(), fs::perms::owner_all);
        QTest::qWait(300);

        // This process plays the second instance. It shares the environment and so meets the lock
        // of the first, and its message goes to the scripted service where it can be read.
        QVERIFY(!ClaimSingleInstance());
        const auto boxes = fixture_->messages.Boxes();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].text, QString("Reelvault Videos is already running."));
        QCOMPARE(boxes[0].caption, QString(""));
        QCOMPARE(boxes[0].buttons, MsgButtons::Ok);
        QCOMPARE(first.state(), QProcess::Running);

        // The file already exists from start-up. Once it is deleted, its return proves that
        // shut-down wrote it.
        fs::remove(config);
        ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(10000));
        // QProcess reports a process killed by a signal as CrashExit, so NormalExit shows that
        // SIGTERM was handled.
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(fs::exists(config));
        QCOMPARE(fs::file_size(config), 550u);
        QLockFile probe(QString::fromStdString(lock.string()));
        QVERIFY2(probe.tryLock(0), "the claim goes with the first program");
    }

    // SIGTERM while start-up waits on its message (damaged settings, a real box that nobody
    // answers here) closes the box; start-up ends and the program shuts down in order, writing
    // the settings, instead of dying of the signal.
    void aSignalDuringStartUpShutsDownInOrder() {
        ScratchDir runtime;
        const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.Path().string());
        Configuration stored;
        SetDefaultConfiguration(stored);
        ConfigurationBytes bytes = EncodeConfiguration(stored);
        bytes[404] = 9; // a flag out of its range
        const fs::path config = fixture_->Path() / "Reel2.CFG";
        std::ofstream(config, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        QProcess program;
        program.setWorkingDirectory(QString::fromStdString(fixture_->Path().string()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(REELDEX, {});
        QVERIFY(program.waitForStarted());
        // Until the handler is installed, SIGTERM would simply kill the process, so the test polls
        // for it before sending the signal.
        QTRY_VERIFY_WITH_TIMEOUT(CatchesSignal(program.processId(), SIGTERM), 10000);
        QTest::qWait(500); // the box is up
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // What must be on disk is the default settings with the current version: the damaged flag
        // was replaced although nobody answered the box.
        stored.version = ConfigurationVersion;
        const ConfigurationBytes written = EncodeConfiguration(stored);
        QCOMPARE(FileBytes(config), std::string(written.begin(), written.end()));
    }

private:
    // Made anew in init and released in cleanup, so it is valid inside test functions only.
    std::unique_ptr<ProgramFixture> fixture_;
};

// Supplies main, which creates the application object and runs the slots. The moc file is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
