/*
 * Adds missing states to the accessibility interfaces of Qt Quick items and windows. The installed
 * factory, withStates(), obtains Qt Quick's own interface for an object and wraps it in
 * WithStates, which works the states out afresh at each query. Changes travel separately: an
 * item's enabledChanged signal or a window's BusyWatch calls announce(), which sends the event.
 * The shared variable being keeps the factory from answering its own nested query.
 */
#include "app/scene/AccessibleStates.h"

#include <QAccessible>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>

namespace korv {

namespace {

// Qt Quick's own interface of an item or a window, with the states it
// leaves out added. Qt Quick's interface stays in the accessibility cache,
// which deletes it; this one only reads it.
class WithStates : public QAccessibleInterface {
public:
    explicit WithStates(QAccessibleInterface* inner) : inner_(inner) {}

    bool isValid() const override { return inner_->isValid(); }
    QObject* object() const override { return inner_->object(); }
    QWindow* window() const override { return inner_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return inner_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return inner_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return inner_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return inner_->parent(); }
    QAccessibleInterface* child(int index) const override { return inner_->child(index); }
    int childCount() const override { return inner_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return inner_->indexOfChild(child); }
    QString text(QAccessible::Text kind) const override { return inner_->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override { inner_->setText(kind, text); }
    QRect rect() const override { return inner_->rect(); }
    QAccessible::Role role() const override { return inner_->role(); }
    QColor foregroundColor() const override { return inner_->foregroundColor(); }
    QColor backgroundColor() const override { return inner_->backgroundColor(); }
    // Passes on the inner object's specialised interfaces, such as actions or values, so they stay
    // reachable through the wrapper.
    void* interface_cast(QAccessible::InterfaceType type) override { return inner_->interface_cast(type); }

    QAccessible::State state() const override
    {
        QAccessible::State state = inner_->state();
        const QObject* object = inner_->object();
        // isEnabled() is also false when an ancestor is disabled, so everything inside a disabled
        // panel is marked too. Such an item cannot take focus, hence focusable is withdrawn.
        if (const auto* item = qobject_cast<const QQuickItem*>(object); item && !item->isEnabled()) {
            state.disabled = true;
            state.focusable = false;
        }
        // A window without a "busy" property yields an invalid variant, which reads as false.
        if (qobject_cast<const QQuickWindow*>(object) && object->property("busy").toBool())
            state.busy = true;
        return state;
    }

private:
    QAccessibleInterface* inner_;
};

// Tells the screen reader that a state of object changed.
void announce(QObject* object, void (*mark)(QAccessible::State&))
{
    // The event's state says which flags changed, not their new values, so the same mark serves
    // for turning on and off; the new value is read from state().
    QAccessible::State changed;
    mark(changed);
    QAccessibleStateChangeEvent event(object, changed);
    QAccessible::updateAccessibility(&event);
}

// Follows a window's "busy" property, where it has one.
class BusyWatch : public QObject {
    Q_OBJECT

public:
    explicit BusyWatch(QQuickWindow* window) : QObject(window)
    {
        const QMetaObject* type = window->metaObject();
        // The property belongs to the window's own type and is known only at run time, so its
        // notify signal is found by index and joined to changed() through the meta-object. Without
        // the property or a notify signal, nothing is connected.
        const int busy = type->indexOfProperty("busy");
        if (busy >= 0 && type->property(busy).hasNotifySignal())
            connect(window, type->property(busy).notifySignal(), this,
                    metaObject()->method(metaObject()->indexOfSlot("changed()")));
    }

public slots:
    void changed()
    {
        announce(parent(), [](QAccessible::State& state) { state.busy = true; });
    }
};

QObject* being = nullptr;  // the object whose own interface is being made

QAccessibleInterface* withStates(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    auto* window = qobject_cast<QQuickWindow*>(object);
    // Null means that this factory declines and Qt asks the next one. The nested query below
    // arrives here with object equal to being; without that test it would recurse without end.
    if (object == being || (!item && !window))
        return nullptr;
    // Qt Quick's own interface, made by its factory while this one stands aside.
    being = object;
    QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(object);
    // Cleared at once, even when no interface was found, so that later queries are not declined.
    being = nullptr;
    if (!inner)
        return nullptr;
    // The item is the connection's context and the watch is the window's child, so both end with
    // the object they follow.
    if (item)
        QObject::connect(item, &QQuickItem::enabledChanged, item,
                         [item] { announce(item, [](QAccessible::State& state) { state.disabled = true; }); });
    else
        new BusyWatch(window);
    return new WithStates(inner);
}

}  // namespace

void exposeAccessibleStates()
{
    // The static's initialiser runs once, so repeated calls install a single factory.
    static const bool installed = [] {
        QAccessible::installFactory(withStates);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace korv

#include "AccessibleStates.moc"
