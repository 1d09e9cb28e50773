/*
 * Presents notifications through Qt's model/view split: a list model owns the groups by value, a
 * delegate paints and measures the rows, and the screen holds both beside its filter chips and
 * state pages. The stacked layout and the separate page pointers keep loading, error, empty and
 * list views apart. The model and the current filter are readable from outside through plain
 * getters.
 */
#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QStyledItemDelegate>
#include <QWidget>

#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/notifications/presentation/controllers/notifications_controller.h"

class QListView;
class QPushButton;
class QStackedLayout;
class FlowLayout;
class QHBoxLayout;
class AppText;

// "Now", "5m ago", "منذ 5 دقيقة", ..., then the date from 7 days on.
QString notificationTimeAgo(const QDateTime& createdAt, const QDateTime& now);

// The groups of the centre's list.
class NotificationGroupsModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setGroups(std::vector<AppNotificationGroup> groups);
    // Bounds are checked by at(): a row past the end throws std::out_of_range, and so does -1,
    // which becomes a huge std::size_t. The reference points into groups_, so don't keep it across
    // a change of the groups.
    const AppNotificationGroup& group(int row) const { return groups_.at(std::size_t(row)); }
    // The list is flat, so a valid parent, which is itself a row, reports 0 children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(groups_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<AppNotificationGroup> groups_;
};

class NotificationTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The notification centre.
class NotificationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    void selectFilter(NotificationFilter filter);
    NotificationFilter filter() const { return filter_; }
    NotificationGroupsModel* model() const { return model_; }
    // Marks the row's group read and opens its destination.
    void openRow(int row);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* e) override;

private:
    void rebuild(const NotificationsPageValue& value);
    di::ProviderContainer* container_;
    NotificationFilter filter_ = NotificationFilter::all;
    NotificationGroupsModel* model_;
    QListView* list_;
    QStackedLayout* body_;
    QWidget* loading_;
    QWidget* error_;
    QWidget* empty_;
    QWidget* listPage_;
    QWidget* filteredEmpty_;
    FlowLayout* chipsRow_;
    std::vector<QPushButton*> chips_;
    QPushButton* markAll_;
    bool refreshScheduled_ = false;
    bool hadError_ = false;
    // Declared last, so it is destroyed first, while the members above and the child widgets,
    // which ~QWidget deletes later, still exist.
    di::Bindings bindings_{this};
};
