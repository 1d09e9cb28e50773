#pragma once

// The thread's header: back, the avatar, the title with the live presence line, the call
// and notebook buttons and the overflow menu, and what each entry does. The thread page
// feeds it its state through `setThread`.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/chat/domain/chat_conversation.h"
#include "app/features/chat/presentation/thread_header/thread_header_model.h"

class QLabel;
class QMenu;
class QToolButton;

struct ChatThreadHeaderState {
    std::optional<ChatConversation> conversation;
    bool peerIsTyping = false;
    std::optional<bool> peerOnline{};
    std::optional<QDateTime> peerLastSeenAt{};
    int ledgerWaiting = 0;
};

class ChatThreadHeader : public QWidget {
    Q_OBJECT
public:
    ChatThreadHeader(di::ProviderContainer& container, QString conversationId, std::function<void()> onBack,
                     QWidget* parent = nullptr);

    void setThread(const ChatThreadHeaderState& state);
    // Called after the deal-creation page closes: the thread reloads.
    void setOnReloadThread(std::function<void()> reload) { reloadThread_ = std::move(reload); }
    // The notebook button's destination, when the page decides it (else the ledger list).
    void setOnOpenNotebook(std::function<void()> open) { openNotebook_ = std::move(open); }

    bool mutedFlag() const { return muted_; }
    QMenu* menu() const { return menu_; }
    QString titleText() const;
    QString subtitleText() const;

    // The menu's and buttons' actions.
    void startDeal();
    void openDocumented();
    void openSettings();
    void setMuted(bool muted);
    void archive();
    void startCall(bool video);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    di::ProviderContainer& container_;
    QString conversationId_;
    std::function<void()> onBack_;
    std::function<void()> reloadThread_;
    std::function<void()> openNotebook_;
    ChatThreadHeaderState state_;
    bool muted_ = false;  // from this screen's own mute answers only
    bool toolsOn_ = false;
    bool callsSwitchOn_ = false;
    bool callsEnabled_ = false;

    QToolButton* back_;
    QLabel* avatar_;
    QLabel* title_;
    QLabel* subtitle_;
    QToolButton* video_;
    QToolButton* voice_;
    QToolButton* ledger_;
    QToolButton* menuButton_;
    QMenu* menu_;
};

// For the thread page's header slot.
QWidget* buildChatThreadHeader(di::ProviderContainer& container, const QString& conversationId,
                               std::function<void()> onBack, QWidget* parent);

// The deal entry card's two actions: open the conversation's deal chat, creating it first
// when there is none.
QCoro::Task<> openOrCreateConversationDeal(QPointer<QWidget> screen, di::ProviderContainer* container, QString conversationId);
