#pragma once

#include <QCoreApplication>

namespace korv {

// Installs one event filter of the given type on the application, the first
// time it is asked for; later calls do nothing. The filter is a child of the
// application and goes with it. Main thread, once the application exists.
template <class Filter>
void installApplicationFilterOnce()
{
    static Filter* const filter = [] {
        auto* made = new Filter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(made);
        return made;
    }();
    Q_UNUSED(filter);
}

}  // namespace korv
