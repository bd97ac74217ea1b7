#pragma once

class QQmlEngine;

namespace korv {

// Makes the views' module and its C++ types known to an engine; call before
// it loads anything from "KorrathLumivar".
void registerQmlModule(QQmlEngine& engine);

}  // namespace korv
