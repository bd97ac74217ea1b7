#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "WindowRig.h"

namespace korv::test {

// One state of the window to be pictured: prepare brings the open window
// of a fresh rig into that state and returns false when it cannot.
struct Scene {
    QString name;
    std::function<bool(WindowRig&)> prepare;
};

// Every scene, in the order the files registered them.
std::vector<Scene>& scenes();

// Registers a scene at start-up; one file per section of the window.
struct SceneRegistration {
    SceneRegistration(QString name, std::function<bool(WindowRig&)> prepare);
};

}  // namespace korv::test

#define KORV_SCENE_JOIN2(a, b) a##b
#define KORV_SCENE_JOIN(a, b) KORV_SCENE_JOIN2(a, b)
// KORV_SCENE("name", [](WindowRig& rig) { ...; return true; });
#define KORV_SCENE(name, prepare)                                                                                      \
    static const korv::test::SceneRegistration KORV_SCENE_JOIN(sceneRegistration, __LINE__)(name, prepare)
