#include "app/scene/TextSizes.h"

#include <QQuickItem>

namespace korv {

void askTextsForImplicitSize(QObject& root)
{
    // Before it completes, a text only notes the question.
    for (QQuickItem* item : root.findChildren<QQuickItem*>())
        if (item->inherits("QQuickText"))
            item->implicitWidth();
}

}  // namespace korv
