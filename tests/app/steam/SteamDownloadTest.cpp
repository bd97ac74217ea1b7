#include <QCoreApplication>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>

#include "TestSupport.h"
#include "app/steam/SteamDownload.h"
#include "core/gamedata/GameFilesLock.h"
#include "core/gamedata/Places.h"
#include "core/system/Bundle.h"

namespace korv {

namespace fs = std::filesystem;

namespace {

// Ends the messages for a tool's failure line and for a stop. The message for an account that does
// not own the game goes without it.
const QString kept = " What was downloaded is kept: sign in again to finish.";

// What a run reported, as short texts, and whether every delivery came on
// the main thread.
struct Events {
    // Declared ahead of the queue, which is created with its address and is destroyed before it.
    QObject owner;
    std::shared_ptr<MainQueue> queue = MainQueue::create(&owner);
    QStringList texts;
    QList<QImage> codes;
    bool offMainThread = false;

    SteamDownload::Report report()
    {
        // The callback holds a pointer to this object, so an Events must outlive the attempt it is
        // given to. The tests declare it first for that reason.
        return [this](const SteamDownload::Event& event) {
            // Stays true once a single delivery has come on another thread, however many good ones
            // follow.
            offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
            texts << describe(event);
            if (auto* qr = std::get_if<SteamDownload::Qr>(&event))
                codes << qr->image;
        };
    }
    // Closed before the members that the callback writes to are destroyed.
    ~Events() { queue->close(); }

    // Looks at the last text alone, so anything delivered after the end would make this false
    // again.
    bool ended() const { return !texts.isEmpty() && (texts.last().startsWith("failed") || texts.last() == "finished"); }

    static QString describe(const SteamDownload::Event& event)
    {
        if (auto* p = std::get_if<SteamDownload::Progress>(&event))
            return "progress " + p->file;
        if (auto* f = std::get_if<SteamDownload::Failed>(&event))
            return "failed " + f->message;
        // The order is that of the variant's alternatives, because index() picks the name. An
        // alternative added or moved there needs the same change here. The entries for progress
        // and failed only hold their places, as both are dealt with above.
        static const char* names[] = {"qr", "progress", "failed", "connecting", "signedIn", "finished"};
        return names[event.index()];
    }
};

std::vector<std::string> lines(const fs::path& file)
{
    // A file that cannot be opened gives an empty list.
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The live (not yet ended) processes of a process group.
std::vector<pid_t> groupMembers(pid_t group)
{
    std::vector<pid_t> members;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::string stat = test::readFile(entry.path() / "stat");  // empty for what is no process
        // The command name stands in parentheses and may hold spaces or parentheses itself, so the
        // fields are counted from the last one. In "42 (a) b) S 1 42" the scan starts after "b)"
        // and reads state S, parent 1 and group 42.
        std::size_t end = stat.rfind(')');
        if (end == std::string::npos)
            continue;
        char state = 0;
        int parent = 0, processGroup = 0;
        // An ended process stays listed as Z until its parent has reaped it, and is left out. The
        // group asked for must not be the test's own: /proc/self is listed too, and its name is
        // not a number.
        if (std::sscanf(stat.c_str() + end + 1, " %c %d %d", &state, &parent, &processGroup) == 3 &&
            processGroup == group && state != 'Z')
            members.push_back(std::stoi(entry.path().filename().string()));
    }
    return members;
}

}  // namespace

class SteamDownloadTest : public QObject {
    Q_OBJECT

private:
    // Holds all that the tests write: the support folder, the depot, the record and the isolated
    // home.
    test::TempDir root_;
    fs::path home() const { return root_ / "korv"; }
    fs::path game() const { return home() / "Game"; }
    // Expected to exist while the tool is signed in and to be gone after every ending that is
    // tested.
    fs::path isolatedStorage() const { return root_ / "home/.local/share/IsolatedStorage"; }
    fs::path record() const { return root_ / "record.txt"; }

    // Runs an attempt to its end with the stand-in in the given mode.
    static void run(Events& events, const QByteArray& mode = "success", FreeSpaceProbe probe = {})
    {
        // Set before start(), since the tool learns its mode from the environment.
        qputenv("FAKE_DEPOT_MODE", mode);
        // Destroyed when run() returns, so callers look at the folders after the attempt has ended
        // and its object is gone.
        SteamDownload download(events.report(), events.queue);
        if (probe)
            download.setFreeSpaceProbe(std::move(probe));
        // A check that fails in here returns from run() only; the calling test carries on with the
        // texts received so far.
        QVERIFY(download.start().ok());
        QVERIFY(events.texts.isEmpty());  // events come through the event loop, never inside start()
        QTRY_VERIFY_WITH_TIMEOUT(events.ended(), 20000);
        QCoreApplication::processEvents();  // nothing may follow the end
    }

private slots:
    void initTestCase()
    {
        // An entry without a value means that the variable must be unset, not set to an empty
        // text.
        for (const auto& [name, value] : test::isolatedEnvironment(root_.path()))
            value ? qputenv(name.c_str(), QByteArray::fromStdString(*value)) : qunsetenv(name.c_str());
        qputenv("KORV_HOME", QByteArray::fromStdString(home().string()));
        qputenv("KORV_DEPOTDOWNLOADER", FAKE_DEPOTDOWNLOADER);
        qputenv("FAKE_DEPOT", QByteArray::fromStdString((root_ / "depot").string()));
        qputenv("FAKE_DEPOT_RECORD", QByteArray::fromStdString(record().string()));
        test::makeCollection(root_ / "depot");
        // These three lie among the wanted files in the depot, so a download that ignored the file
        // list would bring them along.
        test::writeFile(root_ / "depot/Data/KORRATHDATA/SYLVANE/CD1/README.TXT", "not selected");
        test::writeFile(root_ / "depot/Data/KORRATHDATA/SYLVANE/MAPS/X.MIX", "not selected");
        test::writeFile(root_ / "depot/Data/EXTRA.BIN", "not selected");
        // If this fails, Qt Test runs none of the tests, which would otherwise look in one folder
        // while the download wrote to another.
        QCOMPARE(Places::support(), home());
    }

    void init()
    {
        // Runs before each data row too, so no row finds files that an earlier one fetched.
        fs::remove_all(home());
        fs::remove(record());
        // Some tests point this elsewhere or unset it. PATH is not put back here; a test that
        // changes it restores it itself.
        qputenv("KORV_DEPOTDOWNLOADER", FAKE_DEPOTDOWNLOADER);
    }

    void finishesWithTheSelectedFiles_data()
    {
        QTest::addColumn<QByteArray>("mode");
        // How many progress events the mode brings beyond one for each selected file.
        QTest::addColumn<int>("extraProgress");
        QTest::newRow("whole lines") << QByteArray("success") << 0;
        QTest::newRow("odd chunks, CR LF, an invalid byte") << QByteArray("chunked") << 1;
    }

    void finishesWithTheSelectedFiles()
    {
        QFETCH(QByteArray, mode);
        QFETCH(int, extraProgress);
        Events events;
        run(events, mode);

        const int selected = 14 + 4;  // shared files and archives, and the landmarks
        QStringList expected{"connecting", "qr", "qr", "signedIn"};
        QCOMPARE(events.texts.mid(0, 4), expected);
        // Four opening events, one for each of the 18 files, the extra ones and the end: 23 texts
        // for whole lines, 24 for odd chunks.
        QCOMPARE(events.texts.size(), 4 + selected + extraProgress + 1);
        QCOMPARE(events.texts.last(), QString("finished"));
        QVERIFY(events.texts.contains("progress CONFIG.MEG"));
        QVERIFY(events.texts.contains("progress TARVEK.MIX"));
        // The invalid byte must arrive as the replacement character, without costing the line or
        // the ones after it. In the other row the name must be absent.
        QCOMPARE(events.texts.contains(QString("progress BAD\uFFFDNAME.MEG")), extraProgress == 1);
        QVERIFY(!events.offMainThread);
        // The two "qr" texts above ensure that there are images to look at. A module is 8 pixels
        // wide and the border 4 modules, so the smallest code measures (21 + 2 * 4) * 8 = 232
        // pixels. The border covers pixels 0 to 31, which makes (32, 32) the first pixel of the
        // code proper.
        for (const QImage& code : events.codes) {
            QCOMPARE(code.format(), QImage::Format_Grayscale8);
            QCOMPARE(code.width(), code.height());
            QVERIFY(code.width() >= 8 * 29);  // 21 modules and the border
            QCOMPARE(code.pixelColor(0, 0), QColor(Qt::white));
            QCOMPARE(code.pixelColor(8 * 4, 8 * 4), QColor(Qt::black));  // the finder pattern's corner
        }

        QCOMPARE(test::readFile(game() / "Data/CONFIG.MEG"), std::string("CONFIG.MEG"));
        QVERIFY(fs::exists(game() / "Data/KORRATHDATA/SYLVANE/CD1/MAIN.MIX"));
        QVERIFY(!fs::exists(game() / "Data/KORRATHDATA/SYLVANE/CD1/README.TXT"));
        QVERIFY(!fs::exists(game() / "Data/KORRATHDATA/SYLVANE/MAPS"));
        QVERIFY(!fs::exists(game() / "Data/EXTRA.BIN"));
        // The tool's own folder goes once everything is there. After a failure or a stop it stays,
        // as the tests below check.
        QVERIFY(!fs::exists(game() / ".DepotDownloader"));
        QVERIFY(!fs::exists(isolatedStorage()));
        QCOMPARE(test::readFile(home() / "steam-files.txt"), DownloadFiles::fileList());
    }

    void runsTheToolWithItsArgumentsInTheSupportFolder()
    {
        // An old list is already in place; the last comparison fails if any of it survives the new
        // one.
        test::writeFile(home() / "steam-files.txt", std::string(100000, 'x'));
        Events events;
        run(events);
        // The first entry is the working folder, and the arguments follow in order.
        std::vector<std::string> expected{home().string(),
                                          "-app",
                                          KORV_STEAM_APP_ID,
                                          "-depot",
                                          KORV_STEAM_DEPOT_ID,
                                          "-os",
                                          "windows",
                                          "-qr",
                                          "-filelist",
                                          (home() / "steam-files.txt").string(),
                                          "-dir",
                                          game().string(),
                                          "-max-downloads",
                                          "8"};
        std::vector<std::string> recorded = lines(record());
        // The first line recorded is the process id, which differs from run to run, so the
        // comparison starts at the second.
        QCOMPARE(std::vector<std::string>(recorded.begin() + 1, recorded.end()), expected);
        QCOMPARE(test::readFile(home() / "steam-files.txt"), DownloadFiles::fileList());
    }

    void reportsHowTheToolFailed_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("message");
        // Here the tool's own words are replaced by an explanation; in the next row they are
        // passed on after a fixed opening.
        QTest::newRow("not owned") << QByteArray("notowned")
                                   << QString("This Steam account does not own the Korrath Lumivar Collection, so "
                                              "Steam will not give out its files. Buy it on Steam (or use your "
                                              "Halvard app copy: add its folder instead). A copy shared through "
                                              "Steam Family can't be downloaded this way.");
        QTest::newRow("failure line") << QByteArray("fail")
                                      << "The Steam download stopped: Unable to login to Steam3: TryAnotherCM" + kept;
    }

    void reportsHowTheToolFailed()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QString, message);
        Events events;
        run(events, mode);
        QCOMPARE(events.texts.first(), QString("connecting"));
        QCOMPARE(events.texts.last(), "failed " + message);
        // The partial download stays for the next attempt, while the sign-in data is removed even
        // though the attempt failed.
        QVERIFY(fs::exists(game() / ".DepotDownloader"));
        QVERIFY(!fs::exists(isolatedStorage()));
    }

    // A tool that ignores the stop, with the helper it started, is killed
    // after the grace: the attempt ends as the user asked either way.
    void stopsWhenTheOwnerStops_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("processes");  // in the tool's group
        QTest::newRow("a tool that ends when asked") << QByteArray("hang") << 1;
        QTest::newRow("a tool that ignores it") << QByteArray("stubborn") << 2;
    }

    void stopsWhenTheOwnerStops()
    {
        QFETCH(QByteArray, mode);
        QFETCH(int, processes);
        qputenv("FAKE_DEPOT_MODE", mode);
        Events events;
        SteamDownload download(events.report(), events.queue);
        download.start();
        // Waiting for the sign-in makes sure that there is a running tool to stop and stored data
        // to remove.
        QTRY_VERIFY_WITH_TIMEOUT(events.texts.contains("signedIn"), 20000);
        QVERIFY(fs::exists(isolatedStorage()));
        pid_t tool = std::stoi(lines(record()).at(0));
        // Retried, because a helper may appear a little after the sign-in is reported. Counting it
        // first gives the empty group checked below its meaning.
        QTRY_COMPARE(groupMembers(tool).size(), std::size_t(processes));  // the tool leads its own group
        download.stop();
        // The limit has to leave room for the grace that a stubborn tool is given before it is
        // killed.
        QTRY_VERIFY_WITH_TIMEOUT(events.ended(), 15000);
        QCOMPARE(events.texts.last(), "failed The Steam download was stopped." + kept);
        QCOMPARE(groupMembers(tool), std::vector<pid_t>{});
        QVERIFY(!fs::exists(isolatedStorage()));
        QVERIFY(fs::exists(game() / ".DepotDownloader"));
    }

    void droppingARunningAttemptEndsTheTool_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::newRow("a tool that ends when asked") << QByteArray("hang");
        QTest::newRow("a tool that ignores it") << QByteArray("stubborn");
    }

    void droppingARunningAttemptEndsTheTool()
    {
        QFETCH(QByteArray, mode);
        qputenv("FAKE_DEPOT_MODE", mode);
        Events events;
        // Held by pointer so that the test can destroy the attempt while its tool still runs.
        auto download = std::make_unique<SteamDownload>(events.report(), events.queue);
        download->start();
        QTRY_VERIFY_WITH_TIMEOUT(events.texts.contains("signedIn"), 20000);
        pid_t tool = std::stoi(lines(record()).at(0));
        // The destructor has to wait for the tool's end, since the checks that follow do not
        // retry.
        download.reset();
        // Signal 0 sends nothing and only asks whether the process exists. One that had ended but
        // was not reaped would still be found, and the call would return 0.
        QCOMPARE(::kill(tool, 0), -1);  // ended and reaped
        QCOMPARE(errno, ESRCH);
        QCOMPARE(groupMembers(tool), std::vector<pid_t>{});
        QVERIFY(!fs::exists(isolatedStorage()));
        QCoreApplication::processEvents();  // delivers whatever was sent before the end
        // A dropped attempt reports neither a failure nor a finish, unlike one that was stopped.
        QVERIFY(!events.ended());
    }

    void missingToolCannotStart()
    {
        qputenv("KORV_DEPOTDOWNLOADER", QByteArray::fromStdString((root_ / "no-such-tool").string()));
        QVERIFY(!SteamDownload::available());
        Events events;
        // run() also requires start() to succeed, so a missing tool is reported as an event after
        // "connecting" and not by the return value.
        run(events);
        QCOMPARE(events.texts.size(), 2);
        QCOMPARE(events.texts[0], QString("connecting"));
        QVERIFY2(events.texts[1].startsWith("failed Steam download could not start: "), qPrintable(events.texts[1]));
        // Some reason must follow the opening words; its wording is left open.
        QVERIFY(events.texts[1].size() > QString("failed Steam download could not start: ").size());
    }

    void programFollowsTheEnvironment()
    {
        QCOMPARE(SteamDownload::program(), QString(FAKE_DEPOTDOWNLOADER));
        QVERIFY(SteamDownload::available());
        qputenv("KORV_DEPOTDOWNLOADER", QByteArray::fromStdString((root_ / "depot").string()));
        QVERIFY(!SteamDownload::available());  // a folder is no tool
        qunsetenv("KORV_DEPOTDOWNLOADER");
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString((root_ / "no-tools").string()));
        // With the variable unset and nothing on PATH, the answer is the place in the bundle,
        // whether or not a tool is there.
        QCOMPARE(SteamDownload::program().toStdString(),
                 (Bundle::root() / "Contents/Helpers/DepotDownloader").string());
        QVERIFY(!SteamDownload::available());
        qputenv("PATH", path);
    }

    // Without the variable and without a tool in the bundle, the first
    // executable DepotDownloader on PATH is run.
    void programIsFoundOnThePath()
    {
        qunsetenv("KORV_DEPOTDOWNLOADER");
        // Comes first on PATH with the right name but is not executable, so the search has to pass
        // over it.
        const fs::path notRunnable = root_ / "path/a/DepotDownloader";
        const fs::path runnable = root_ / "path/b/DepotDownloader";
        test::writeFile(notRunnable, "#!/bin/sh\n");
        fs::create_directories(runnable.parent_path());
        fs::copy_file(FAKE_DEPOTDOWNLOADER, runnable, fs::copy_options::overwrite_existing);
        const QByteArray path = qgetenv("PATH");
        // The old PATH stays at the end for whatever else is looked up there during the run.
        qputenv("PATH", QByteArray::fromStdString(notRunnable.parent_path().string() + ":" +
                                                  runnable.parent_path().string() + ":" + path.toStdString()));
        const QString found = SteamDownload::program();
        const bool offered = SteamDownload::available();
        Events events;
        run(events);
        // Restored before the comparisons, because a failed one returns at once and would leave
        // the changed PATH to later tests.
        qputenv("PATH", path);

        QCOMPARE(found.toStdString(), runnable.string());
        QVERIFY(offered);
        QCOMPARE(events.texts.last(), QString("finished"));
    }

    void notEnoughRoomStartsNothing_data()
    {
        QTest::addColumn<qint64>("have");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<QString>("needed");
        QTest::newRow("nothing fetched") << qint64(0) << qint64(16'000'000'000) << "18.1 GB is needed and 16.0 GB";
        // With 18 GB already there the need does not shrink to the remaining 0.1 GB but stays at
        // 1.0 GB, so 0.9 GB free is still too little.
        QTest::newRow("all fetched") << qint64(18'000'000'000) << qint64(900'000'000) << "1.0 GB is needed and 0.9 GB";
    }

    void notEnoughRoomStartsNothing()
    {
        QFETCH(qint64, have);
        QFETCH(qint64, free);
        QFETCH(QString, needed);
        test::writeFile(game() / "Data/CONFIG.MEG");
        fs::resize_file(game() / "Data/CONFIG.MEG", have);  // sparse: only its size counts
        fs::path probed;
        Events events;
        // Stands in for the real disk and notes which folder was asked about. The captured locals
        // outlive the attempt, which ends inside run().
        run(events, "success", [&](const fs::path& folder) {
            probed = folder;
            return std::optional<long long>(free);
        });
        // The refusal is the only event: not even "connecting" comes before it.
        QCOMPARE(events.texts, QStringList{"failed There is not enough room: about " + needed +
                                           " is free. Free some space, or choose another drive (Maintenance, Keep "
                                           "Game Files On\u2026)."});
        QCOMPARE(probed, home());
        QVERIFY(!fs::exists(record()));
        // The file list is written even though no tool is started.
        QCOMPARE(test::readFile(home() / "steam-files.txt"), DownloadFiles::fileList());
    }

    void unknownFreeSpaceStartsTheTool()
    {
        Events events;
        // An empty optional means that the free space could not be found out, which must not hold
        // the download back.
        run(events, "success", [](const fs::path&) { return std::optional<long long>(); });
        QCOMPARE(events.texts.last(), QString("finished"));
    }

    // Another run changes the game files: nothing is written, no tool runs.
    void anotherRunHoldingTheGameFilesRefusesTheStart()
    {
        // The lock is taken in this same process, so it has to exclude a second holder here and
        // not just another program.
        std::optional<GameFilesLock> otherRun = GameFilesLock::take(game());
        QVERIFY(otherRun);
        Events events;
        SteamDownload download(events.report(), events.queue);
        const Result<> started = download.start();
        // Refused through the return value, with no event, unlike a missing tool or a lack of
        // room.
        QCOMPARE(started, Result<>::failure(GameFilesLock::busyText()));
        QCoreApplication::processEvents();
        QCOMPARE(events.texts, QStringList());
        // Holding the lock does not create the game folder either.
        QVERIFY(!fs::exists(game()));
        QVERIFY(!fs::exists(home() / DownloadFiles::fileListName));
        QVERIFY(!fs::exists(record()));
    }

    // From the start to the last event, and no longer.
    void theGameFilesStayLockedWhileTheAttemptRuns()
    {
        qputenv("FAKE_DEPOT_MODE", "success");
        Events events;
        SteamDownload download(events.report(), events.queue);
        QVERIFY(download.start().ok());
        // Tried straight after start() returns: the lock must be held by then, not only once the
        // tool is running.
        QVERIFY(!GameFilesLock::take(game()));
        QTRY_VERIFY_WITH_TIMEOUT(events.ended(), 20000);
        QCOMPARE(events.texts.last(), QString("finished"));
        // Tried without waiting while the attempt still exists, so the lock must be free by the
        // time the last event is delivered.
        QVERIFY(GameFilesLock::take(game()));
    }

    void unwritableSupportFolderCannotStart()
    {
        // A plain file under the folder's name keeps the folder from being created. init() removes
        // it before the next test.
        test::writeFile(home(), "a file where the folder should be");
        Events events;
        run(events);
        // The failure is the only event here, whereas a missing tool is reported after
        // "connecting".
        QCOMPARE(events.texts.size(), 1);
        QVERIFY2(events.texts[0].startsWith("failed Steam download could not start: "), qPrintable(events.texts[0]));
    }
};

}  // namespace korv

// Creates a QCoreApplication, which gives the tests their event loop without a display; QImage
// needs no more than that.
QTEST_GUILESS_MAIN(korv::SteamDownloadTest)
#include "SteamDownloadTest.moc"
