// The main window's Back Up Collection and Restore Collection over a real collection, driven
// through the File menu with the dialogs and message boxes scripted.

#include "tests/support/Catalogue.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/WindowsFixture.h"

#include "app/main/EveryWindow.h"
#include "core/Configuration.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlGrid.h"
#include "platform/FileSetReplace.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

namespace fs = std::filesystem;

// Titles are numbered from 1, so AddVideos("Alpha", 3) gives "Alpha 1" to "Alpha 3". An empty
// result from AddVideo counts as a failure, and QVERIFY then leaves this helper but not the
// calling test.
void AddVideos(const std::string& prefix, int count) {
    for (int i = 1; i <= count; ++i) {
        QVERIFY(!AddVideo("Title=^" + prefix + " " + std::to_string(i) + "^").empty());
    }
}

QString Text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

class BackupCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(windows_.Start(InstallEveryWindow)); }
    // dialogs_ lives as long as the test object, so the requests recorded by one test are cleared
    // here; otherwise back() could return a request from an earlier test.
    void cleanup() {
        windows_.Stop();
        dialogs_.fileRequests.clear();
    }

    void theFileMenuHoldsTheCommands() {
        // The first menu found is taken as the File menu. The comparison fixes the order as well
        // as the texts, and a separator would appear in it as an empty text.
        QMenu* file = windows_.main->menuBar()->findChildren<QMenu*>().front();
        QStringList texts;
        for (QAction* action : file->actions()) {
            texts << action->text();
        }
        QCOMPARE(texts, QStringList({"&Add", "&Edit", "&Copy", "&Delete", "&Maintenance",
                                     "Back &Up Collection...", "&Restore Collection...", "E&xit"}));
    }

    void aBackupRestoredBringsTheCollectionBack() {
        AddVideos("Alpha", 3);
        const fs::path archive = windows_.fixture->Path() / "saved.rvb";
        // The answer is queued first because the dialog is shown, and answered, inside trigger().
        dialogs_.AnswerFile(Text(archive));
        windows_.main->MenuCommand(CmdBackUp)->trigger();
        auto& messages = windows_.fixture->messages;
        QCOMPARE(messages.Boxes().size(), std::size_t(1));
        QCOMPARE(messages.Boxes()[0].text,
                 "The collection was backed up to the file " + Text(archive) + ".");
        QCOMPARE(messages.Boxes()[0].caption, QString("Back Up Collection"));
        QCOMPARE(dialogs_.fileRequests.back().filters,
                 QStringList({"Reelvault Backups (*.rvb)", "All Files (*.*)"}));
        QCOMPARE(dialogs_.fileRequests.back().defaultSuffix, QString("rvb"));
        QVERIFY(dialogs_.fileRequests.back().save);

        // The collection changes: more videos, another page size.
        AddVideos("Beta", 4);
        // A changed setting goes in besides the new videos, because the restore must bring back
        // both the database and the configuration. It is written at once, so the file on disk
        // differs from the backup too.
        StoreSettings({SettingsPart::PageSize}, SettingsWrite::Now,
                      [](Configuration& config) { config.rowsPerPage = 20; });
        QCOMPARE(windows_.main->Grid()->RowCount(), 7);

        // The backup's message is dropped, so the count of two below covers the restore alone: the
        // question and then the result.
        messages.Clear();
        dialogs_.AnswerFile(Text(archive));
        // The question defaults to No, so the restore goes ahead only with this explicit Yes.
        messages.Answer(MsgAnswer::Yes);
        windows_.main->MenuCommand(CmdRestore)->trigger();
        QVERIFY(!dialogs_.fileRequests.back().save);
        const std::vector<MessageRequest> boxes = messages.Boxes();
        QCOMPARE(boxes.size(), std::size_t(2));
        QCOMPARE(boxes[0].caption, QString("Restore Collection"));
        QCOMPARE(boxes[0].icon, MsgIcon::Question);
        QCOMPARE(boxes[0].defaultAnswer, MsgAnswer::No);
        QVERIFY2(
            boxes[0].text.startsWith("Restoring puts the collection backed up in " + Text(archive)),
            qPrintable(boxes[0].text));
        // Cuts the set-aside file's name out of the question. The phrase searched for is 23
        // characters long, so at is where the name starts. The length runs to the end of ".rvb":
        // with at = 100 and the suffix found at 120, it is 120 + 4 - 100 = 24. Rewording the
        // question means changing this phrase and its length.
        const qsizetype at = boxes[0].text.indexOf("a backup of its own in ") + 23;
        const QString setAside = boxes[0].text.mid(at, boxes[0].text.indexOf(".rvb", at) + 4 - at);
        // The result must name the same set-aside file as the question did, as it is the one to
        // restore for undoing; the next check makes sure that it exists.
        QCOMPARE(boxes[1].text, "The collection was restored from " + Text(archive) +
                                    ".  The collection as it was is in " + setAside +
                                    ": restore that file to undo this.");
        QVERIFY(fs::exists(setAside.toStdString()));
        // The grid shows the restored videos with the restored page size.
        QCOMPARE(Config().rowsPerPage, 50);
        // Three rows and not seven: the Beta videos added after the backup are gone, and the open
        // grid shows this without being reopened.
        QCOMPARE(windows_.main->Grid()->RowCount(), 3);
        QCOMPARE(windows_.main->Grid()->CellText(0, 3), QString("Alpha 1"));
        QVERIFY(windows_.main->Button(CmdEditButton)->isEnabled());
    }

    void aDamagedArchiveIsRefusedAndNoChangesNothing() {
        AddVideos("Alpha", 2);
        const fs::path damaged = windows_.fixture->Path() / "damaged.rvb";
        // The header line is in place but the list of files under it is not valid, so the refusal
        // must name the list as the reason.
        QVERIFY(WriteWholeFile(damaged, "REELVAULT BACKUP 1\nfile Reel2.CFG 1 00\nend 00\n"));
        dialogs_.AnswerFile(Text(damaged));
        windows_.main->MenuCommand(CmdRestore)->trigger();
        auto& messages = windows_.fixture->messages;
        ExpectWarning(messages, windows_.main.get(),
                      "The file " + Text(damaged) +
                          " cannot be restored: its list of files is damaged.",
                      "Restore Collection");

        // A good archive, and No to the question: nothing changes either.
        const fs::path archive = windows_.fixture->Path() / "good.rvb";
        dialogs_.AnswerFile(Text(archive));
        windows_.main->MenuCommand(CmdBackUp)->trigger();
        // Added after the backup so that a restore would be noticeable: the collection has 2 + 1 =
        // 3 videos, and the archive holds 2. Still counting 3 after No proves that nothing was put
        // back.
        AddVideos("Beta", 1);
        messages.Clear();
        dialogs_.AnswerFile(Text(archive));
        messages.Answer(MsgAnswer::No);
        windows_.main->MenuCommand(CmdRestore)->trigger();
        QCOMPARE(messages.Boxes().size(), std::size_t(1));
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 3);
        // Neither the refused archive nor the declined question may leave a staging directory
        // behind in the program directory.
        QVERIFY(!fs::exists(StagingDirectory(ProgramDir())));
        // A cancelled dialog does nothing at all.
        messages.Clear();
        // The queued file answers are used up by now, so both dialogs come back without a file,
        // and no message may follow.
        windows_.main->MenuCommand(CmdRestore)->trigger();
        windows_.main->MenuCommand(CmdBackUp)->trigger();
        QVERIFY(messages.Boxes().empty());
    }

private:
    WindowsFixture windows_;
    ScriptedDialogService dialogs_;
};

QTEST_MAIN(BackupCommandsTest)
#include "BackupCommandsTest.moc"
