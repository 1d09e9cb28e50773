#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/features/profile/reputation/data/showroom_directory.h"

class QLineEdit;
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
};

// "• title" and the price of one offering line.
QString showroomOfferingPrice(const ShowroomOffering& o);
