#include "WindowRig.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QtTest>

#include "QmlModule.h"

namespace korv::test {

namespace {

QQuickItem* findIn(QQuickItem* item, const QString& name)
{
    if (!item->isVisible())
        return nullptr;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    if (accessible && accessible->text(QAccessible::Name) == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findIn(child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

WindowRig::WindowRig(SteamDownload::FreeSpaceProbe freeSpace) : ModelRig(std::move(freeSpace)) {}

WindowRig::~WindowRig()
{
    engine.reset();
}

bool WindowRig::open()
{
    engine = std::make_unique<QQmlApplicationEngine>();
    registerQmlModule(*engine);
    engine->setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(model.get())}});
    engine->load(QUrl(QStringLiteral("qrc:/qt/qml/KorrathLumivar/qml/Main.qml")));
    if (engine->rootObjects().isEmpty())
        return false;
    window_ = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
    return window_ && QTest::qWaitForWindowExposed(window_);
}

QQuickItem* WindowRig::findByName(const QString& name) const { return findByName(window_, name); }

QQuickItem* WindowRig::findByName(QQuickWindow* window, const QString& name)
{
    return window ? findIn(window->contentItem(), name) : nullptr;
}

}  // namespace korv::test
