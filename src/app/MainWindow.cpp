#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QUrl>

#include "app/QmlModule.h"
#include "app/model/AppModel.h"

namespace korv {

namespace {

const QUrl mainView(QStringLiteral("qrc:/qt/qml/KorrathLumivar/qml/Main.qml"));

}  // namespace

MainWindow::MainWindow() : views_(&engine_)
{
    registerQmlModuleTypes(engine_);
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
    root_.reset(views_.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)}}));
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
