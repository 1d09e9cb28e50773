#pragma once

// "/chat/new": type a CorvelPay ID or a full phone number, search, check the account found and
// start the conversation; the page then gives way to the new thread.

#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/features/chat/presentation/conversation/start_conversation_controller.h"

class ChatPageFrame;
class GoldCtaButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;

class StartConversationScreen : public QWidget {
    Q_OBJECT
public:
    explicit StartConversationScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    QLineEdit* queryField() const { return query_; }
    void search();
    void start();

private:
    void render(const StartConversationState& s);

    di::ProviderContainer& container_;
    std::shared_ptr<StartConversationController> controller_;
    ChatPageFrame* frame_;
    QLineEdit* query_;
    QLabel* invalid_;
    GoldCtaButton* searchButton_;
    QWidget* result_;
    QVBoxLayout* resultLayout_;
    di::Bindings bindings_{this};

public:
    ~StartConversationScreen() override;
};

QWidget* buildStartConversationScreen(di::ProviderContainer& container);
