// The title rows' model: one row per title with what the state says of it,
// and only the rows that change announced.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "app/model/TitleList.h"
#include "core/gamedata/GameFiles.h"

using namespace korv;

namespace {

// Every shared file there, and the titles whose own files and videos are.
GameState stateWith(std::set<std::string> installed, std::set<std::string> videos = {})
{
    // With missing empty, a title in installed counts as ready. Tests that need a shared file
    // missing fill that field in afterwards.
    return {.missing = {}, .any = true, .installed = std::move(installed), .videos = std::move(videos)};
}

// The rows named by the dataChanged signals a spy took, each signal one
// row with the roles of the state.
QList<int> changedRows(const QSignalSpy& spy)
{
    // The roles that depend on the state; key and name are fixed for a row. Lists compare element
    // by element, so the model must send the roles in this order.
    const QList<int> stateRoles{TitleList::ReadyRole, TitleList::AddedRole, TitleList::VideosRole,
                                TitleList::StatusTextRole};
    QList<int> rows;
    // A recorded signal holds the arguments of dataChanged: top left index, bottom right index,
    // roles.
    for (const QList<QVariant>& signal : spy) {
        const auto top = signal[0].value<QModelIndex>();
        const auto bottom = signal[1].value<QModelIndex>();
        // No row is -1, so this result never equals an expected list. One signal spanning rows 0
        // to 1 therefore gives {-1} and fails, where two signals of one row each give {0, 1}.
        if (top.row() != bottom.row() || signal[2].value<QList<int>>() != stateRoles)
            return {-1};
        rows << top.row();
    }
    return rows;
}

}  // namespace

// Lets a GameState travel through the test table as a QVariant. The macro specialises a Qt
// template, so it stands outside any namespace.
Q_DECLARE_METATYPE(GameState)

class TitleListTest : public QObject {
    Q_OBJECT

private slots:
    void rowsAreTheTitlesInOrder();
    void aRowShowsItsTitlesState_data();
    void aRowShowsItsTitlesState();
    void onlyTheRowsThatChangeAreAnnounced();
};

void TitleListTest::rowsAreTheTitlesInOrder()
{
    TitleList list;
    // Checks the model's consistency now and at each change it signals, and reports a breach as a
    // test failure.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.data(list.index(0), TitleList::KeyRole), QVariant("EM"));
    QCOMPARE(list.data(list.index(0), TitleList::NameRole), QVariant("Emberis"));
    QCOMPARE(list.data(list.index(1), TitleList::KeyRole), QVariant("SY"));
    QCOMPARE(list.data(list.index(1), TitleList::NameRole), QVariant("Sylvane"));
    const QHash<int, QByteArray> names = list.roleNames();
    QCOMPARE(names.value(TitleList::KeyRole), "key");
    QCOMPARE(names.value(TitleList::NameRole), "name");
    QCOMPARE(names.value(TitleList::ReadyRole), "ready");
    QCOMPARE(names.value(TitleList::AddedRole), "added");
    QCOMPARE(names.value(TitleList::VideosRole), "videos");
    QCOMPARE(names.value(TitleList::StatusTextRole), "statusText");
    // There are two rows, so index(2) is invalid, and data() must answer with an empty value
    // instead of reading past the last title.
    QVERIFY(!list.data(list.index(2), TitleList::KeyRole).isValid());
    // A role the list does not know gives an empty value too.
    QVERIFY(!list.data(list.index(0), Qt::UserRole + 100).isValid());
}

void TitleListTest::aRowShowsItsTitlesState_data()
{
    QTest::addColumn<GameState>("state");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("added");
    QTest::addColumn<bool>("videos");
    QTest::addColumn<QString>("text");
    GameState sharedMissing = stateWith({"EM"}, {"EM"});
    // One missing shared file is enough to keep a title from being ready, however complete its own
    // files are.
    sharedMissing.missing = {GameFiles::required().front()};
    QTest::newRow("ready with videos") << stateWith({"EM"}, {"EM"}) << true << true << true << "Ready to play";
    QTest::newRow("ready without videos")
        << stateWith({"EM"}) << true << true << false << "Ready to play (without the lumivar videos)";
    // Added depends on the title's own files alone, so it stays true here while ready turns false.
    QTest::newRow("added, shared files missing")
        << sharedMissing << false << true << true << "Waiting for the shared files";
    // Videos are tracked apart from the title's files: they can be there without making the title
    // added.
    QTest::newRow("only its videos there")
        << stateWith({}, {"EM"}) << false << false << true << "Not added: its files were not in the copy you added";
    // Here any is false as well, yet the row reads the same as in the case above.
    QTest::newRow("nothing there") << GameState{} << false << false << false
                                   << "Not added: its files were not in the copy you added";
}

// The first title's row follows the state; the other title, never in it,
// stays not added.
void TitleListTest::aRowShowsItsTitlesState()
{
    QFETCH(GameState, state);
    QFETCH(bool, ready);
    QFETCH(bool, added);
    QFETCH(bool, videos);
    QFETCH(QString, text);
    TitleList list;
    // A new list is handed the state directly, so each table row is tested with no earlier state
    // behind it.
    list.show(state);
    const QModelIndex first = list.index(0);
    QCOMPARE(list.data(first, TitleList::ReadyRole), QVariant(ready));
    QCOMPARE(list.data(first, TitleList::AddedRole), QVariant(added));
    QCOMPARE(list.data(first, TitleList::VideosRole), QVariant(videos));
    QCOMPARE(list.data(first, TitleList::StatusTextRole), QVariant(text));
    const QModelIndex second = list.index(1);
    QCOMPARE(list.data(second, TitleList::ReadyRole), QVariant(false));
    QCOMPARE(list.data(second, TitleList::AddedRole), QVariant(false));
    QCOMPARE(list.data(second, TitleList::StatusTextRole),
             QVariant("Not added: its files were not in the copy you added"));
}

void TitleListTest::onlyTheRowsThatChangeAreAnnounced()
{
    TitleList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    // These four signals announce changes to the model as a whole or to its set of rows. The
    // titles are fixed, so none may come during the whole run; a reset, for one, would make a view
    // rebuild its rows.
    QSignalSpy reset(&list, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy layout(&list, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsAboutToBeRemoved);
    // The order matters: each state is compared with the one before it, and rows lists what
    // differs. The first state equals that of a new list and the third repeats the second, so both
    // announce nothing.
    const struct {
        GameState state;
        QList<int> rows;
    } steps[] = {
        {GameState{}, {}},
        {stateWith({"EM"}), {0}},
        {stateWith({"EM"}), {}},
        {stateWith({"EM", "SY"}), {1}},
        {stateWith({"EM", "SY"}, {"SY"}), {1}},
        // The shared files go: both rows are no longer ready.
        {[] {
             // stateWith() leaves missing empty, so a lambda called on the spot fills it in. Both
             // titles are still installed, but ready and the status text change in rows 0 and 1.
             GameState state = stateWith({"EM", "SY"}, {"SY"});
             state.missing = {GameFiles::required().back()};
             return state;
         }(),
         {0, 1}},
        {GameState{}, {0, 1}},
    };
    for (const auto& step : steps) {
        // Drops the signals of the step before, so that the comparison sees this step's alone.
        changed.clear();
        list.show(step.state);
        // The lists compare in order, so when both rows change, row 0 has to be announced before
        // row 1. In the last step both go from waiting for the shared files to not added.
        QCOMPARE(changedRows(changed), step.rows);
    }
    QCOMPARE(reset.count(), 0);
    QCOMPARE(layout.count(), 0);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(list.rowCount(), 2);
}

// A QCoreApplication is enough, since an item model needs no display. The states are made by hand,
// so no rig or isolated home is needed either.
QTEST_GUILESS_MAIN(TitleListTest)
#include "TitleListTest.moc"
