/*
 * Checks what the update model makes of a feed: whether it ends with an offer, with nothing newer,
 * or with no usable answer. Most tests start a FeedServer in the test's own process, point a model
 * at it through optionsFor, call check() and run the event loop until the status leaves Checking.
 * The certificates made in initTestCase are shared by these tests, so their folder lives as long
 * as the test object. Request and connection counts on the server then show how far a refused
 * check got. The last test leaves the model out and runs the fetch program itself.
 */
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <nlohmann/json.hpp>

#include "FeedServer.h"
#include "TestCertificates.h"
#include "TestSupport.h"
#include "app/qml/update/AppUpdateModel.h"
#include "core/gamedata/AppInfo.h"

using namespace std::chrono_literals;
using korv::AppUpdateModel;
using Status = korv::AppUpdateModel::Status;
using korv::test::Answer;
using korv::test::FeedServer;
using korv::test::httpResponse;

// Makes Answer a type that a QVariant can hold, for the "answer" column of the slow servers'
// table. The macro has to stand outside every namespace.
Q_DECLARE_METATYPE(korv::test::Answer)

namespace {

const QString feedPath = "/updates/korrath-lumivar-mac.json";
// The two addresses differ only in their file name, so a result tells which of them the model
// picked.
const char* const generalAddress = "https://example.org/KL-1.10.0.dmg";
const char* const intelAddress = "https://example.org/KL-1.10.0-intel.dmg";

// A feed document; with a size, padded to exactly that many bytes.
QByteArray feed(const char* version, bool withIntel = true, qsizetype size = 0)
{
    nlohmann::json document = {{"version", version}, {"downloadURL", generalAddress}};
    if (withIntel)
        document["intelDownloadURL"] = intelAddress;
    // The document is measured with empty notes, then the notes are filled with what is missing;
    // an 'n' needs no escaping, so each adds exactly one byte. For version 1.10.0 with both
    // addresses the measured length is 142, so a size of 65,536 takes 65,394 of them. The size
    // must not be below the measured length, as the subtraction is unsigned.
    if (size > 0) {
        document["notes"] = "";
        document["notes"] = std::string(size - document.dump().size(), 'n');
    }
    return QByteArray::fromStdString(document.dump());
}

// A feed of a newer release with one download address.
QByteArray feedWithAddress(const char* address)
{
    // There is no Intel address in it, so the address given is the only one the model can judge.
    return QByteArray::fromStdString(nlohmann::json{{"version", "1.10.0"}, {"downloadURL", address}}.dump());
}

// A complete answer with status 200.
Answer ok(const QByteArray& body) { return {httpResponse(200, body)}; }

// Waits until the check has ended; false if it is still running by then.
bool waitForOutcome(const AppUpdateModel& model, std::chrono::milliseconds limit = 10s)
{
    // Runs the event loop while it waits, which the model and the server in this process both need
    // to get on. Before check() is called it returns true at once, as the status is not Checking
    // then.
    return QTest::qWaitFor([&model] { return model.status() != Status::Checking; }, int(limit.count()));
}

}  // namespace

class AppUpdateModelTest : public QObject {
    Q_OBJECT

private:
    // Holds the certificate files that the servers and the fetch program use, so it must not go
    // before the last test has ended.
    std::unique_ptr<korv::test::TempDir> folder_;
    korv::test::TestCertificates certificates_;

    AppUpdateModel::Options optionsFor(const QUrl& feed, std::chrono::milliseconds deadline = 15s) const
    {
        // The running version is chosen against the feed's 1.10.0: that is newer than 1.2.0 only
        // when the parts are compared as numbers (10 over 2), while compared as text it would come
        // first.
        return {.feed = feed,
                .runningVersion = "1.2.0",
                .deadline = deadline,
                .fetcher = KORV_FEED_FETCH_PROGRAM,
                .authority = certificates_.authorityFile};
    }

    // The status a model running 1.2.0 ends with after checking the server's
    // feed; Checking if the check does not end within the deadline and 5 s.
    Status outcomeAgainst(const FeedServer& server, std::chrono::milliseconds deadline = 15s) const
    {
        AppUpdateModel model(optionsFor(server.url(feedPath), deadline));
        model.check();
        waitForOutcome(model, deadline + 5s);
        return model.status();
    }

private slots:
    void initTestCase()
    {
        // The folder has to exist before the certificates are written to it, and both before the
        // first call of optionsFor.
        folder_ = std::make_unique<korv::test::TempDir>();
        certificates_ = korv::test::makeTestCertificates(folder_->path());
    }

    void defaultsFollowTheBuild()
    {
        const AppUpdateModel::Options options = AppUpdateModel::defaultOptions();
        QCOMPARE(options.feed, QUrl("https://" KORV_FEED_HOST "/updates/korrath-lumivar-mac.json"));
        QCOMPARE(options.runningVersion, korv::AppInfo::version());
        QCOMPARE(options.deadline, 15s);
        // The expected status follows the version compiled in, so the test holds for a development
        // build and for a release alike.
        const bool development = korv::AppInfo::version() == "development";
        QCOMPARE(AppUpdateModel().status(), development ? Status::Development : Status::Idle);
    }

    // A build that names no release has nothing to compare: it never asks
    // the feed, by itself or on request.
    void aDevelopmentBuildNeverChecks()
    {
        FeedServer server(certificates_.trusted);
        server.answer(feedPath, ok(feed("1.10.0")));
        AppUpdateModel::Options options = optionsFor(server.url(feedPath));
        // The same options with a release's version give Idle, so the Development status below
        // comes from the version alone.
        QCOMPARE(AppUpdateModel(options).status(), Status::Idle);
        options.runningVersion = "development";
        AppUpdateModel model(options);
        QSignalSpy changes(&model, &AppUpdateModel::statusChanged);
        QCOMPARE(model.status(), Status::Development);

        model.check();
        QCOMPARE(model.status(), Status::Development);
        // Time for a request started by mistake to reach the server; without it the empty list
        // would prove little.
        QTest::qWait(300);
        QCOMPARE(changes.count(), 0);
        QVERIFY(server.requests().isEmpty());
    }

    void outcomeOfACompleteAnswer_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QString>("running");
        QTest::addColumn<Status>("expected");
        QTest::addColumn<QString>("offeredVersion");
        QTest::addColumn<QUrl>("offeredAddress");
        const QUrl intel(intelAddress);
        // Where a feed has both addresses, the Intel one is expected as the offer.
        QTest::newRow("newer, with an Intel address")
            << httpResponse(200, feed("1.10.0")) << "1.2.0" << Status::Available << "1.10.0" << intel;
        QTest::newRow("the same") << httpResponse(200, feed("1.2.0")) << "1.2.0" << Status::Current << "" << QUrl();
        QTest::newRow("older") << httpResponse(200, feed("1.1.9")) << "1.2.0" << Status::Current << "" << QUrl();
        // The general address alone makes no offer: the release is newer, yet the outcome is
        // Current and not Available.
        QTest::newRow("newer, no Intel address")
            << httpResponse(200, feed("9.0.0", false)) << "1.2.0" << Status::Current << "" << QUrl();
        QTest::newRow("65,536 bytes") << httpResponse(200, feed("1.10.0", true, 65536)) << "1.2.0" << Status::Available
                                      << "1.10.0" << intel;
        // One byte past the largest feed accepted. The document is still valid JSON, so its size
        // alone makes it Unavailable.
        QTest::newRow("65,537 bytes") << httpResponse(200, feed("1.10.0", true, 65537)) << "1.2.0"
                                      << Status::Unavailable << "" << QUrl();
        QTest::newRow("404") << httpResponse(404, feed("1.10.0")) << "1.2.0" << Status::Unavailable << "" << QUrl();
        // The body would make an offer with status 200; another success code is not enough.
        QTest::newRow("201") << httpResponse(201, feed("1.10.0")) << "1.2.0" << Status::Unavailable << "" << QUrl();
        QTest::newRow("invalid JSON") << httpResponse(200, "{\"version\": \"1.10.0\", ") << "1.2.0"
                                      << Status::Unavailable << "" << QUrl();
        QTest::newRow("a version that does not parse")
            << httpResponse(200, feed("1.10")) << "1.2.0" << Status::Unavailable << "" << QUrl();
        // A single valid address would end as Current, as in the row without an Intel address.
        // Unavailable shows that a bad address spoils the whole feed, even where it would not be
        // offered.
        QTest::newRow("a download address over http") << httpResponse(200, feedWithAddress("http://example.org/KL.dmg"))
                                                      << "1.2.0" << Status::Unavailable << "" << QUrl();
        // What stands before the @ is a user name, so the host here is evil.example, however much
        // the address looks like the other one.
        QTest::newRow("a download address with a user name")
            << httpResponse(200, feedWithAddress("https://example.org@evil.example/")) << "1.2.0" << Status::Unavailable
            << "" << QUrl();
        // The fault lies with the running version this time: with nothing to compare, even a good
        // feed gives no outcome but Unavailable.
        QTest::newRow("running an empty version")
            << httpResponse(200, feed("1.10.0")) << "" << Status::Unavailable << "" << QUrl();
    }

    void outcomeOfACompleteAnswer()
    {
        QFETCH(QByteArray, response);
        QFETCH(QString, running);
        QFETCH(Status, expected);
        FeedServer server(certificates_.trusted);
        server.answer(feedPath, {response});
        AppUpdateModel::Options options = optionsFor(server.url(feedPath));
        options.runningVersion = running.toStdString();
        AppUpdateModel model(options);
        QSignalSpy changes(&model, &AppUpdateModel::statusChanged);

        model.check();
        // check() only starts the work and returns; the answer can come no sooner than the event
        // loop runs again.
        QCOMPARE(model.status(), Status::Checking);
        QVERIFY(waitForOutcome(model));

        QCOMPARE(model.status(), expected);
        // One change to Checking and one to the outcome, with no status in between.
        QCOMPARE(changes.count(), 2);
        QTEST(model.availableVersion(), "offeredVersion");
        QTEST(model.downloadURL(), "offeredAddress");
        // The release is present exactly when there is an offer, so callers may take either as the
        // sign of one.
        QCOMPARE(model.release().has_value(), expected == Status::Available);
    }

    void qmlReadsTheOutcome()
    {
        // Registered only so that QML can name the status values; the object itself comes in as a
        // context property and QML cannot create one.
        qmlRegisterUncreatableType<AppUpdateModel>("KorrathLumivar.UpdateTest", 1, 0, "AppUpdateModel", "test");
        FeedServer server(certificates_.trusted);
        server.answer(feedPath, ok(feed("1.10.0")));
        // Declared before the engine and so destroyed after it: the view's bindings never outlive
        // the model they read.
        AppUpdateModel model(optionsFor(server.url(feedPath)));
        QQmlEngine engine;
        engine.rootContext()->setContextProperty("updates", &model);
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport KorrathLumivar.UpdateTest\nQtObject {\n"
                          "    property bool idle: updates.status === AppUpdateModel.Idle\n"
                          "    property string offer: updates.status === AppUpdateModel.Available\n"
                          "        ? updates.availableVersion + ' ' + updates.downloadURL : ''\n"
                          "}\n",
                          QUrl());
        const std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        QCOMPARE(view->property("idle"), true);

        model.check();
        QVERIFY(waitForOutcome(model));
        // Nothing touched the view since it was created, so the new values show that the model's
        // change signals reach its bindings.
        QCOMPARE(view->property("idle"), false);
        QCOMPARE(view->property("offer").toString(), QString("1.10.0 ") + intelAddress);
    }

    void sendsOneGetAskingForJson()
    {
        FeedServer server(certificates_.trusted);
        server.answer(feedPath, ok(feed("1.10.0")));
        QCOMPARE(outcomeAgainst(server), Status::Available);

        QCOMPARE(server.requests().size(), 1);
        // Splitting at the line feed leaves the carriage return on each line, so the first is
        // trimmed and the header is looked up with its "\r".
        const QList<QByteArray> lines = server.requests().first().split('\n');
        QCOMPARE(lines.first().trimmed(), "GET " + feedPath.toLatin1() + " HTTP/1.1");
        QVERIFY2(lines.contains("Accept: application/json\r"), server.requests().first());
    }

    void anEndlessAnswerIsAbandoned()
    {
        FeedServer server(certificates_.trusted);
        // Promises a hundred billion bytes and opens a string that is never closed, so neither the
        // length nor the JSON can bring the answer to an end.
        server.answer(feedPath,
                      {"HTTP/1.1 200 OK\r\nContent-Length: 100000000000\r\n\r\n{\"version\": \"1.10.0\", \"notes\": \"",
                       Answer::Pace::Endless});
        // Ends long before the deadline: the answer is abandoned past the limit.
        AppUpdateModel model(optionsFor(server.url(feedPath), 300s));
        model.check();
        QVERIFY(waitForOutcome(model, 10s));
        QCOMPARE(model.status(), Status::Unavailable);
        // The server learns of the closed connection through the event loop, a little after the
        // model has given its outcome.
        QTRY_COMPARE(server.openConnections(), 0);
        // Far more than the 65,536 bytes a feed may have, since the server can write ahead into
        // socket buffers before it notices the end, yet far less than an answer read on without a
        // limit.
        QVERIFY2(server.bytesSent() < 16 * 1024 * 1024, QByteArray::number(server.bytesSent()));
    }

    void redirects_data()
    {
        QTest::addColumn<bool>("toPlainHttp");
        QTest::addColumn<Status>("expected");
        QTest::newRow("to https") << false << Status::Available;
        QTest::newRow("to plain http") << true << Status::Unavailable;
    }

    void redirects()
    {
        QFETCH(bool, toPlainHttp);
        FeedServer server(certificates_.trusted);
        FeedServer plain;
        // Both servers hold the same good feed at the new address, so the scheme is all that
        // differs between the two rows.
        const QUrl target = (toPlainHttp ? plain : server).url("/moved.json");
        server.answer(feedPath, {httpResponse(302, {}, "Location: " + target.toEncoded() + "\r\n")});
        server.answer("/moved.json", ok(feed("1.10.0")));
        plain.answer("/moved.json", ok(feed("1.10.0")));
        QTEST(outcomeAgainst(server), "expected");
        // Holds for both rows: a redirect to plain HTTP is given up before the other server is
        // asked.
        QCOMPARE(plain.requests().size(), 0);
    }

    void aFeedOverPlainHttpIsRefused()
    {
        FeedServer plain;
        plain.answer(feedPath, ok(feed("1.10.0")));
        QCOMPARE(outcomeAgainst(plain), Status::Unavailable);
        // Unlike the redirect, the first address is asked even over plain HTTP; the newer release
        // in its answer still makes no offer.
        QCOMPARE(plain.requests().size(), 1);
    }

    void feedAddressesWithoutAServer_data()
    {
        QTest::addColumn<QUrl>("feed");
        QTest::newRow("no address") << QUrl();
        QTest::newRow("an unknown scheme") << QUrl("gopher://127.0.0.1/feed.json");
        // Listening on port 0 lets the system pick a free port. Once closed again, that port has
        // no listener and a connection to it fails quickly.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        QTest::newRow("a closed port") << QUrl(QStringLiteral("https://127.0.0.1:%1/feed.json").arg(port));
    }

    void feedAddressesWithoutAServer()
    {
        QFETCH(QUrl, feed);
        // The deadline of 5 s is longer than the 3 s waited below, so the check has to end by its
        // own failure and not by running out of time.
        AppUpdateModel model(optionsFor(feed, 5s));
        model.check();
        QVERIFY(waitForOutcome(model, 3s));
        QCOMPARE(model.status(), Status::Unavailable);
    }

    // The fetch program missing from the bundle: the check ends, it does not hang.
    void withoutItsFetchProgramTheCheckEnds()
    {
        FeedServer server(certificates_.trusted);
        server.answer(feedPath, ok(feed("1.10.0")));
        AppUpdateModel::Options options = optionsFor(server.url(feedPath));
        // A name in the test's own folder, where no program of that name is put.
        options.fetcher = QString::fromStdString((folder_->path() / "no-such-program").string());
        AppUpdateModel model(options);
        QSignalSpy changes(&model, &AppUpdateModel::statusChanged);
        model.check();
        QVERIFY(waitForOutcome(model, 3s));
        QCOMPARE(model.status(), Status::Unavailable);
        // The check did go through Checking and came out of it. The wait of 3 s is well under the
        // deadline of 15 s, so the missing program ended it.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(server.requests().size(), 0);
    }

    void anUntrustedCertificateIsRefused()
    {
        FeedServer stranger(certificates_.stranger);
        stranger.answer(feedPath, ok(feed("1.10.0")));
        QCOMPARE(outcomeAgainst(stranger), Status::Unavailable);
        // The TLS handshake fails before any HTTP is sent, so the server never sees a request.
        QCOMPARE(stranger.requests().size(), 0);
    }

    void slowServersMeetTheDeadline_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<Status>("expected");
        const QByteArray response = httpResponse(200, feed("1.10.0"));
        QTest::newRow("never answers") << Answer{response, Answer::Pace::Never} << 500 << Status::Unavailable;
        // A byte arrives each second, so the connection is never idle for the whole 1.5 s; the
        // deadline has to cover the full answer and must not start again with every byte.
        QTest::newRow("drips a byte a second")
            << Answer{response, Answer::Pace::Drip, 1000ms} << 1500 << Status::Unavailable;
        // Slow but in time: at 2 ms a byte the body of 131 bytes takes about a quarter of a
        // second, and the deadline is 10 s.
        QTest::newRow("drips fast enough") << Answer{response, Answer::Pace::Drip, 2ms} << 10000 << Status::Available;
    }

    void slowServersMeetTheDeadline()
    {
        QFETCH(Answer, answer);
        QFETCH(int, deadlineMs);
        FeedServer server(certificates_.trusted);
        server.answer(feedPath, answer);
        QTEST(outcomeAgainst(server, std::chrono::milliseconds(deadlineMs)), "expected");
    }

    void aSecondCheckWhileOneRunsDoesNothing()
    {
        FeedServer server(certificates_.trusted);
        server.answer(feedPath, {{}, Answer::Pace::Never});
        AppUpdateModel model(optionsFor(server.url(feedPath), 1s));
        QSignalSpy changes(&model, &AppUpdateModel::statusChanged);
        model.check();
        // The first request has to be at the server before check() is called again, so that the
        // second call surely falls into a running check.
        QTRY_COMPARE(server.requests().size(), 1);

        model.check();
        QCOMPARE(model.status(), Status::Checking);
        QVERIFY(waitForOutcome(model));
        QCOMPARE(model.status(), Status::Unavailable);
        // Still the two changes of a single check: the second call neither announced Checking
        // again nor started a fetch.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(server.requests().size(), 1);

        // Once a check has ended, even without success, the model takes the next one. This one
        // still runs when the test returns; the model goes first then, and the server after it.
        model.check();
        QCOMPARE(model.status(), Status::Checking);
        QTRY_COMPARE(server.requests().size(), 2);
    }

    void destroyingTheModelDropsItsRequest()
    {
        FeedServer server(certificates_.trusted);
        server.answer(feedPath, {{}, Answer::Pace::Never});
        // Held by pointer so that it can be destroyed in the middle of its check, while the server
        // lives on to watch the connection.
        auto model = std::make_unique<AppUpdateModel>(optionsFor(server.url(feedPath)));
        model->check();
        QTRY_COMPARE(server.requests().size(), 1);
        QCOMPARE(server.openConnections(), 1);

        model.reset();
        // The retry gives up well before the model's deadline of 15 s, so the closing comes from
        // the destruction and not from a timeout.
        QTRY_COMPARE(server.openConnections(), 0);
    }

    // Qt's network thread may still be ending while the fetch program exits.
    // Holding back the TLS library's clean-up of that thread by a range of
    // delays moves it across the program's own exit: every fetch still
    // delivers the feed and ends cleanly.
    void aThreadStillEndingAtExitSpoilsNoFetch()
    {
        FeedServer server(certificates_.trusted);
        server.answer(feedPath, ok(feed("1.10.0")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", KORV_SLOW_THREAD_EXIT_LIBRARY);
        // The sanitizer's runtime then comes second, which it accepts when told.
        QStringList sanitizerOptions{"verify_asan_link_order=0"};
        // Options already set for the run are kept, with the added one behind them.
        if (environment.contains("ASAN_OPTIONS"))
            sanitizerOptions.prepend(environment.value("ASAN_OPTIONS"));
        environment.insert("ASAN_OPTIONS", sanitizerOptions.join(':'));
        // From 0.5 ms to 4 ms in steps of 0.1 ms, which makes 36 runs. The moment of the program's
        // exit varies, so no single delay would be sure to meet it.
        for (int delay = 500; delay <= 4000; delay += 100) {
            environment.insert("KORV_TEST_THREAD_EXIT_DELAY_US", QString::number(delay));
            QProcess fetch;
            fetch.setProcessEnvironment(environment);
            // In place before the start, so that even a very quick end is not missed.
            QSignalSpy finished(&fetch, &QProcess::finished);
            fetch.start(KORV_FEED_FETCH_PROGRAM,
                        {"--authority", certificates_.authorityFile, server.url(feedPath).toString(), "15000"});
            QVERIFY(finished.wait(20000));
            const QByteArray complaint = fetch.readAllStandardError();
            // Three signs are needed: a crash shows in the exit status, a failure in the exit
            // code, and a complaint printed while exiting may show only on the error output.
            QVERIFY2(fetch.exitStatus() == QProcess::NormalExit && fetch.exitCode() == 0 && complaint.isEmpty(),
                     qPrintable(QString("with the clean-up %1 µs late: ").arg(delay) + complaint));
            // The program passes the body on byte for byte, without the HTTP headers.
            QCOMPARE(fetch.readAllStandardOutput(), feed("1.10.0"));
        }
    }
};

// An event loop is all these tests need, for the processes, the sockets and the waits; no window
// or display is involved.
QTEST_GUILESS_MAIN(AppUpdateModelTest)
#include "AppUpdateModelTest.moc"
