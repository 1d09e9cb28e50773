#pragma once

// Pages this edition does not carry (the chat's search, clubs, privacy, blocked users and
// temporary ids, and any other page of the route table nobody built): the route opens, and
// the page says in the user's language that the feature is not here.

#include <QString>

class QWidget;
class ScreenRegistry;
struct ScreenScene;
namespace di {
class ProviderContainer;
}

// page: the route table's page name; title: the page's app-bar title (already translated).
QWidget* buildChatEditionStandIn(di::ProviderContainer& container, const QString& page, const QString& title);
// Installs the stand-in as the registry's page for every page without a screen.
void registerChatEditionStandIns(ScreenRegistry& registry);
void addChatEditionStandInScenes(std::vector<ScreenScene>& scenes);
