#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/features/profile/reputation/data/showroom_directory.h"

class QLineEdit;
#include "app/core/di/provider_container.h"

class QVBoxLayout;
namespace di {
class ProviderContainer;
}

// Merchant showrooms: the ones followed, or a search by name or account number.
class ShowroomsScreen : public QWidget {
    Q_OBJECT
public:
    ShowroomsScreen(di::ProviderContainer& container, ShowroomQueryDebounce::Schedule schedule = {}, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    const QString& query() const { return query_; }
    void setQuery(const QString& q);

private:
    QCoro::Task<void> load();
    void present(const std::optional<std::vector<ShowroomHit>>& hits, bool loading);

    di::ProviderContainer& container_;
    QLineEdit* field_ = nullptr;
    QWidget* section_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QString query_;
    quint64 generation_ = 0;
    std::unique_ptr<ShowroomQueryDebounce> debounce_;
    di::Subscription followed_;  // last member: closed before what it rebuilds goes
};

// "• title" and the price of one offering line.
QString showroomOfferingPrice(const ShowroomOffering& o);

// Follows or unfollows a showroom's seller. The label follows the shared followed list only:
// it changes when the reloaded list arrives, and after a failure nothing changes.
class ShowroomFollowButton : public QWidget {
    Q_OBJECT
public:
    ShowroomFollowButton(di::ProviderContainer& container, QString sellerUserId, QString businessSlug, QWidget* parent = nullptr);
    bool followed() const { return followed_; }
    bool busy() const { return busy_; }
    class QPushButton* button() const { return button_; }

private:
    void refresh();
    QCoro::Task<void> toggle(bool wasFollowed);

    di::ProviderContainer& container_;
    QString sellerUserId_;
    QString businessSlug_;
    bool followed_ = false;
    bool hasList_ = false;
    bool busy_ = false;
    class QPushButton* button_ = nullptr;
    di::Subscription list_;  // last member
};
