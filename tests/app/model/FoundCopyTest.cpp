// Offering a copy of the collection that is already on this computer.
#include "FilePaths.h"
#include "ModelRig.h"

#include <condition_variable>

#include <QScopeGuard>

#include "core/gamedata/GameState.h"
#include "core/gamedata/Places.h"

using namespace korv;
using namespace korv::test;

namespace {

// A collection on a mounted drive, where the rig's search looks.
std::filesystem::path copyOnADrive(const CollectionLayout& layout = {})
{
    const auto root = drivesFolder() / "Backup/Games/Korrath Lumivar Collection";
    makeCollection(root, layout);
    // Canonical, because the tests compare this path as text with the one offered, and a link on
    // the way would spell it differently.
    return std::filesystem::canonical(root);
}

// Waits until the model offers what it should; an offer changes at most a
// few times, each after a search or a refresh.
bool offers(ModelRig& rig, const QString& expected)
{
    QSignalSpy spy(rig.model.get(), &AppModel::foundCopyChanged);
    while (rig.model->foundCopy() != expected) {
        // The limit of 20 seconds holds for each change, not for the whole wait: an offer that is
        // not the expected one starts it afresh.
        if (!spy.wait(20000))
            return false;
    }
    return true;
}

// Counts the searches, noting for each whether the game was installed when it ran.
struct SearchLog {
    // Guards sawGame, which the search fills on another thread while the test reads it.
    std::mutex lock;
    std::vector<bool> sawGame;

    std::size_t count()
    {
        std::lock_guard guard(lock);
        return sawGame.size();
    }
};

AppModel::CopySearch loggedSearch(const std::shared_ptr<SearchLog>& log)
{
    // The closure shares ownership of the log, so a search still running when the test returns has
    // somewhere to write. The entry is made before the real search starts, so a count of 1 means
    // begun, not finished.
    return [log, search = isolatedCopySearch()] {
        const bool installed = GameState::current().anyReady();
        {
            std::lock_guard guard(log->lock);
            log->sawGame.push_back(installed);
        }
        return search();
    };
}

// A search that holds until it is let go.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    // Both flags go from false to true and never back, so a gate serves for one hold: once open,
    // later calls of pass() go straight through.
    bool entered = false;
    bool open = false;

    void pass()
    {
        std::unique_lock guard(lock);
        entered = true;
        changed.notify_all();
        // The condition is checked before sleeping, so a release() that came before pass() is not
        // lost.
        changed.wait(guard, [this] { return open; });
    }
    bool waitUntilEntered()
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(20), [this] { return entered; });
    }
    void release()
    {
        std::lock_guard guard(lock);
        open = true;
        changed.notify_all();
    }
};

}  // namespace

class FoundCopyTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void offersACopyFoundOnADrive();
    void addFoundCopyImportsIt();
    void notOfferedOnceEverythingIsReady();
    void notOfferedWhenItWouldAddNothing();
    void nothingOfferedWhenNothingIsFound();
    void neverSearchesWhileAnImportRuns();
    void searchesAgainAfterARemoval();
    void theSearchDoesNotHoldUpTheMainThread();
};

// Runs after each test, failed ones included: a copy left on the drive would be found by the next
// test's search.
void FoundCopyTest::cleanup() { std::filesystem::remove_all(drivesFolder()); }

void FoundCopyTest::offersACopyFoundOnADrive()
{
    const auto copy = copyOnADrive();
    ModelRig rig;
    QVERIFY(offers(rig, pathText(copy)));
    QVERIFY(!rig.model->state().anyReady());
}

void FoundCopyTest::addFoundCopyImportsIt()
{
    const auto copy = copyOnADrive();
    ModelRig rig;
    QVERIFY(offers(rig, pathText(copy)));
    QSignalSpy messages(rig.model.get(), &AppModel::messageChanged);

    rig.model->addFoundCopy();
    QVERIFY(rig.model->status());
    QCOMPARE(rig.model->foundCopy(), QString());  // no offer while the import runs
    QVERIFY(messages.wait(60000));
    // The signal alone does not prove that a message is there, so the text is waited for before it
    // is compared.
    QTRY_VERIFY(rig.model->message());

    QCOMPARE(rig.model->message(),
             std::optional(Message{Message::Kind::Info, "Added: Emberis, Sylvane. Ready to play."}));
    QVERIFY(rig.model->state().anyReady());
    QCOMPARE(rig.model->foundCopy(), QString());
}

void FoundCopyTest::notOfferedOnceEverythingIsReady()
{
    const auto copy = copyOnADrive();
    ModelRig rig;
    QVERIFY(offers(rig, pathText(copy)));
    // Put in place behind the model's back, without an import: the model learns of it with the
    // refresh below.
    makeCollection(Places::gameFolder());
    rig.model->refresh();
    QVERIFY(rig.refreshed());
    QVERIFY(rig.model->state().anyReady());
    QCOMPARE(rig.model->foundCopy(), QString());
}

void FoundCopyTest::notOfferedWhenItWouldAddNothing()
{
    // Copy and game folder both hold EM alone. SY is still missing, so the offer goes not because
    // everything is ready but because this copy has nothing new.
    const auto copy = copyOnADrive({.titles = {"EM"}});
    ModelRig rig;
    QVERIFY(offers(rig, pathText(copy)));
    makeCollection(Places::gameFolder(), {.titles = {"EM"}});
    rig.model->refresh();
    QVERIFY(rig.refreshed());
    QVERIFY(!rig.model->state().isReady(*GameFiles::title("SY")));
    QCOMPARE(rig.model->foundCopy(), QString());
}

void FoundCopyTest::nothingOfferedWhenNothingIsFound()
{
    // A drive with a Data folder but no game files in it, which must not pass for a copy.
    std::filesystem::create_directories(drivesFolder() / "Empty Drive/Data");
    auto log = std::make_shared<SearchLog>();
    ModelRig rig({}, loggedSearch(log));
    QSignalSpy offersMade(rig.model.get(), &AppModel::foundCopyChanged);
    QTRY_COMPARE(log->count(), 1u);
    QCoreApplication::processEvents();
    QCOMPARE(offersMade.count(), 0);
    // With no offer standing, accepting it must start no import, so no busy line appears.
    rig.model->addFoundCopy();
    QVERIFY(!rig.model->status());
}

void FoundCopyTest::neverSearchesWhileAnImportRuns()
{
    const auto copy = copyOnADrive();
    auto log = std::make_shared<SearchLog>();
    ModelRig rig({}, loggedSearch(log));
    QSignalSpy messages(rig.model.get(), &AppModel::messageChanged);
    // Before the model has had a turn: its first search comes while the import runs.
    rig.model->add({fileUrl(copy)});
    QVERIFY(messages.wait(60000));
    QTRY_VERIFY(log->count() >= 1);
    // Held to the end of the test, since a later search could add to the list while it is
    // compared.
    std::lock_guard guard(log->lock);
    // The expected list has the same length with all entries true: after two searches it is {true,
    // true}. One search that ran before the game was in place would put a false in it.
    QCOMPARE(log->sawGame, std::vector<bool>(log->sawGame.size(), true));
}

void FoundCopyTest::searchesAgainAfterARemoval()
{
    const auto copy = copyOnADrive();
    auto log = std::make_shared<SearchLog>();
    ModelRig rig({}, loggedSearch(log));
    QVERIFY(rig.installGame());
    QTRY_COMPARE(log->count(), 1u);
    QCOMPARE(rig.model->foundCopy(), QString());

    rig.model->removeGameData();
    // The count must reach exactly 2: one search from the start and one that the removal causes.
    QTRY_COMPARE(log->count(), 2u);
    QVERIFY(offers(rig, pathText(copy)));
}

void FoundCopyTest::theSearchDoesNotHoldUpTheMainThread()
{
    // Shared by the search and the scope guard. The guard is declared after the rig, so on an
    // early return it opens the gate before the rig is destroyed; otherwise the held search could
    // keep the rig waiting.
    auto gate = std::make_shared<Gate>();
    const std::filesystem::path copy = "/elsewhere/Korrath";
    ModelRig rig({}, [gate, copy] {
        gate->pass();
        return std::vector<FoundCopy>{{copy, {GameFiles::title("EM")}, {}}};
    });
    // Whatever happens below, the rig can wait for the search as it goes.
    const auto letGo = qScopeGuard([gate] { gate->release(); });
    QVERIFY(rig.refreshed());
    QVERIFY(gate->waitUntilEntered());
    // This refresh completes while the search is still held at the gate, which it could not do if
    // the two shared a thread. There is no offer until the search returns.
    rig.model->refresh();
    QVERIFY(rig.refreshed());
    QCOMPARE(rig.model->foundCopy(), QString());
    gate->release();
    QVERIFY(offers(rig, pathText(copy)));
}

KORV_MODEL_TEST_MAIN(FoundCopyTest)
#include "FoundCopyTest.moc"
