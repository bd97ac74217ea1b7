#include "app/scene/FocusKeeper.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "app/scene/ApplicationFilter.h"

namespace korv {

namespace {

bool usable(const QQuickItem* item) { return item->isVisible() && item->isEnabled(); }

QPointF centreOf(const QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); }

// The one of two controls nearer to a point; either may be none or unusable.
QQuickItem* nearer(QQuickItem* one, QQuickItem* other, QPointF point)
{
    const auto distance = [point](const QQuickItem* item) {
        const QPointF offset = centreOf(item) - point;
        return QPointF::dotProduct(offset, offset);
    };
    const bool oneUsable = one && one->activeFocusOnTab() && usable(one);
    const bool otherUsable = other && other->activeFocusOnTab() && usable(other);
    if (oneUsable && otherUsable)
        return distance(one) <= distance(other) ? one : other;
    return oneUsable ? one : otherUsable ? other : nullptr;
}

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
        if (!item || !item->activeFocusOnTab() || item == holder_)
            return;
        disconnect(shown_);
        disconnect(enabled_);
        holder_ = item;
        holderCentre_ = centreOf(item);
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
        const QQuickItem* focused = window_->activeFocusItem();
        if (focused && focused != holder_ && focused->activeFocusOnTab() && usable(focused))
            return;
        // The nearer of the controls before and after the holder in the Tab
        // order, or the first one when it is gone.
        QQuickItem* from = holder_ ? holder_.data() : window_->contentItem();
        QQuickItem* next = nearer(from->nextItemInFocusChain(true), from->nextItemInFocusChain(false), holderCentre_);
        if (next && next != holder_)
            next->forceActiveFocus(Qt::TabFocusReason);
    }

    QQuickWindow* window_;
    QPointer<QQuickItem> holder_;
    QPointF holderCentre_;  // where the holder was when it took the keyboard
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
            if (window && !window->findChild<QObject*>(FocusKeeper::name, Qt::FindDirectChildrenOnly))
                new FocusKeeper(window);
        }
        return false;
    }
};

}  // namespace

void keepFocusOnShownControls() { installApplicationFilterOnce<KeeperPerWindow>(); }

}  // namespace korv
