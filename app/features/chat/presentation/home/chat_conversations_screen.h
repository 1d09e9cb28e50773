#pragma once

// The chat home: the conversation list in its sections (chats, deals, statuses, or "All"
// while chats and deals are merged), the deal filters, the archived conversations, badges,
// and the ways to the chat's other areas. The desktop shell shows it as its list pane.

#include <QPointer>
#include <QWidget>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/chat/presentation/home/chat_conversations_controller.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "app/features/chat/presentation/home/chat_status_controller.h"
#include "app/platform/incoming_share.h"

class AppRouter;
class ChatConversationListModel;
class ChatConversationListView;
class ChatDealsFilterRow;
class ChatIncomingShareBanner;
class ChatSectionsBar;
class ChatStatusesPage;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

class ChatConversationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ChatConversationsScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    ~ChatConversationsScreen() override;

    // What the screen shows now, for tests and the screenshot tool.
    ChatSection sectionInForce() const;
    ChatListMode listMode() const;
    int unreadTotal() const { return unreadTotal_; }
    bool showingArchived() const { return archived_; }
    ChatConversationListView* listView() const { return list_; }
    ChatDealsFilterRow* dealsFilterRow() const { return filterRow_; }
    QString title() const;
    DealsFilter dealsFilter() const;
    const std::optional<ChatStatusTray>& statusTray() const { return tray_; }
    bool sharePending() const { return share_.has_value() && !share_->isEmpty(); }
    ChatIncomingShareBanner* shareBanner() const { return shareBanner_; }
    ChatSectionsBar* sectionsBar() const { return bar_; }
    // The statuses section's body, made when the section is first shown.
    ChatStatusesPage* statusesPage() const { return statuses_; }

    void openArchived();
    void closeArchived();
    void pickFilter(DealsFilter f);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void rebuild();
    void restyle();
    void openThread(const ChatConversation& c);
    void openOptions(const ChatConversation& c);
    void openStatuses(const ChatConversation& c);
    void refreshStatuses();
    void restatusBar();
    void discardShare();
    void saveShareToVault();
    void chooseTab(int index);
    void onRouterChanged();
    void placeFab();
    void scheduleLoad();
    QWidget* emptyBlock(ChatListMode mode, bool hasRows);

    di::ProviderContainer& container_;
    std::shared_ptr<AppRouter> router_;
    ChatConversationsState state_;
    ChatSection selected_ = ChatSection::chats;
    bool merged_ = false;
    std::optional<DealsFilter> pickedFilter_;
    int unreadTotal_ = 0;
    bool archived_ = false;
    bool loadScheduled_ = false;
    std::optional<QString> openedThreadPath_;
    std::optional<ChatStatusTray> tray_;
    std::optional<IncomingSharePayload> share_;

    QLabel* titleLabel_ = nullptr;
    QToolButton* backButton_ = nullptr;
    QWidget* header_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* blockPage_ = nullptr;
    QVBoxLayout* blockLayout_ = nullptr;
    ChatIncomingShareBanner* shareBanner_ = nullptr;  // made when a share first waits
    QVBoxLayout* listLayout_ = nullptr;
    ChatConversationListModel* model_ = nullptr;
    ChatConversationListView* list_ = nullptr;
    ChatDealsFilterRow* filterRow_ = nullptr;
    QPushButton* fab_ = nullptr;
    ChatSectionsBar* bar_ = nullptr;
    ChatStatusesPage* statuses_ = nullptr;
    QList<QToolButton*> actions_;
    QMetaObject::Connection routerConnection_;
    di::Bindings bindings_{this};
};

// The bottom tab bar: Chats, Deals and Statuses (or All and Statuses while merged), with
// badges; holding the Chats or Deals icon and dropping it on the other merges them, holding
// "All" splits them again. From the keyboard, the arrows move between the tabs and Enter or
// Space chooses one; a screen reader hears the tab the keys are on.
class ChatSectionsBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 68;
    static constexpr int kDragHoldMs = 250;
    explicit ChatSectionsBar(QWidget* parent = nullptr);
    void setContent(bool merged, int selectedIndex, int chatsCount, int dealsCount, bool statusesUnseen);
    int tabCount() const { return merged_ ? 2 : 3; }
    QRect tabRect(int index) const;
    // The statuses tab's dot: a contact's group in the tray is not all seen.
    bool statusesDot() const { return unseen_; }
    QSize sizeHint() const override { return QSize(360, kHeight); }

Q_SIGNALS:
    void tabChosen(int index);
    void mergeRequested();
    void splitRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int tabAt(const QPoint& p) const;
    QString tabLabel(int index) const;
    void announce();
    int keyed_ = -1;  // the tab the keys are on while the bar has focus, or -1
    bool merged_ = false;
    int selected_ = 0;
    int chats_ = 0, deals_ = 0;
    bool unseen_ = false;
    int pressed_ = -1;
    int dragging_ = -1;  // the tab being dragged, or -1
    int hover_ = -1;
    QTimer* hold_ = nullptr;
};

QWidget* buildChatConversationsScreen(di::ProviderContainer& container);
