#pragma once

// "My connections": requests waiting for the member's answer, then the members already
// connected; fetched afresh at every visit, on refresh and after each answer. One model and
// one painted delegate (the request row's buttons are painted and hit-tested).

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QWidget>

#include "app/core/di/provider_container.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/members/widgets/member_look.h"

class QLabel;
class QPushButton;
class QStackedWidget;

enum class ConnectionRowKind { header, incoming, connected };
struct ConnectionRow {
    ConnectionRowKind kind;
    QString title;  // a heading's text
    ReelPerson person;
};
std::vector<ConnectionRow> connectionRowsOf(const ReelConnections& lists);

class ReelConnectionsModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setLists(const ReelConnections& lists);
    const ConnectionRow& row(int i) const { return rows_[std::size_t(i)]; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    // A request being answered keeps both its buttons off.
    QSet<QString> busy;

private:
    std::vector<ConnectionRow> rows_;
};

enum class ConnectionHit { row, accept, decline };

class ReelConnectionsScreen : public QWidget {
    Q_OBJECT
public:
    ReelConnectionsScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    ReelConnectionsModel* model() const { return model_; }
    QListView* list() const { return list_; }
    QString stateText() const;
    void reload();
    // What a click on a row does.
    void hit(int row, ConnectionHit what);

private:
    static QCoro::Task<> fetch(QPointer<ReelConnectionsScreen> self, std::shared_ptr<ZenvarRepository> repo);
    static QCoro::Task<> answer(QPointer<ReelConnectionsScreen> self, std::shared_ptr<ZenvarRepository> repo, QString userId, bool accept);

    di::ProviderContainer& container_;
    bool hasLists_ = false;
    QStackedWidget* pages_;
    QLabel* empty_;
    QListView* list_;
    ReelConnectionsModel* model_;
};
