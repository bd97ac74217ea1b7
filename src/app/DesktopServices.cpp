/*
 * Builds a new set of service objects on each call, with the Qt folder dialog handed to the portal
 * one; only the background owner comes from the caller.
 */
#include "app/DesktopServices.h"

#include "DesktopFileManager.h"
#include "PortalFolderDialog.h"
#include "QtFolderDialog.h"
#include "WindowActivation.h"
#include "core/system/Bundle.h"

namespace korv {

AppModel::Services desktopServices(std::shared_ptr<Background> background)
{
    return {.bundleRoot = Bundle::root(),
            .folderDialog = std::make_shared<PortalFolderDialog>(std::make_shared<QtFolderDialog>()),
            .fileManager = std::make_shared<DesktopFileManager>(),
            .activation = std::make_shared<WindowActivation>(),
            .background = std::move(background)};
}

}  // namespace korv
