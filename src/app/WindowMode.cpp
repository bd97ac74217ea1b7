#include "app/WindowMode.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <QApplication>
#include <QLibraryInfo>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "Background.h"
#include "DesktopNotifications.h"
#include "LauncherProgress.h"
#include "QtSettingsStore.h"
#include "SingleInstance.h"
#include "app/DesktopServices.h"
#include "app/MainWindow.h"
#include "app/QmlModule.h"
#include "app/model/AppModel.h"
#include "app/scene/AppIdentity.h"
#include "app/scene/LongWorkReporter.h"
#include "core/gamedata/GameFolderMove.h"
#include "core/gamedata/Places.h"

using namespace korv;

namespace {

// How long an import or a move still running at quit is given to end.
constexpr std::chrono::seconds quitGrace{3};

// Names the application as the desktop knows it: the title, the desktop
// entry (the window's app id), and the X11 window class that the desktop
// entry's StartupWMClass names.
void nameTheApplication()
{
    QGuiApplication::setApplicationName(AppIdentity::displayName());
    QGuiApplication::setApplicationDisplayName(AppIdentity::displayName());
    QGuiApplication::setDesktopFileName(AppIdentity::desktopId());
}

// Gives the window its icon once it has shown its first frame: decoding the
// icon at every size would hold that frame up, and until then the desktop
// shows the desktop entry's icon.
void giveIconAfterFirstFrame(QQuickWindow& window)
{
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, QCoreApplication::instance(),
        [] { QGuiApplication::setWindowIcon(AppIdentity::windowIcon()); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

// On X, the first OpenGL window loads the graphics driver's libraries and
// checks the driver with a throw-away context, on the thread that makes the
// window: tens of milliseconds, most of them the libraries. A thread of its
// own runs Qt's check while the views load, and Qt keeps the answer for the
// window. Qt's documentation asks for the GUI thread because some platforms
// make the check's off-screen surface as a window; on X it is a pbuffer,
// which any thread may make. Elsewhere, and for other graphics, nothing runs.
std::jthread startGraphics()
{
    if (QGuiApplication::platformName() != u"xcb" || QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return {};
    return std::jthread([] { QOpenGLContext::supportsThreadedOpenGL(); });
}

// The QML plugins that the views' imports load besides the style's, as this
// Qt lays them out under its QML imports folder.
constexpr const char* qmlPlugins[] = {
    "QtQuick/Layouts/qquicklayoutsplugin",
    "QtQuick/Shapes/qmlshapesplugin",
    "QtQuick/Controls/impl/qtquickcontrols2implplugin",
    "QtQml/WorkerScript/workerscriptplugin",
    "QtQuick/Templates/qtquicktemplates2plugin",
    "QtQuick/Window/quickwindowplugin",
};

// The engine loads a QML import's plugin, and the library behind it, on its
// loader thread the first time a view imports it, and the main thread waits
// for the loader. Loaded here first, off the main thread, they are found
// loaded. Loading a library runs only its registrations with the QML type
// system, which take their lock; a plugin not found is left to the loader.
void loadQmlPlugins()
{
    const QString imports = QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + u'/';
    for (const char* plugin : qmlPlugins)
        QPluginLoader(imports + QLatin1StringView(plugin)).load();
    // The style's, named where the build chooses the style.
    for (const QString& plugin : QStringLiteral(KORV_QUICK_STYLE_PLUGINS).split(u',', Qt::SkipEmptyParts))
        QPluginLoader(imports + plugin).load();
}

int runScene(int argc, char** argv, std::shared_ptr<Background> background)
{
    Places::useSettings(std::make_shared<QtSettingsStore>());
    // Before anything looks at the game files: a move a killed run left.
    finishInterruptedMove();
    const LaunchTokens launch = LaunchTokens::fromEnvironment();
    // QApplication rather than QGuiApplication: the folder dialog is a widget.
    QApplication application(argc, argv);
    nameTheApplication();
    // Adding the first font reads the system's whole font configuration. A
    // thread of its own does it, after loading the views' QML plugins, while
    // this one claims the desktop, makes the model and waits for the engine
    // to load the views: the loader hands work to this thread as it goes, so
    // this thread stays free for it. The views need the fonts only once they
    // are made.
    std::jthread preloaded([] {
        loadQmlPlugins();
        addQmlModuleFonts();
    });
    // A second start brings the first one's window to the front and leaves.
    SingleInstance instance(AppIdentity::desktopId());
    if (!instance.claim(launch))
        return 0;
    // After the claim: a second start does not wait for it.
    std::jthread graphicsStarted = startGraphics();
    AppModel::Services services = desktopServices(std::move(background));
    const std::shared_ptr<AppActivation> activation = services.activation;
    QObject::connect(&instance, &SingleInstance::activationRequested,
                     [activation](const LaunchTokens& asked) { activation->bringToFront(asked); });
    // The scene's one model, made as the scene is built; it outlives the
    // window that shows it.
    AppModel model(std::move(services));
    MainWindow scene;
    preloaded.join();
    if (graphicsStarted.joinable())
        graphicsStarted.join();
    QQuickWindow* window = scene.create(model);
    if (!window)
        return 1;
    giveIconAfterFirstFrame(*window);
    LauncherProgress launcher(AppIdentity::desktopId());
    DesktopNotifications notifications(AppIdentity::displayName(), AppIdentity::desktopId(),
                                       [activation] { activation->bringToFront({}); });
    LongWorkReporter reporter(model, *window, launcher, notifications);
    return application.exec();
}

}  // namespace

int korvRunWindowMode(int argc, char** argv)
{
    auto background = std::make_shared<Background>();
    const int status = runScene(argc, argv, background);
    // Quitting does not cancel an import: it may end within the grace time.
    // Past it the process ends under it, without destroying the statics it
    // still uses; the importer renames only complete files into place.
    background->drain(quitGrace);
    std::fflush(nullptr);
    std::_Exit(status);
}
