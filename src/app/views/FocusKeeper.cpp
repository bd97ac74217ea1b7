/*
 * Keeps the keyboard on a usable control: when the one that holds it is hidden, disabled or
 * destroyed, focus passes to the next Tab stop in the chain if that one is usable. An
 * application-wide event filter gives a window its keeper when it is shown. The keeper remembers
 * the last Tab stop focused, watches it, and decides only after control has returned to the event
 * loop.
 */
#include "FocusKeeper.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace korv {

namespace {

// Qt counts the ancestors in both answers, so a control on a hidden or disabled page is unusable
// too.
bool usable(const QQuickItem* item) { return item->isVisible() && item->isEnabled(); }

// Follows the control that has the keyboard in one window.
class FocusKeeper : public QObject {
public:
    static constexpr const char* name = "focusKeeper";

    explicit FocusKeeper(QQuickWindow* window) : QObject(window), window_(window)
    {
        setObjectName(name);
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusKeeper::follow);
        follow();
    }

private:
    void follow()
    {
        QQuickItem* item = window_->activeFocusItem();
        // Focus on an item outside the Tab order leaves the remembered control and its connections
        // as they are.
        if (!item || !item->activeFocusOnTab() || item == holder_)
            return;
        disconnect(shown_);
        disconnect(enabled_);
        holder_ = item;
        shown_ = connect(item, &QQuickItem::visibleChanged, this, &FocusKeeper::holderChanged);
        enabled_ = connect(item, &QQuickItem::enabledChanged, this, &FocusKeeper::holderChanged);
        gone_ = connect(item, &QObject::destroyed, this, &FocusKeeper::holderChanged);
    }

    // Once the change is over: the views finish what they show first.
    void holderChanged() { QTimer::singleShot(0, this, &FocusKeeper::moveOn); }

    void moveOn()
    {
        if (holder_ && usable(holder_))
            return;
        // Another Tab stop may have received the focus in the meantime; if it is usable, that
        // choice stands.
        const QQuickItem* focused = window_->activeFocusItem();
        if (focused && focused != holder_ && focused->activeFocusOnTab() && usable(focused))
            return;
        // From the holder, or from the start when it is gone.
        QQuickItem* from = holder_ ? holder_.data() : window_->contentItem();
        QQuickItem* next = from->nextItemInFocusChain(true);
        if (next && next != holder_ && next->activeFocusOnTab() && usable(next))
            next->forceActiveFocus(Qt::TabFocusReason);
    }

    QQuickWindow* window_;
    QPointer<QQuickItem> holder_;
    QMetaObject::Connection shown_, enabled_, gone_;
};

// Gives every window its keeper as it is first shown.
class KeeperPerWindow : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* window = qobject_cast<QQuickWindow*>(target);
            // A window can be shown more than once; the lookup by name keeps it to one keeper.
            if (window && !window->findChild<QObject*>(FocusKeeper::name, Qt::FindDirectChildrenOnly))
                new FocusKeeper(window);
        }
        return false;
    }
};

}  // namespace

void keepFocusOnShownControls()
{
    // The static's initialiser runs once, so repeated calls install no second filter. The
    // application object must exist by the first call.
    static auto* keepers = [] {
        auto* made = new KeeperPerWindow(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(made);
        return made;
    }();
    Q_UNUSED(keepers);
}

}  // namespace korv
