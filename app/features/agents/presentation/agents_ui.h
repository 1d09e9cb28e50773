#pragma once

// What the two agents screens share: the page with its bar over the halo, a body that shows
// one state at a time, and the message card.

#include <QIcon>
#include <QWidget>

#include <functional>

class AppText;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

namespace agents {

// A page: back (when the router can go back), the title and a refresh action, over the halo;
// below it the body, which scrolls.
class AgentsPage : public QWidget {
    Q_OBJECT
public:
    AgentsPage(di::ProviderContainer& c, const QString& objectName, const QString& title, std::function<void()> refresh, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    // The column above the state area (the place header of the detail).
    QVBoxLayout* lead() const { return lead_; }
    // Replaces what the state area shows.
    void showLoading();
    void showWidget(QWidget* w);

private:
    AppText* title_;
    QVBoxLayout* lead_;
    QVBoxLayout* state_;
};

// A card holding a muted icon and the text filling the rest.
QWidget* agentsMessageCard(const QString& icon, const QString& text, const QString& key);
// The shared state message with a retry; no retry when `retry` is empty.
QWidget* agentsStateMessage(const QString& icon, const QString& text, std::function<void()> retry, const QString& key);

}  // namespace agents
