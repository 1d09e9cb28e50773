#pragma once

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

#include "app/core/desktop/desktop_file_drop_area.h"
#include "app/core/di/provider_container.h"
#include "app/features/chat/presentation/thread/chat_message_actions_sheet.h"
#include "app/features/chat/presentation/thread/chat_reel_card.h"
#include "app/features/chat/presentation/thread/chat_thread_controller.h"
#include "app/features/chat/presentation/thread/thread_media_hooks.h"
#include "app/features/chat/presentation/thread/thread_ledger_hooks.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
struct ChatThreadLedgerBadge;
class ChatComposer;
class ChatMessageListView;
class FeatureFlagsController;
class ConversationDealController;

// The page of one conversation: the header slot, the message list, and the composer.
class ChatThreadScreen : public QWidget {
    Q_OBJECT
public:
    ChatThreadScreen(di::ProviderContainer& container, QString conversationId, std::optional<ChatConversation> conversation,
                     QWidget* parent = nullptr);
    ~ChatThreadScreen() override;

    const std::shared_ptr<ChatThreadController>& controller() const { return controller_; }
    ChatMessageListView* list() const { return list_; }
    ChatComposer* composer() const { return composer_; }
    // Starts the controller as the page does after its first frame (tests call it directly).
    void start();

    // The page's steps, public for tests: each reports its own failures.
    QCoro::Task<> submit(QString text);
    QCoro::Task<> showMessageActions(ChatMessage message);
    QCoro::Task<> actOnSheetResult(ChatMessage message, ChatMessageSheetResult result);
    QCoro::Task<> toggleReaction(ChatMessage message, QString emoji);
    QCoro::Task<> saveToVault(ChatMessage message);
    QCoro::Task<> sendDroppedFiles(QList<DesktopDroppedFile> files);
    // Content shared into the application, offered once to this conversation.
    QCoro::Task<> offerIncomingShare();
    // "From vault" in the attach menu: the chosen papers, marked, sent one after another.
    QCoro::Task<> attachFromVault();
    // Documents a message into the deal chat: the trade's when the conversation has a trade,
    // else the conversation's own (made first when missing).
    QCoro::Task<> documentMessage(ChatMessage message);
    // Whether the actions sheet offers "Add to Deal Chat" for this conversation now.
    bool offersDealChat() const;
    QCoro::Task<> openLink(QString link);
    // A reel card's tap: the reel's page.
    void openReel(const QString& reelId);
    // Drags a sent attachment out of the window as a file, unless `released` says the button
    // went up while the copy was written; the copy's path, empty when nothing was dragged.
    QCoro::Task<QString> dragAttachmentOut(ChatMessage message, ChatAttachment attachment, std::function<bool()> released = {});
    void startEdit(ChatMessage message);
    void startReply(ChatMessage message);
    QString lastSnack() const { return lastSnack_; }

    // The conversation's notebook, as the page keeps it.
    QCoro::Task<> loadLedger();
    bool ledgerOn() const;
    const std::optional<ChatLedgerSummary>& ledger() const { return ledger_; }
    bool pocketable(const ChatMessage& message) const;
    void liftMessage(ChatMessage message, std::optional<QRectF> anchor = std::nullopt, bool force = false,
                     std::optional<ChatLedgerPocket> suggested = std::nullopt, std::optional<LedgerWord> word = std::nullopt);
    void onLedgerWord(ChatMessage message, LedgerWord word);
    QCoro::Task<> dropInPocket(ChatMessage message, ChatLedgerPocket pocket, std::optional<LedgerWord> word);
    QCoro::Task<> recordFoundWord(ChatMessage message, LedgerWord word, bool own);
    QCoro::Task<> ledgerAutoRecord();
    QCoro::Task<> openNotebook();
    void dismissLedgerHint();
    const std::shared_ptr<ChatLedgerLift>& pockets() const { return pockets_; }
    QPushButton* ledgerChip() const { return ledgerChip_; }
    QWidget* ledgerHint() const { return ledgerHint_; }

private:
    void onState(const ChatThreadState* previous, const ChatThreadState& next);
    void snack(const QString& text);
    QCoro::Task<> confirmAndDelete(ChatMessage message);
    QCoro::Task<> forwardMessage(ChatMessage message);
    QCoro::Task<> showFailedActions(ChatMessage message);
    QCoro::Task<> onFailedTap(ChatMessage message);
    QCoro::Task<> openAttachment(ChatMessage message, ChatAttachment attachment);
    QCoro::Task<> activateAttachment(ChatMessage message, ChatAttachment attachment);
    QCoro::Task<> handleSpecialTap(ChatMessage message);
    QCoro::Task<> pickAndSend(ChatAttachmentSource source);
    QCoro::Task<> pickContactAndSend();
    QCoro::Task<> shareCurrentLocation();
    // Bytes as an attachment, sent after any send already running; false when the page went
    // away meanwhile, failures throw.
    QCoro::Task<bool> sendFileWhenFree(QByteArray bytes, QString name, QString mime);
    QCoro::Task<> openLocation(ChatMessage message);
    void onAttach(int action);
    bool messageToolsOn() const;
    bool dealChatsOn() const;
    QCoro::Task<> loadDeal();
    std::shared_ptr<ConversationDealController> dealController();
    void buildLedgerParts(QWidget* page);
    void refreshLedgerParts();
    void flashLedger();
    QCoro::Task<> checkLedgerHint();
    QCoro::Task<> answerLift(std::shared_ptr<ChatLedgerLift> lift, ChatMessage message, std::optional<LedgerWord> word);
    void onPrefill(const std::optional<LedgerComposerPrefill>& prefill);
    const ChatMessage* messageAtRow(int row) const;

    di::ProviderContainer& container_;
    QString conversationId_;
    std::optional<ChatConversation> initial_;
    std::shared_ptr<ChatThreadController> controller_;
    di::Subscription keepAlive_;
    std::shared_ptr<ConversationDealController> dealController_;
    di::Subscription dealKeepAlive_;
    int listenerId_ = 0;
    QWidget* header_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QLabel* stateLabel_ = nullptr;
    ChatMessageListView* list_ = nullptr;
    QWidget* quoteBanner_ = nullptr;
    ChatComposer* composer_ = nullptr;
    QString textBeforeEdit_;
    std::optional<ChatMessage> excerptStart_;
    QString lastSnack_;
    bool started_ = false;
    bool openNoted_ = false;  // told the conversation list this thread is open
    bool offeringShare_ = false;

    std::shared_ptr<ChatThreadLedgerHooks> ledgerHooks_;
    std::optional<ChatLedgerSummary> ledger_;
    std::optional<QString> ledgerSignature_;
    bool ledgerFlash_ = false;
    QTimer* ledgerFlashTimer_ = nullptr;
    bool showLedgerHint_ = false;
    bool ledgerHintChecked_ = false;
    QSet<QString> autoRecordedIds_;
    std::shared_ptr<ChatLedgerLift> pockets_;
    QPushButton* ledgerChip_ = nullptr;
    QWidget* ledgerHint_ = nullptr;
    QLabel* ledgerHintBody_ = nullptr;
    di::Subscription prefillSub_;
    std::shared_ptr<ChatThreadLedgerBadge> ledgerBadge_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::shared_ptr<ChatThreadMediaHooks> media_;
    int mediaListenerId_ = 0;
    std::shared_ptr<ChatReelPreviews> reelPreviews_;
    int reelPreviewsListenerId_ = 0;
};

// The thread page for the route "/chat/:conversationId".
QWidget* buildChatThreadScreen(di::ProviderContainer& container, const QString& conversationId,
                               const std::optional<ChatConversation>& conversation);
