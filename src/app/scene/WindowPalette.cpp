#include "app/scene/WindowPalette.h"

#include <QPointer>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTimer>

#include "app/scene/ApplicationFilter.h"

namespace korv {

namespace {

// The theme's palette for the controls, as the document that made window
// sees it (for a view, the document of its root); null where that document
// has no theme.
QObject* themePalette(QQuickWindow& window)
{
    auto* view = qobject_cast<QQuickView*>(&window);
    QObject* root = view ? static_cast<QObject*>(view->rootObject()) : &window;
    QQmlContext* context = root ? qmlContext(root) : nullptr;
    if (!context)
        return nullptr;
    QQmlExpression expression(context, root, QStringLiteral("Theme.controlPalette"));
    const QVariant palette = expression.evaluate();
    return expression.hasError() ? nullptr : palette.value<QObject*>();
}

// Keeps one window on the theme's palette.
class PaletteFollower : public QObject {
public:
    static constexpr const char* name = "paletteFollower";

    PaletteFollower(QQuickWindow* window, QObject* palette) : QObject(window), window_(window), palette_(palette)
    {
        setObjectName(name);
        // A desktop's new palette changes the roles one by one: the window
        // takes them once they have all changed.
        again_.setSingleShot(true);
        again_.setInterval(0);
        connect(&again_, &QTimer::timeout, this, &PaletteFollower::assign);
        // The palette's type is private to Qt Quick: its signal by name.
        connect(palette, SIGNAL(changed()), &again_, SLOT(start()));
        assign();
    }

private:
    // The whole palette at once: each role set on its own would pass
    // through every item of the window.
    void assign()
    {
        if (palette_)
            window_->setProperty("palette", QVariant::fromValue(palette_.data()));
    }

    QQuickWindow* window_;
    QPointer<QObject> palette_;
    QTimer again_;
};

// Gives every window its follower as it is first shown.
class PalettePerWindow : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* target, QEvent* event) override
    {
        auto* window = event->type() == QEvent::Show ? qobject_cast<QQuickWindow*>(target) : nullptr;
        if (window && !window->findChild<QObject*>(PaletteFollower::name, Qt::FindDirectChildrenOnly)) {
            if (QObject* palette = themePalette(*window))
                new PaletteFollower(window, palette);
        }
        return false;
    }
};

}  // namespace

void giveWindowsTheThemePalette() { installApplicationFilterOnce<PalettePerWindow>(); }

}  // namespace korv
