/*
 * Loads the views into an engine and builds the window from them in stages. The constructor
 * prepares the engine and starts the load, create() makes the root object and gives it the model,
 * and useUpdates() then looks inside that object, so it needs create() to have succeeded.
 */
#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QUrl>

#include "app/QmlModule.h"
#include "app/model/AppModel.h"
#include "app/scene/TextSizes.h"

namespace korv {

namespace {

const QUrl mainView(QStringLiteral("qrc:/qt/qml/KorrathLumivar/qml/Main.qml"));

}  // namespace

MainWindow::MainWindow() : views_(&engine_)
{
    registerQmlModuleTypes(engine_);
    // Queued, because quit() does nothing before the event loop runs: a request made while the
    // window is being built waits for the loop.
    QObject::connect(&engine_, &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&engine_, &QQmlEngine::exit, QCoreApplication::instance(), &QCoreApplication::exit,
                     Qt::QueuedConnection);
    views_.loadUrl(mainView);
}

MainWindow::~MainWindow() = default;

QQuickWindow* MainWindow::create(AppModel& model)
{
    addQmlModuleFonts();
    // createWithInitialProperties(), with the texts asked for their sizes
    // before they complete.
    root_.reset(views_.beginCreate(engine_.rootContext()));
    if (root_) {
        // Set between beginCreate() and completeCreate(), so the views' bindings already find the
        // model when they are first evaluated.
        views_.setInitialProperties(root_.get(), {{QStringLiteral("model"), QVariant::fromValue(&model)}});
        askTextsForImplicitSize(*root_);
        views_.completeCreate();
        if (views_.isError())
            root_.reset();
    }
    // Also null when the root object was made but is not a window.
    QQuickWindow* made = window();
    if (!made)
        qWarning("%s", qPrintable(views_.errorString()));
    return made;
}

QQuickWindow* MainWindow::window() const { return qobject_cast<QQuickWindow*>(root_.get()); }

AppUpdateModel* MainWindow::useUpdates(const AppUpdateModel::Options& options)
{
    QObject* line = root_ ? root_->findChild<QObject*>(QStringLiteral("updateStatus")) : nullptr;
    if (!line)
        return nullptr;
    auto* updates = new AppUpdateModel(options, line);
    line->setProperty("updates", QVariant::fromValue(updates));
    return updates;
}

}  // namespace korv
