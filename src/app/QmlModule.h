#pragma once

class QQmlEngine;

namespace korv {

// Makes the views' module known to an engine, with the fonts its views draw
// with; call before it loads anything from "KorrathLumivar".
void registerQmlModule(QQmlEngine& engine);

// The two halves of registerQmlModule(), for a caller that adds the fonts
// while the engine loads the views.
//
// What loading the module's documents needs: its C++ types, the style and
// where its files sit.
void registerQmlModuleTypes(QQmlEngine& engine);
// Adds the fonts the views draw with to the application's, once per process
// (a call while another runs waits for it); from any thread, once the
// application exists and before any view lays out text.
void addQmlModuleFonts();

}  // namespace korv
