#include "app/features/workspaces/workspaces_scenes.h"

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/router/screen_registry.h"

void registerWorkspacesScreens(ScreenRegistry&) {}

void addWorkspacesScenes(std::vector<ScreenScene>&) {}
