// Importing a collection folder through the model: the busy line, the
// progress, cancelling, and the banner that ends it.
#include "ModelRig.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSet>

#include "ImportSupport.h"
#include "app/model/ImportOutcome.h"
#include "core/gamedata/Places.h"
#include "core/importer/SideFiles.h"
#include "core/text/Format.h"

using namespace korv;
using namespace korv::test;

namespace {

// Compared as a whole with the banner, so a change to the model's wording has to be made here too.
const QString cancelled =
    QStringLiteral("The import was cancelled. What was copied is kept; add the game again to finish.");

// Every value the busy line and the bar take, in order.
struct BusyLog {
    // The signals carry no value, so each handler reads the getter at the moment of the emission.
    // The handlers keep the address of this log, so it must stay where it was built, and alive,
    // for as long as the model can still emit.
    explicit BusyLog(AppModel& model)
    {
        QObject::connect(&model, &AppModel::statusChanged, [this, &model] { statuses.push_back(model.status()); });
        QObject::connect(&model, &AppModel::progressChanged, [this, &model] { fractions.push_back(model.progress()); });
    }
    // An entry without a value means the busy line, or the bar, was taken away.
    std::vector<std::optional<QString>> statuses;
    std::vector<std::optional<double>> fractions;
};

// Asks for a folder over a complete copy; the dialog stays open until the
// test replies.
void openHeldDialog(ModelRig& rig, const std::filesystem::path& copy)
{
    // The copy has to be complete and `holding` set before the model asks: with `holding` false
    // the dialog replies inside chooseFiles() and the import starts at once.
    makeCollection(copy);
    rig.dialog->holding = true;
    rig.dialog->answer = fileUrl(copy);
    rig.model->chooseFiles();
}

// Bare names without their folders, as the busy line shows them. Being a set, it counts two files
// of the same name in different folders once.
QSet<QString> fileNamesBelow(const std::filesystem::path& folder)
{
    QSet<QString> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            names << QString::fromStdString(entry.path().filename().string());
    }
    return names;
}

}  // namespace

// Qt Test runs the slots in the order they are declared, and successText_data() supplies the rows
// for successText(). The tests that need a model build their own ModelRig, which clears the game's
// folders first, so none of them relies on what another left behind.
class ImportFlowTest : public QObject {
    Q_OBJECT

private slots:
    void importsThroughAdd();
    void theCaptionSaysHowMuchOfHowMuch();
    void theCaptionGainsTheTimeLeft();
    void chooseFilesAsksThenImports();
    void anAnswerThatComesWhileBusyStartsNothing();
    void anAnswerThatComesAfterTheModelDoesNothing();
    void aDroppedFolderNamedInAnotherEncodingIsImported();
    void cancelKeepsCancellingUntilTheEnd();
    void cancelAfterTheEndChangesNothing();
    void refusesGatedActionsWhileImporting();
    void importerFailuresArePassedOn();
    void platformErrorsStopTheImport();
    void successText_data();
    void successText();
};

void ImportFlowTest::importsThroughAdd()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    TempDir copy;
    // The collection lies one level below the folder that is added, so the importer has to look
    // for it.
    makeCollection(copy / "Korrath Lumivar Collection");
    BusyLog log(*rig.model);

    rig.model->add({fileUrl(copy.path())});
    // No event loop has run since add(), so the busy line must be set before add() returns, while
    // the bar has no value yet.
    QCOMPARE(rig.model->status(), std::optional<QString>("Looking for the Lumivar Collection…"));
    QVERIFY(!rig.model->progress());
    QVERIFY(rig.waitForMessage());

    QCOMPARE(rig.model->message(),
             std::optional(Message{Message::Kind::Info, "Added: Emberis, Sylvane. Ready to play."}));
    QVERIFY(rig.model->state().anyReady());
    QVERIFY(!rig.model->status());
    QVERIFY(!rig.model->progress());
    QCOMPARE(log.statuses.front(), std::optional<QString>("Looking for the Lumivar Collection…"));
    QCOMPARE(log.statuses.back(), std::nullopt);
    QSet<QString> copying;
    // The two checks above prove there are at least two entries, since one value cannot be both a
    // text and empty. What lies between them must be copy reports; mid(8) cuts off "Copying " and
    // leaves the file name.
    for (auto status = log.statuses.begin() + 1; status + 1 != log.statuses.end(); ++status) {
        QVERIFY(status->value().startsWith("Copying "));
        copying << status->value().mid(8);
    }
    // Each file of the copy is named at least once and nothing else is. Several reports for one
    // file are fine, because sets are compared.
    QCOMPARE(copying, fileNamesBelow(copy.path()));
    QCOMPARE(log.fractions.back(), std::nullopt);
    // The closing empty value has to go before the order is checked: an empty optional sorts below
    // every number, so at the end it would make a rising list look unsorted.
    log.fractions.pop_back();
    QCOMPARE(log.fractions.back(), std::optional(1.0));
    QVERIFY(std::is_sorted(log.fractions.begin(), log.fractions.end()));
}

// Under the busy line: how much of the bytes this import copies is done.
void ImportFlowTest::theCaptionSaysHowMuchOfHowMuch()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    TempDir copy;
    makeCollection(copy.path());
    // The bare collection is too small for a figure with one decimal and would read 0.0. Another
    // 120'000'000 bytes are 0.12 GB, which shows.
    writeSizedFile(copy / "Data/KORRATHDATA/EMBERIS/NOTES.TXT", 120'000'000);
    // Counted from the disk after the large file is written, so the expected total follows
    // whatever makeCollection() puts there. Folders add nothing.
    long long total = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(copy.path()))
        total += entry.is_regular_file() ? static_cast<long long>(entry.file_size()) : 0;
    // Fraction and caption are read in the same emission, so each pair belongs together.
    std::vector<std::pair<std::optional<double>, QString>> seen;
    QObject::connect(rig.model.get(), &AppModel::progressChanged,
                     [&] { seen.emplace_back(rig.model->progress(), rig.model->progressDetail()); });

    rig.model->add({fileUrl(copy.path())});
    QVERIFY(rig.waitForMessage());

    // The end of the import clears the bar and the caption together; that pair is taken off so
    // that the last real report can be checked.
    QCOMPARE(seen.back(), std::make_pair(std::optional<double>(), QString()));
    seen.pop_back();
    const QString of = " of " + QString::fromStdString(gigabytes(total)) + " GB";
    QCOMPARE(seen.back().second, QString::fromStdString(gigabytes(total)) + of);
    for (const auto& [fraction, detail] : seen) {
        // The bytes done are worked back from the fraction: 0.5 of a total of 120'000'000 gives
        // 60'000'000.
        const long long done = static_cast<long long>(fraction.value_or(0) * static_cast<double>(total));
        // The time left, if there is one, follows " ·" and is cut off here. Without it indexOf()
        // gives -1, and left(-1) returns the whole caption.
        if (fraction)
            QCOMPARE(detail.left(detail.indexOf(" ·")), QString::fromStdString(gigabytes(done)) + of);
        else
            QCOMPARE(detail, QString());
    }
}

// Once the pace has been seen for long enough, the caption says how long
// the rest takes: here each report comes an hour after the one before.
void ImportFlowTest::theCaptionGainsTheTimeLeft()
{
    // Declared before the rig, so it outlives the model that reads it through the clock.
    TimeLeft::Clock::time_point now = TimeLeft::Clock::now();
    ModelRig rig;
    // Each reading moves the time on: the first gives the start plus one hour, the second the
    // start plus two. The model asks the rig's clock on every call, so replacing it after
    // construction still takes effect.
    rig.clock = [&now] { return now += std::chrono::hours(1); };
    QVERIFY(rig.refreshed());
    TempDir copy;
    makeCollection(copy.path());
    writeSizedFile(copy / "Data/KORRATHDATA/EMBERIS/NOTES.TXT", 120'000'000);
    QStringList details;
    QObject::connect(rig.model.get(), &AppModel::progressChanged, [&] {
        // The last emission clears the bar and has no caption worth keeping.
        if (rig.model->progress())
            details << rig.model->progressDetail();
    });

    rig.model->add({fileUrl(copy.path())});
    QVERIFY(rig.waitForMessage());

    QVERIFY2(details.size() >= 3, qPrintable(details.join(" | ")));
    QVERIFY2(!details.front().contains(" · "), qPrintable(details.front()));  // one report: no pace yet
    // Matches all three ways of writing the time, such as "0.1 of 0.1 GB · about 2 h 5 min left",
    // "about 2 h left" and "about 5 min left".
    static const QRegularExpression estimate(
        QStringLiteral("^[0-9.]+ of [0-9.]+ GB · about [0-9]+ (min|h|h [0-9]+ min) left$"));
    // One caption with an estimate is enough, so the test does not fix how many reports the model
    // needs before it gives one.
    QVERIFY2(std::any_of(details.begin(), details.end(),
                         [](const QString& detail) { return estimate.match(detail).hasMatch(); }),
             qPrintable(details.join(" | ")));
}

void ImportFlowTest::chooseFilesAsksThenImports()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    TempDir copy;
    // One title without its videos, so the banner must carry a note between the list of titles and
    // the closing sentence.
    makeCollection(copy.path(), {.titles = {"SY"}, .movies = false});
    rig.dialog->answer = fileUrl(copy.path());
    rig.model->chooseFiles();
    const FolderDialogOptions expected{
        .message = "Choose the Korrath Lumivar Collection's folder (it has a folder called Data inside).",
        .confirmTitle = "Add"};
    // Comparing the whole list also proves that the dialog was opened just once.
    QCOMPARE(rig.dialog->asked, QList{expected});
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message()->text,
             QStringLiteral(
                 "Added: Sylvane. The lumivar videos for Sylvane (MOVIES_SY.MEG) were not there. Ready to play."));
}

// The dialog runs without an event loop of its own: an import dropped while
// it is open makes the model busy, and the answer then starts nothing.
void ImportFlowTest::anAnswerThatComesWhileBusyStartsNothing()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    TempDir copy;
    openHeldDialog(rig, copy.path());
    rig.model->add({fileUrl(copy.path())});
    // Set up after add(), so it records only what the late answer causes.
    ChangeRecorder recorder(*rig.model);
    // True means an answer was still awaited and has now been given, so the silence checked next
    // is the model's own doing.
    QVERIFY(rig.dialog->reply());
    QCOMPARE(recorder.emitted(), QStringList());
    QCOMPARE(rig.model->status(), std::optional<QString>("Looking for the Lumivar Collection…"));
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message()->kind, Message::Kind::Info);
    // A second import started by the answer would still be at work or have set the busy line
    // again; once everything has settled there must be none.
    QVERIFY(rig.settle());
    QVERIFY(!rig.model->status());
}

void ImportFlowTest::anAnswerThatComesAfterTheModelDoesNothing()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    TempDir copy;
    openHeldDialog(rig, copy.path());
    // The dialog still holds the model's callback. Calling it after the model is gone must neither
    // touch the model nor start a copy, so no game data folder appears.
    rig.model.reset();
    QVERIFY(rig.dialog->reply());
    QVERIFY(rig.settle());
    QVERIFY(!std::filesystem::exists(Places::gameData()));
}

// File names are bytes: a folder whose name is Latin-1, dropped as the
// desktop spells it (percent-encoded), is the folder the importer reads.
void ImportFlowTest::aDroppedFolderNamedInAnotherEncodingIsImported()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    TempDir copy;
    // The single byte E9 is é in Latin-1 but is not valid UTF-8 on its own.
    const std::filesystem::path folder = copy / "Collection caf\xe9";
    makeCollection(folder);
    // Built from encoded bytes, because decoding the name to a QString as UTF-8 would lose the
    // byte E9.
    const QUrl dropped =
        QUrl::fromEncoded("file://" + QByteArray::fromStdString(copy.path().string()) + "/Collection%20caf%E9");
    rig.model->add({dropped});
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message(),
             std::optional(Message{Message::Kind::Info, "Added: Emberis, Sylvane. Ready to play."}));
}

// Reports that were on their way when the user cancelled are dropped: the
// busy line stays "Cancelling…" until the import ends.
void ImportFlowTest::cancelKeepsCancellingUntilTheEnd()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    TempDir copy;
    makeCollection(copy.path());
    // At 128 MiB the file still has about 112 MiB to go when the loop below sees 16 MiB written,
    // so the cancel arrives in the middle of the copy.
    std::filesystem::resize_file(copy / "Data/MEGAFILES.XML", 128ll << 20);  // the first file copied
    BusyLog log(*rig.model);

    rig.model->add({fileUrl(copy.path())});
    // The event loop does not run here, so the reports of the chunks written
    // so far wait in the queue.
    const auto partial = sideFileOf((Places::gameData() / "MEGAFILES.XML").string(), 0);  // the first file copied
    QDeadlineTimer deadline(20000);
    std::error_code error;
    // Until the partial file exists, file_size() sets the error and returns the largest possible
    // number, which would pass for big enough; the check of `error` after it keeps the loop
    // waiting.
    while (std::filesystem::file_size(partial, error) < (16ll << 20) || error) {
        QVERIFY(!deadline.hasExpired());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    rig.model->cancelImport();
    QVERIFY(rig.waitForMessage());

    QCOMPARE(rig.model->message(), std::optional(Message{Message::Kind::Error, cancelled}));
    QVERIFY(rig.model->cancelling());
    // Exactly three values: a queued report that got through would add a "Copying" line here or a
    // fraction to the other list.
    const std::vector<std::optional<QString>> busyLine{"Looking for the Lumivar Collection…", "Cancelling…",
                                                       std::nullopt};
    QCOMPARE(log.statuses, busyLine);
    QVERIFY(log.fractions.empty());
}

void ImportFlowTest::cancelAfterTheEndChangesNothing()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    // An empty folder holds no collection, so this import ends quickly, with an error.
    TempDir empty;
    rig.model->add({fileUrl(empty.path())});
    QVERIFY(rig.waitForMessage());
    ChangeRecorder recorder(*rig.model);
    rig.model->cancelImport();
    QCOMPARE(recorder.emitted(), QStringList());
    QVERIFY(!rig.model->status());
    // The cancel that came too late must not stick to the next import, which starts with its usual
    // busy line.
    rig.model->add({fileUrl(empty.path())});
    QCOMPARE(rig.model->status(), std::optional<QString>("Looking for the Lumivar Collection…"));
    QVERIFY(rig.waitForMessage());
}

void ImportFlowTest::refusesGatedActionsWhileImporting()
{
    ModelRig rig;
    // With the game installed, being busy is what has to hold these actions back, not a missing
    // game.
    QVERIFY(rig.installGame());
    TempDir copy;
    makeCollection(copy.path());
    rig.model->add({fileUrl(copy.path())});
    QCOMPARE(rig.tryIdleOnlyActions(fileUrl(copy.path())), QStringList());
    QVERIFY(rig.dialog->asked.isEmpty());
    // removeGameData() was among the actions tried, so the folder must still be there.
    QVERIFY(std::filesystem::exists(Places::gameData()));
    QVERIFY(rig.waitForMessage());
}

void ImportFlowTest::importerFailuresArePassedOn()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    TempDir empty;
    rig.model->add({fileUrl(empty.path())});
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message(),
             std::optional(Message{Message::Kind::Error,
                                   "No Korrath Lumivar Collection was found there. Choose the game's folder (it has a "
                                   "folder called Data inside, with CONFIG.MEG in it): on a PC with Steam it is in "
                                   "steamapps/common."}));
}

void ImportFlowTest::platformErrorsStopTheImport()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    TempDir copy;
    makeCollection(copy.path());
    writeFile(copy / "not-a-folder");
    // The game's files are sent to a place that is a plain file, so creating anything below it
    // fails with the system's own error.
    rig.settings->setString(gameFilesFolderKey, (copy / "not-a-folder").string());
    rig.model->add({fileUrl(copy.path())});
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message()->kind, Message::Kind::Error);
    // The banner puts the importer's opening words before the system's text, and both parts are
    // checked.
    QVERIFY2(rig.model->message()->text.startsWith("The import stopped: "), qPrintable(rig.model->message()->text));
    QVERIFY2(rig.model->message()->text.contains("Not a directory"), qPrintable(rig.model->message()->text));
}

void ImportFlowTest::successText_data()
{
    // The names and types have to match the QFETCH lines in successText(), which look the columns
    // up by name.
    QTest::addColumn<QStringList>("done");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("text");
    QTest::newRow("two titles, ready") << QStringList{"A", "B"} << QStringList{} << true
                                       << "Added: A, B. Ready to play.";
    QTest::newRow("a note only") << QStringList{} << QStringList{"N."} << false << "N.";
    QTest::newRow("nothing but ready") << QStringList{} << QStringList{} << true << "Ready to play.";
    QTest::newRow("notes joined by spaces")
        << QStringList{"A"} << QStringList{"N1.", "N2."} << false << "Added: A. N1. N2.";
    // Only the tab at the front goes; the line break at the end stays.
    QTest::newRow("tabs trimmed, line breaks kept") << QStringList{} << QStringList{"\tN.\n"} << false << "N.\n";
}

void ImportFlowTest::successText()
{
    QFETCH(QStringList, done);
    QFETCH(QStringList, notes);
    QFETCH(bool, ready);
    QFETCH(QString, text);
    // The text is built from the outcome alone, so this test needs no rig.
    ImportOutcome outcome;
    for (const QString& entry : done)
        outcome.done.push_back(entry.toStdString());
    for (const QString& note : notes)
        outcome.notes.push_back(note.toStdString());
    QCOMPARE(outcome.successText(ready), text);
}

KORV_MODEL_TEST_MAIN(ImportFlowTest)
#include "ImportFlowTest.moc"
