#pragma once

// The call log: the user's past calls in the server's order, a tap calls the peer back.

#include <QAbstractListModel>
#include <QByteArray>
#include <QPixmap>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_scope.h"
#include "app/core/di/state_notifier.h"
#include "app/features/chat/calls/data/chat_call_repository.h"

class QStackedWidget;
class ChatRemotePictureWatch;

enum class ChatCallLogStatus { initial, loading, loaded, error, unavailable };

struct ChatCallLogState {
    ChatCallLogStatus status = ChatCallLogStatus::initial;
    std::vector<ChatCallLogEntry> entries;
    ChatCallLogState copyWith(ChatCallLogStatus s) const {
        ChatCallLogState n = *this;
        n.status = s;
        return n;
    }
};

class ChatCallLogController : public di::StateNotifier<ChatCallLogState> {
public:
    explicit ChatCallLogController(std::shared_ptr<ChatCallRepository> repository)
        : di::StateNotifier<ChatCallLogState>(ChatCallLogState()), repository_(std::move(repository)) {}
    QCoro::Task<> load();
    // Without the loading state; a failed refresh of a loaded log is silent.
    QCoro::Task<> refresh();

private:
    QCoro::Task<> fetch(bool showLoading);
    std::shared_ptr<ChatCallRepository> repository_;
};

std::shared_ptr<ChatCallLogController> buildChatCallLogController(di::Ref& ref);
extern const di::StateNotifierProvider<ChatCallLogController> chatCallLogControllerProvider;

// Tapping a row: a call in the row's conversation, video for a video call. Failures
// speak in the message bar over `context`.
void chatCallLogCallBack(QWidget* context, di::ProviderContainer& container, const ChatCallLogEntry& entry);

class ChatCallLogModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { EntryRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;
    void setEntries(std::vector<ChatCallLogEntry> entries);
    const ChatCallLogEntry& entryAt(int row) const { return entries_[size_t(row)]; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(entries_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ChatCallLogEntry> entries_;
};

// One row: the round picture, the title, the direction arrow with its subtitle and the media icon.
class ChatCallLogRow : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 76;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The subtitle of a row: direction label, time, duration, joined by " · ".
    static QString subtitle(const ChatCallLogEntry& e, const QDateTime& now);
    // The peer's loaded picture bytes, or empty (the person symbol stands in).
    std::function<QByteArray(const QString& url)> pictureBytes;

private:
    mutable std::map<QString, QPixmap> rounded_;
};

class ChatCallLogTab : public QWidget {
    Q_OBJECT
public:
    explicit ChatCallLogTab(di::ProviderContainer& container, QWidget* parent = nullptr);
    ~ChatCallLogTab() override;
    QListView* list() const { return list_; }
    ChatCallLogModel* model() const { return model_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show(const ChatCallLogState& s);
    void startLoad();
    void startRefresh();

    di::ProviderContainer& container_;
    bool enabled_;
    bool loadAsked_ = false;
    QStackedWidget* stack_ = nullptr;
    QListView* list_ = nullptr;
    ChatCallLogModel* model_ = nullptr;
    QWidget* panel_ = nullptr;
    std::unique_ptr<ChatRemotePictureWatch> pictures_;
    di::Bindings bindings_{this};
};

// The page hosting the tab, with the title "Calls" and a back button that closes it.
class ChatCallsScreen : public QWidget {
    Q_OBJECT
public:
    ChatCallsScreen(di::ProviderContainer& container, std::function<void()> onBack, QWidget* parent = nullptr);
    ChatCallLogTab* tab() const { return tab_; }

private:
    ChatCallLogTab* tab_;
};

// Opens the calls page as a plain page (it has no route): in the list pane beside the open
// thread, else over `context`'s window.
void openChatCallsPage(QWidget* context);
