#pragma once

#include <QMetaType>
#include <QString>

namespace korv {

// A banner message: the result or failure of the last action.
struct Message {
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(QString text MEMBER text)

public:
    enum class Kind { Info, Error };
    Q_ENUM(Kind)

    Kind kind = Kind::Info;
    QString text;

    bool operator==(const Message&) const = default;
};

}  // namespace korv
