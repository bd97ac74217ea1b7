#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korv {

// A banner message: the result or failure of the last action.
struct Message {
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind FINAL)
    Q_PROPERTY(QString text MEMBER text FINAL)

public:
    enum class Kind { Info, Error };
    Q_ENUM(Kind)

    Kind kind = Kind::Info;
    QString text;

    bool operator==(const Message&) const = default;
};

// The kinds as QML reads them: model.message.kind === Message.Error.
namespace MessageKinds {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(korv::Message)
QML_NAMED_ELEMENT(Message)
}  // namespace MessageKinds

}  // namespace korv
