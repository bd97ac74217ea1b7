/*
 * Filters the application's key events so that a plain Return or Enter reaches a usable button as
 * Space. The shortcut question comes first and is claimed for the focused button; the press and
 * release that follow are then replaced one for one.
 */
#include "app/scene/ReturnPresses.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/scene/ApplicationFilter.h"

namespace korv {

namespace {

bool isReturn(const QKeyEvent& key)
{
    // Keypad Enter carries the keypad modifier, so that one is ignored; Shift+Return still does
    // not count.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isUsableButton(const QObject* object)
{
    const auto* item = qobject_cast<const QQuickItem*>(object);
    return item && item->inherits("QQuickAbstractButton") && item->isVisible() && item->isEnabled();
}

// Turns Return on a focused button into Space, press and release alike, and
// keeps it from a window's shortcuts: the focused button takes it first.
class ReturnAsSpace : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* target, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isReturn(*key))
            return false;
        if (type == QEvent::ShortcutOverride) {
            const auto* window = qobject_cast<const QQuickWindow*>(target);
            // The question may be put to the window rather than the item, so the focused item is
            // looked up there.
            if (isUsableButton(window ? window->activeFocusItem() : target))
                event->accept();
            return false;
        }
        if (!isUsableButton(target))
            return false;
        // The new event passes through this filter too, but its key is not Return, so it is not
        // translated again.
        QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
        QCoreApplication::sendEvent(target, &space);
        key->setAccepted(space.isAccepted());
        return true;
    }
};

}  // namespace

void pressButtonsWithReturn() { installApplicationFilterOnce<ReturnAsSpace>(); }

}  // namespace korv
