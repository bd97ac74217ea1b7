// The model's enumerations as the views read them: QML resolves a key only
// when it is registered under the name the views write.
#include "ModelRig.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include "app/QmlModule.h"

using namespace korv;
using namespace korv::test;

namespace {

// What the views compare: the model's step and the banner's kind.
const QByteArray reader = R"(
import QtQml
import KorrathLumivar
QtObject {
    required property AppModel model
    property string key
    readonly property var step: AppModel[key]
    readonly property bool stepIsKey: model.steamStep === AppModel[key]
    readonly property bool info: model.message !== undefined && model.message.kind === Message.Info
    readonly property bool error: model.message !== undefined && model.message.kind === Message.Error
    readonly property bool scanSpelled: AppModel.Scan === AppModel[key]
}
)";

}  // namespace

// Each check goes through a small QML object made by read(), whose bindings compare the model's
// values with enumeration keys as a view would. The object stays bound to the model, so a test
// makes it once, changes the model, and reads the same properties again. One engine serves every
// test.
class QmlTypesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyStepKeyIsItsValue();
    void theStepComparesWithItsKey();
    void theMessageKindComparesWithItsKey();

private:
    // The object holds a bare pointer to the model. The tests declare the rig first, so the object
    // goes before the model does.
    std::unique_ptr<QObject> read(AppModel& model, const QString& key = QStringLiteral("Idle"));
    QQmlEngine engine_;
};

// Runs once before the tests: the reader's import of KorrathLumivar resolves only after the module
// is registered.
void QmlTypesTest::initTestCase() { registerQmlModule(engine_); }

std::unique_ptr<QObject> QmlTypesTest::read(AppModel& model, const QString& key)
{
    QQmlComponent component(&engine_);
    // Nothing is loaded from this URL. It names the in-memory document in error messages and is
    // the base for relative references.
    component.setData(reader, QUrl(QStringLiteral("qrc:/tests/Reader.qml")));
    // The reader declares model as a required property, so it has to be given at creation; a plain
    // create() would fail.
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({{"model", QVariant::fromValue(&model)}, {"key", key}}));
    // The callers only see a null object, so the QML errors are printed here.
    if (!object)
        qWarning().noquote() << component.errorString();
    return object;
}

void QmlTypesTest::everyStepKeyIsItsValue()
{
    ModelRig rig;
    const QMetaEnum steps = QMetaEnum::fromType<AppModel::SteamStep>();
    // Adding or removing a step fails here, before the loop.
    QCOMPARE(steps.keyCount(), 6);
    for (int i = 0; i < steps.keyCount(); ++i) {
        const auto object = read(*rig.model, QString::fromLatin1(steps.key(i)));
        QVERIFY(object);
        QCOMPARE(object->property("step").toInt(), steps.value(i));
        // The reader compares AppModel.Scan, written out, with the key looked up by name. That
        // holds in the one pass whose key is Scan, and is false for Idle, for example.
        QCOMPARE(object->property("scanSpelled").toBool(), steps.value(i) == int(AppModel::SteamStep::Scan));
    }
}

// Without room the attempt fails before any tool starts: Idle, Connecting,
// Failed.
void QmlTypesTest::theStepComparesWithItsKey()
{
    ModelRig rig([](const std::filesystem::path&) { return std::optional(0ll); });
    QVERIFY(rig.refreshed());
    // Three readers watch one model, each with its own key, so a single step change has to turn
    // one true and another false.
    const auto idle = read(*rig.model, QStringLiteral("Idle"));
    const auto connecting = read(*rig.model, QStringLiteral("Connecting"));
    const auto failed = read(*rig.model, QStringLiteral("Failed"));
    QVERIFY(idle && connecting && failed);
    QVERIFY(idle->property("stepIsKey").toBool());
    QVERIFY(!connecting->property("stepIsKey").toBool());

    rig.model->startSteam();
    // startSteam() moves to Connecting before it returns, and the failure arrives later through
    // the event loop. That is why this is checked without a wait, and Failed with one.
    QVERIFY(connecting->property("stepIsKey").toBool());
    QVERIFY(!idle->property("stepIsKey").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(failed->property("stepIsKey").toBool(), 20000);
    QVERIFY(!connecting->property("stepIsKey").toBool());
}

void QmlTypesTest::theMessageKindComparesWithItsKey()
{
    ModelRig rig;
    QVERIFY(rig.refreshed());
    const auto object = read(*rig.model);
    QVERIFY(object);
    // The reader tests message against undefined before it reads the kind, so with no banner both
    // properties are plain false.
    QVERIFY(!object->property("info").toBool());
    QVERIFY(!object->property("error").toBool());

    rig.model->removeGameData();
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message()->kind, Message::Kind::Info);
    QVERIFY(object->property("info").toBool());
    QVERIFY(!object->property("error").toBool());

    // A folder without any game files makes add() end in an error banner, which takes the place of
    // the information one.
    TempDir empty;
    rig.model->add({fileUrl(empty.path())});
    QVERIFY(rig.waitForMessage());
    QCOMPARE(rig.model->message()->kind, Message::Kind::Error);
    QVERIFY(object->property("error").toBool());
    QVERIFY(!object->property("info").toBool());
}

KORV_MODEL_TEST_MAIN(QmlTypesTest)
#include "QmlTypesTest.moc"
