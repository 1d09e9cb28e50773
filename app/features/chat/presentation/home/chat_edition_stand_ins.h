#pragma once

// Pages this edition does not carry (the chat's search, clubs, privacy, blocked users,
// temporary ids and store, and any other page of the route table nobody built): the page
// opens, and says in the user's language that the feature is not here.

#include <QString>

class QWidget;
class ScreenRegistry;
struct ScreenScene;
namespace di {
class ProviderContainer;
}

// page: the route table's page name; title: the page's app-bar title (already translated).
QWidget* buildChatEditionStandIn(di::ProviderContainer& container, const QString& page, const QString& title);
// The stand-in as a page of the router: it finds its container once it joins the window. A page
// of the list below gets its title and key, any other one the bare note.
QWidget* chatEditionStandInPage(const QString& page);
// Installs the stand-in as the registry's page for every page without a screen.
void registerChatEditionStandIns(ScreenRegistry& registry);
void addChatEditionStandInScenes(std::vector<ScreenScene>& scenes);
