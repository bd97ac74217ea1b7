#pragma once

#include <QString>
#include <QStringList>

namespace korv {

// A list of the model's texts from a range of standard strings.
template <typename Range>
QStringList stringList(const Range& texts)
{
    QStringList list;
    for (const auto& text : texts)
        list << QString::fromStdString(text);
    return list;
}

}  // namespace korv
