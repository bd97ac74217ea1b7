// Renders every registered scene of the real window offscreen, at the ideal
// and the minimum size, in a light and a dark palette, into PNG files in the
// folder given as the argument; a panel in a window of its own is pictured
// in a file of its own. Fails when a scene cannot be prepared, or when at
// the minimum size a piece of the content lies outside the window where
// nothing scrolls to it.
//
//   korv_window_screenshots FOLDER [light|dark]
//
// A process shows one palette, set before its first window as a desktop
// sets it: given none, the program runs itself once per palette, side by
// side.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QProcess>
#include <QQuickItem>
#include <QtTest>

#include <memory>
#include <vector>

#include "DarkPalette.h"
#include "FeedServer.h"
#include "ReleaseFeeds.h"
#include "Scenes.h"

using namespace korv::test;

namespace {

const QSize idealSize(620, 640);
const QSize minimumSize(560, 580);

std::unique_ptr<FeedServer> feedServer;
QString authorityFile;  // the authority that signed the feed server's certificate

bool scrollsVertically(const QQuickItem* item)
{
    return item->inherits("QQuickFlickable") && item->property("contentHeight").toReal() > item->height() + 0.5;
}

QString describe(const QQuickItem* item)
{
    const QVariant text = item->property("text");
    return QString("%1 \"%2\"")
        .arg(item->metaObject()->className(), text.isValid() ? text.toString() : item->objectName());
}

// The visible items below item that stick out of bounds: entirely, or only
// sideways below a view that scrolls up and down.
void collectOutOfReach(const QQuickItem* item, const QRectF& bounds, bool scrolled, QStringList& found)
{
    if (!item->isVisible() || item->opacity() == 0)
        return;
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (!area.isEmpty()) {
        const bool outside = area.left() < bounds.left() - 0.5 || area.right() > bounds.right() + 0.5 ||
                             (!scrolled && (area.top() < bounds.top() - 0.5 || area.bottom() > bounds.bottom() + 0.5));
        if (outside)
            found << describe(item);
    }
    const bool scrolls = scrolled || scrollsVertically(item);
    for (const QQuickItem* child : item->childItems())
        collectOutOfReach(child, bounds, scrolls, found);
}

bool render(const Scene& scene, QSize size, const QString& paletteName, const QDir& folder)
{
    WindowRig rig;
    rig.updates = currentReleaseFeed();
    if (!rig.open() || !rig.updatesChecked()) {
        qWarning("the window did not open for %s", qPrintable(scene.name));
        return false;
    }
    rig.window()->resize(size);
    QTest::qWait(50);
    // The scene starts as a window just opened does, with a refresh on its
    // way. Scenes that catch the window mid-way leave queued work
    // unprocessed, so the picture is taken at once.
    rig.model->refresh();
    if (!scene.prepare(rig)) {
        qWarning("scene %s could not be prepared", qPrintable(scene.name));
        return false;
    }
    const QString file = QString("%1-%2x%3-%4").arg(scene.name).arg(size.width()).arg(size.height()).arg(paletteName);
    bool ok = rig.window()->grabWindow().save(folder.filePath(file + ".png"));
    // A panel the scene opened in a window of its own, pictured beside it.
    for (QWindow* other : QGuiApplication::topLevelWindows()) {
        auto* panel = qobject_cast<QQuickWindow*>(other);
        if (panel && panel != rig.window() && panel->isVisible())
            ok = panel->grabWindow().save(folder.filePath(file + "-" + panel->objectName() + ".png")) && ok;
    }
    if (size == minimumSize) {
        QStringList outOfReach;
        collectOutOfReach(rig.window()->contentItem(), QRectF(QPointF(0, 0), size), false, outOfReach);
        for (const QString& item : outOfReach)
            qWarning("%s: out of reach at the minimum size: %s", qPrintable(file), qPrintable(item));
        ok = ok && outOfReach.isEmpty();
    }
    return ok;
}

korv::AppUpdateModel::Options feed(const QString& path)
{
    return {.feed = feedServer->url(path),
            .runningVersion = "1.2.0",
            .fetcher = KORV_FEED_FETCH_PROGRAM,
            .authority = authorityFile};
}

}  // namespace

namespace korv::test {

AppUpdateModel::Options currentReleaseFeed() { return feed("/current.json"); }
AppUpdateModel::Options newerReleaseFeed() { return feed("/newer.json"); }

}  // namespace korv::test

namespace {

const QStringList paletteNames{QStringLiteral("light"), QStringLiteral("dark")};

// Runs this program once for each palette, at the same time; true when every
// run succeeded.
bool renderEachPalette(const QString& folder)
{
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const QString& paletteName : paletteNames) {
        auto& run = runs.emplace_back(std::make_unique<QProcess>());
        run->setProcessChannelMode(QProcess::ForwardedChannels);
        run->start(QCoreApplication::applicationFilePath(), {folder, paletteName});
    }
    bool ok = true;
    for (const auto& run : runs)
        ok = run->waitForFinished(-1) && run->exitStatus() == QProcess::NormalExit && run->exitCode() == 0 && ok;
    return ok;
}

// Every scene at both sizes in the palette the application has.
bool renderScenes(const QString& paletteName, const QDir& folder)
{
    TempDir certificateFolder;
    const TestCertificates certificates = makeTestCertificates(certificateFolder.path());
    authorityFile = certificates.authorityFile;
    feedServer = std::make_unique<FeedServer>(certificates.trusted);
    const QByteArray release = R"({"version": "%1", "downloadURL": "https://example.org/KL.dmg",)"
                               R"( "intelDownloadURL": "https://example.org/KL-intel.dmg"})";
    feedServer->answer("/current.json", {httpResponse(200, QByteArray(release).replace("%1", "1.2.0"))});
    feedServer->answer("/newer.json", {httpResponse(200, QByteArray(release).replace("%1", "1.10.0"))});

    bool ok = true;
    for (const Scene& scene : scenes()) {
        for (QSize size : {idealSize, minimumSize})
            ok = render(scene, size, paletteName, folder) && ok;
    }
    feedServer.reset();
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    const QString paletteName = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    // The desktop's palette reaches the application as it starts: Qt's own
    // light one, or a dark desktop's.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    if (paletteName == "dark") {
        qputenv("QT_QPA_PLATFORMTHEME", "korv-dark-desktop");
        qputenv("QT_PLUGIN_PATH", KORV_TEST_PLUGINS);
    }
    TempDir home;
    isolateProcess(home.path());
    // As in the program, and as QTest's key events expect.
    QApplication application(argc, argv);
    if (argc < 2 || argc > 3 || (argc == 3 && !paletteNames.contains(paletteName))) {
        qWarning("usage: korv_window_screenshots FOLDER [light|dark]");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(".");
    if (paletteName.isEmpty())
        return renderEachPalette(folder.absolutePath()) ? 0 : 1;
    if (paletteName == "dark" &&
        QGuiApplication::palette().color(QPalette::Window) != darkPalette().color(QPalette::Window)) {
        qWarning("the dark desktop's palette did not reach the application");
        return 1;
    }
    return renderScenes(paletteName, folder) ? 0 : 1;
}
