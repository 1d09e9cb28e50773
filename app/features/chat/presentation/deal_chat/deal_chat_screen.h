#pragma once

// "/chat/deals/:dealChatId": one deal chat with its status, its conversation, the lifecycle
// actions, the documented items known on this device with their review, the action links
// and the ways back to the deal and the original chat. It moves no money.

#include <QWidget>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/chat/presentation/deal_chat/deal_chat_controllers.h"
#include "app/features/chat/presentation/deal_chat/documented_review_sheet.h"

class ChatPageFrame;

class DealChatScreen : public QWidget {
    Q_OBJECT
public:
    DealChatScreen(di::ProviderContainer& container, QString dealChatId, std::optional<DealChat> initialDeal,
                   QWidget* parent = nullptr);
    ~DealChatScreen() override;
    std::shared_ptr<DealChatController> controller() const { return controller_; }

    void runAction(DealLifecycleAction action);
    void review(const DocumentedItem& item);
    void openLink(const DealChatLink& link);
    void refresh();

private:
    void render(const DealChatState& s);
    std::optional<DealChat> shown(const DealChatState& s) const;
    void push(const QString& location);

    di::ProviderContainer& container_;
    QString dealChatId_;
    std::optional<DealChat> initialDeal_;
    std::shared_ptr<DealChatController> controller_;
    di::Subscription keep_;
    int listenerId_ = -1;
    ChatPageFrame* frame_;
};

QWidget* buildDealChatScreen(di::ProviderContainer& container, const QString& dealChatId,
                             const std::optional<DealChat>& initialDeal);
