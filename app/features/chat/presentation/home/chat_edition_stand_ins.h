#pragma once

// Pages of chat features this edition does not carry (search, clubs, privacy): the route
// opens, and the page says in the user's language that the feature is not here.

#include <QString>

class QWidget;
class ScreenRegistry;
struct ScreenScene;
namespace di {
class ProviderContainer;
}

// page: the route table's page name; title: the page's app-bar title (already translated).
QWidget* buildChatEditionStandIn(di::ProviderContainer& container, const QString& page, const QString& title);
void registerChatEditionStandIns(ScreenRegistry& registry);
void addChatEditionStandInScenes(std::vector<ScreenScene>& scenes);
