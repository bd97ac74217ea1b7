#pragma once

#include <QtQml/qqmlregistration.h>

#include "model/Message.h"

namespace korv::QmlMessage {

// The banner message's kinds as QML compares them: Message.Info, Message.Error.
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(korv::Message)
QML_NAMED_ELEMENT(Message)

}  // namespace korv::QmlMessage
