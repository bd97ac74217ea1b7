// Renders every registered scene of the real window offscreen, at the ideal
// and the minimum size, in a light and a dark palette, into PNG files in the
// folder given as the argument; a panel in a window of its own is pictured
// in a file of its own. It does so on the usual desktop (9-point text on a
// screen of 800 by 800) and, each in a folder of its own, on desktops with
// larger text and on a small screen at a scale of 2. Fails when a scene
// cannot be prepared, when the window asks for more than the screen has, or
// when at the minimum size a piece of the content lies outside the window
// where nothing scrolls to it.
//
//   korv_window_screenshots FOLDER [light|dark] [DESKTOP]
//
// A process shows one palette on one desktop, both set before its first
// window as a desktop sets them: given none, the program runs itself once
// for each, a few side by side.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QProcess>
#include <QQuickItem>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "DarkPalette.h"
#include "FeedServer.h"
#include "ReleaseFeeds.h"
#include "Scenes.h"

using namespace korv::test;

namespace {

// A desktop the window is pictured on: its text size (none for Qt's own)
// and its screen, as the offscreen platform's settings describe it.
struct Desktop {
    QString name;
    qreal pointSize;
    QByteArray screen;
};

const QByteArray largeScreen = R"({"name": "large", "width": 1920, "height": 1080})";
const QList<Desktop> desktops{
    {QString(), 0, QByteArray()},
    {QStringLiteral("11pt"), 11, largeScreen},
    {QStringLiteral("13pt"), 13, largeScreen},
    // 1366 by 768 pixels at twice the usual density, as a desktop scaled
    // to 200 % tells its programs: 683 by 384 of the window's pixels.
    {QStringLiteral("1366x768-scale2"), 0,
     R"({"name": "laptop", "width": 1366, "height": 768, "logicalDpi": 192, "logicalBaseDpi": 96})"},
};

const Desktop* desktopNamed(const QString& name)
{
    for (const Desktop& desktop : desktops) {
        if (desktop.name == name)
            return &desktop;
    }
    return nullptr;
}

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

enum class Size { ideal, minimum };

bool render(const Scene& scene, Size which, const QString& paletteName, const QDir& folder)
{
    WindowRig rig;
    rig.updates = currentReleaseFeed();
    if (!rig.open() || !rig.updatesChecked()) {
        qWarning("the window did not open for %s", qPrintable(scene.name));
        return false;
    }
    // The size the window asked for as it opened, or the least it takes.
    const QSize size = which == Size::ideal ? rig.window()->size() : rig.window()->minimumSize();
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
    // Named by the size it is pictured at: a scene may change it.
    const QSize shown = rig.window()->size();
    const QString file = QString("%1-%2x%3-%4").arg(scene.name).arg(shown.width()).arg(shown.height()).arg(paletteName);
    bool ok = rig.window()->grabWindow().save(folder.filePath(file + ".png"));
    // A panel the scene opened in a window of its own, pictured beside it.
    for (QWindow* other : QGuiApplication::topLevelWindows()) {
        auto* panel = qobject_cast<QQuickWindow*>(other);
        if (panel && panel != rig.window() && panel->isVisible())
            ok = panel->grabWindow().save(folder.filePath(file + "-" + panel->objectName() + ".png")) && ok;
    }
    if (which == Size::minimum) {
        QStringList outOfReach;
        collectOutOfReach(rig.window()->contentItem(), QRectF(QPointF(0, 0), shown), false, outOfReach);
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
constexpr int runsAtOnce = 4;

// Runs this program once for each palette on each desktop, a few at a time;
// true when every run succeeded.
bool renderEachPalette(const QString& folder)
{
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const Desktop& desktop : desktops) {
        for (const QString& paletteName : paletteNames) {
            auto& run = runs.emplace_back(std::make_unique<QProcess>());
            run->setProcessChannelMode(QProcess::ForwardedChannels);
            run->setProgram(QCoreApplication::applicationFilePath());
            run->setArguments({folder, paletteName, desktop.name});
        }
    }
    bool ok = true;
    for (std::size_t first = 0; first < runs.size(); first += runsAtOnce) {
        const std::size_t end = std::min(runs.size(), first + runsAtOnce);
        for (std::size_t index = first; index < end; ++index)
            runs[index]->start();
        for (std::size_t index = first; index < end; ++index) {
            const auto& run = runs[index];
            ok = run->waitForFinished(-1) && run->exitStatus() == QProcess::NormalExit && run->exitCode() == 0 && ok;
        }
    }
    return ok;
}

// Whether the window's ideal and least sizes fit in the free area of its
// screen; says so when not.
bool fitsItsScreen()
{
    WindowRig rig;
    if (!rig.open())
        return false;
    const QRect room = rig.window()->screen()->availableGeometry();
    bool fits = true;
    for (const auto& [what, size] :
         {std::pair{"ideal", rig.window()->size()}, {"least", rig.window()->minimumSize()}}) {
        if (size.width() > room.width() || size.height() > room.height()) {
            qWarning("the window's %s size, %dx%d, exceeds its screen's free area, %dx%d", what, size.width(),
                     size.height(), room.width(), room.height());
            fits = false;
        }
    }
    return fits;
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

    bool ok = fitsItsScreen();
    for (const Scene& scene : scenes()) {
        for (Size size : {Size::ideal, Size::minimum})
            ok = render(scene, size, paletteName, folder) && ok;
    }
    feedServer.reset();
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    const QString paletteName = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    const Desktop* desktop = desktopNamed(argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString());
    // The desktop's palette reaches the application as it starts: Qt's own
    // light one, or a dark desktop's.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    if (paletteName == "dark") {
        qputenv("QT_QPA_PLATFORMTHEME", "korv-dark-desktop");
        qputenv("QT_PLUGIN_PATH", KORV_TEST_PLUGINS);
    }
    TempDir home;
    isolateProcess(home.path());
    // So does its screen.
    if (desktop && !desktop->screen.isEmpty()) {
        const std::filesystem::path settings = home.path() / "screens.json";
        writeFile(settings, R"({"screens": [)" + desktop->screen.toStdString() + "]}");
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + settings.c_str());
    }
    // As in the program, and as QTest's key events expect.
    QApplication application(argc, argv);
    if (argc < 2 || argc > 4 || (argc >= 3 && !paletteNames.contains(paletteName)) || !desktop) {
        qWarning("usage: korv_window_screenshots FOLDER [light|dark] [11pt|13pt|1366x768-scale2]");
        return 2;
    }
    // And the size of its text: the application's font, as the desktop's
    // own theme gives it.
    if (desktop->pointSize > 0) {
        QFont font = QGuiApplication::font();
        font.setPointSizeF(desktop->pointSize);
        QGuiApplication::setFont(font);
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (paletteName.isEmpty()) {
        folder.mkpath(".");
        return renderEachPalette(folder.absolutePath()) ? 0 : 1;
    }
    if (!desktop->name.isEmpty())
        folder.setPath(folder.filePath(desktop->name));
    folder.mkpath(".");
    if (paletteName == "dark" &&
        QGuiApplication::palette().color(QPalette::Window) != darkPalette().color(QPalette::Window)) {
        qWarning("the dark desktop's palette did not reach the application");
        return 1;
    }
    return renderScenes(paletteName, folder) ? 0 : 1;
}
