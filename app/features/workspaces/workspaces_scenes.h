#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/bootstrap/feature_module.h"
#include "app/core/di/provider.h"

class QWidget;
class ScreenRegistry;

// The feature's pages for the router, and its screenshot scenes on the development samples.
void registerWorkspacesScreens(ScreenRegistry& screens);
void addWorkspacesScenes(std::vector<ScreenScene>& out);

// A scene of a workspace's page stands in that workspace, as the window shows it: its frame
// draws the workspace's tab strip and bottom bar. Each container gets a store of its own.
di::Override sceneActiveWorkspace(std::optional<QString> domainType);
// A workspace page's scene on the "dev" samples the tool's other scenes show, that workspace
// chosen.
ScreenScene workspaceScene(const char* name, int height, const QString& domainType, std::function<QWidget*(di::ProviderContainer&)> build);
