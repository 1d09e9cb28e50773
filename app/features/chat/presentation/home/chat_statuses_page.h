#pragma once

// The chat home's statuses section: the signed-in person's own row (adding a status), then the
// contacts' status groups of the tray, those with something unseen first. A group opens that
// contact's statuses the way the ring on their conversation does, so the section, the rings
// and the tab's dot all read the one tray.

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_status_controller.h"

class ChatEmptyState;

// Opens the contacts' statuses at a group of the tray: the statuses viewer when one is
// provided (the tray refreshes once it is closed), else "coming soon".
void openChatStatusGroup(QWidget* context, di::ProviderContainer& container, const ChatStatusTray& tray, int index);
// Adding a status belongs to the statuses feature; until it is there it says "coming soon".
void showChatStatusAddSheet(QWidget* context, di::ProviderContainer& container);

struct ChatStatusesRowLayout;

struct ChatStatusesRow {
    enum class Kind { mine, group };
    Kind kind = Kind::group;
    int trayIndex = -1;  // a group's place in the tray, which the viewer opens at
    QString authorId;    // empty for the own row
    QString title;
    QString subtitle;
    QString avatarLetter;
    std::vector<QRgb> ring;  // empty: no ring
    bool fresh = false;      // something not seen yet
    QString spoken;
    // Shaped by the delegate on the row's first paint, for one width, direction and language.
    mutable std::shared_ptr<const ChatStatusesRowLayout> layout;
};

namespace chat_statuses {
// The own row, then the tray's groups: unseen ones first, each part in the tray's order.
std::vector<ChatStatusesRow> rowsFor(const QString& myName, const ChatStatusTray* tray);
// The name the own row shows: the session's, in "dev" the sample person's one name.
QString myName(di::ProviderContainer& container);
}  // namespace chat_statuses

class ChatStatusesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { KindRole = Qt::UserRole + 1, TrayIndexRole };
    using QAbstractListModel::QAbstractListModel;
    void setRows(std::vector<ChatStatusesRow> rows);
    const ChatStatusesRow& rowAt(int row) const { return rows_.at(std::size_t(row)); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ChatStatusesRow> rows_;
};

class ChatStatusesDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 72;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    mutable ChatAvatarDiscs discs_;
};

class ChatStatusesPage : public QWidget {
    Q_OBJECT
public:
    explicit ChatStatusesPage(di::ProviderContainer& container, QWidget* parent = nullptr);
    QListView* listView() const { return list_; }
    ChatStatusesModel* model() const { return model_; }
    // True while the tray has no groups: the empty text shows under the own row.
    bool showingEmptyText() const;
    // What a click, Enter or a screen reader's "open" on a row does.
    void activate(int row);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void rebuild();
    void restyle();

    di::ProviderContainer& container_;
    std::optional<ChatStatusTray> tray_;
    ChatStatusesModel* model_ = nullptr;
    QListView* list_ = nullptr;
    ChatEmptyState* empty_ = nullptr;
    di::Bindings bindings_{this};
};
