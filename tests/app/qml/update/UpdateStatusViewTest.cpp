// The update status line alone, over a model that asks a local HTTPS feed:
// what it shows for each outcome, the one check of its own, and the badge's
// address.
#undef QT_WIDGETS_LIB
#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "FeedServer.h"
#include "OpenedUrls.h"
#include "WindowRig.h"
#include "app/QmlModule.h"
#include "app/qml/update/AppUpdateModel.h"

using namespace korv;
using namespace korv::test;

Q_DECLARE_METATYPE(korv::test::Answer)

namespace {

const QString feedPath = "/feed.json";
QString authorityFile;  // the test's certificate authority, made once for the run

Answer release(const char* version)
{
    return {httpResponse(200, QByteArray(R"({"version": ")") + version +
                                  R"(", "downloadURL": "https://example.org/KL.dmg",)"
                                  R"( "intelDownloadURL": "https://example.org/KL-intel.dmg"})")};
}

bool isIconGlyph(const QString& text)
{
    return text.size() == 1 && text.at(0).unicode() >= 0xe000 && text.at(0).unicode() <= 0xf8ff;
}

// The texts of the visible text items below item, in tree order.
void collectTexts(const QQuickItem* item, QStringList& texts)
{
    if (!item->isVisible())
        return;
    const QString text = item->inherits("QQuickText") ? item->property("text").toString() : QString();
    if (!text.isEmpty() && !isIconGlyph(text))
        texts << text;
    for (const QQuickItem* child : item->childItems())
        collectTexts(child, texts);
}

// Whether a visible, running busy indicator is below item.
bool spins(const QQuickItem* item)
{
    if (!item->isVisible())
        return false;
    if (item->inherits("QQuickBusyIndicator") && item->property("running").toBool())
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(), spins);
}

// A control that is clicked, a button or a link, by its text.
QQuickItem* findButton(QQuickItem* item, const QString& text)
{
    const bool clickable = item->metaObject()->indexOfSignal("clicked()") >= 0;
    if (clickable && item->property("text").toString() == text)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findButton(child, text))
            return found;
    }
    return nullptr;
}

// The line in a window of its own, shown unless asked not to, with a model
// over the given feed.
struct Line {
    enum class Start { Shown, Hidden };

    explicit Line(const QUrl& feed, std::chrono::milliseconds deadline = std::chrono::seconds(15),
                  Start start = Start::Shown, std::string running = "1.2.0")
    {
        registerQmlModule(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport KorrathLumivar\nUpdateStatusView {}", QUrl());
        item.reset(qobject_cast<QQuickItem*>(component.create()));
        updates = new AppUpdateModel({.feed = feed,
                                      .runningVersion = running,
                                      .deadline = deadline,
                                      .fetcher = KORV_FEED_FETCH_PROGRAM,
                                      .authority = authorityFile},
                                     item.get());
        item->setProperty("updates", QVariant::fromValue(updates));
        item->setParentItem(window.contentItem());
        window.resize(400, 60);
        if (start == Start::Shown)
            window.show();
    }
    bool checked() const
    {
        return QTest::qWaitFor(
            [this] {
                const auto status = updates->status();
                return status != AppUpdateModel::Status::Idle && status != AppUpdateModel::Status::Checking;
            },
            10000);
    }
    QStringList texts() const
    {
        QStringList found;
        collectTexts(item.get(), found);
        return found;
    }
    bool spinning() const { return spins(item.get()); }
    void click(const QString& button)
    {
        QQuickItem* target = findButton(item.get(), button);
        QVERIFY2(target, qPrintable(button));
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> item;
    AppUpdateModel* updates = nullptr;
};

}  // namespace

class UpdateStatusViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheOutcome_data();
    void showsTheOutcome();
    void checksOnceByItselfThenOnRequest();
    void checksOnlyOnceShown();
    void aDevelopmentBuildSaysSoAndNeverChecks();
    void theBadgeOpensTheDownloadAddress();

private:
    std::unique_ptr<TempDir> folder_;
    TestCertificates certificates_;
    OpenedUrls opened_;
};

void UpdateStatusViewTest::initTestCase()
{
    folder_ = std::make_unique<TempDir>();
    certificates_ = makeTestCertificates(folder_->path());
    authorityFile = certificates_.authorityFile;
}

void UpdateStatusViewTest::showsTheOutcome_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("the same release") << release("1.2.0") << QStringList{"Check for Updates", "Up to date"};
    QTest::newRow("an older release") << release("1.1.9") << QStringList{"Check for Updates", "Up to date"};
    QTest::newRow("a newer release") << release("1.10.0") << QStringList{"Update Available · 1.10.0"};
    QTest::newRow("no feed") << Answer{httpResponse(404, "")} << QStringList{"Check for Updates", "Couldn’t check"};
}

void UpdateStatusViewTest::showsTheOutcome()
{
    QFETCH(Answer, answer);
    QFETCH(QStringList, texts);
    FeedServer server(certificates_.trusted);
    server.answer(feedPath, answer);
    Line line(server.url(feedPath));
    QVERIFY(line.checked());
    QCOMPARE(line.texts(), texts);
}

void UpdateStatusViewTest::checksOnceByItselfThenOnRequest()
{
    FeedServer server(certificates_.trusted);
    server.answer(feedPath, {httpResponse(200, ""), Answer::Pace::Never});
    Line line(server.url(feedPath), std::chrono::seconds(1));
    QCOMPARE(line.texts(), QStringList{"Check for Updates"});  // idle, before the line is first shown
    QVERIFY(!line.spinning());

    QTRY_COMPARE(server.requests().size(), 1);
    QCOMPARE(line.updates->status(), AppUpdateModel::Status::Checking);
    QCOMPARE(line.texts(), QStringList{"Checking for updates…"});
    QVERIFY(line.spinning());

    server.answer(feedPath, release("1.2.0"));
    line.updates->check();  // a second request while one runs returns at once
    QCOMPARE(server.requests().size(), 1);
    QSignalSpy ended(line.updates, &AppUpdateModel::statusChanged);
    QVERIFY(ended.wait(10000));  // the first check runs to its deadline
    QCOMPARE(line.texts(), (QStringList{"Check for Updates", "Couldn’t check"}));
    QVERIFY(!line.spinning());

    line.click("Check for Updates");
    QVERIFY(line.checked());
    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(line.texts(), (QStringList{"Check for Updates", "Up to date"}));
}

// Made in a window that is not on screen yet, the line waits: its check
// starts once the window has shown it.
void UpdateStatusViewTest::checksOnlyOnceShown()
{
    FeedServer server(certificates_.trusted);
    server.answer(feedPath, release("1.2.0"));
    Line line(server.url(feedPath), std::chrono::seconds(15), Line::Start::Hidden);
    QTest::qWait(300);
    QCOMPARE(line.updates->status(), AppUpdateModel::Status::Idle);
    QVERIFY(server.requests().isEmpty());

    line.window.show();
    QVERIFY(line.checked());
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(line.texts(), (QStringList{"Check for Updates", "Up to date"}));
}

// A build that names no release says so in place of the check and its
// outcome, and asks the feed nothing once shown.
void UpdateStatusViewTest::aDevelopmentBuildSaysSoAndNeverChecks()
{
    FeedServer server(certificates_.trusted);
    server.answer(feedPath, release("1.10.0"));
    Line line(server.url(feedPath), std::chrono::seconds(15), Line::Start::Hidden, "development");
    QSignalSpy frames(&line.window, &QQuickWindow::frameSwapped);
    line.window.show();
    QVERIFY(frames.wait(10000));
    QTest::qWait(300);  // past the moment the line's own check would start
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(line.updates->status(), AppUpdateModel::Status::Development);
    QCOMPARE(line.texts(), QStringList{"Development build"});
}

void UpdateStatusViewTest::theBadgeOpensTheDownloadAddress()
{
    FeedServer server(certificates_.trusted);
    server.answer(feedPath, release("1.10.0"));
    Line line(server.url(feedPath));
    QVERIFY(line.checked());
    opened_.urls.clear();
    line.click("Update Available · 1.10.0");
    QCOMPARE(opened_.urls, QList<QUrl>{QUrl("https://example.org/KL-intel.dmg")});

    // Tab reaches it, and Return opens it too.
    opened_.urls.clear();
    QQuickItem* badge = findButton(line.item.get(), "Update Available · 1.10.0");
    QCOMPARE(QAccessible::queryAccessibleInterface(badge)->role(), QAccessible::Link);
    line.window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&line.window));
    for (int presses = 0; presses < 4 && line.window.activeFocusItem() != badge; ++presses)
        QTest::keyClick(&line.window, Qt::Key_Tab);
    QCOMPARE(line.window.activeFocusItem(), badge);
    QTest::keyClick(&line.window, Qt::Key_Return);
    QCOMPARE(opened_.urls, QList<QUrl>{QUrl("https://example.org/KL-intel.dmg")});
}

KORV_WINDOW_TEST_MAIN(UpdateStatusViewTest)
#include "UpdateStatusViewTest.moc"
