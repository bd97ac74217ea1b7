/*
 * Holds the one list that static registrations fill.
 */
#include "Scenes.h"

namespace korv::test {

std::vector<Scene>& scenes()
{
    // Built on first use, whichever file's registrations run first.
    static std::vector<Scene> all;
    return all;
}

SceneRegistration::SceneRegistration(QString name, std::function<bool(WindowRig&)> prepare)
{
    scenes().push_back({std::move(name), std::move(prepare)});
}

}  // namespace korv::test
