#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/features/profile/reputation/domain/seller_rating.h"

class QVBoxLayout;
namespace di {
class ProviderContainer;
}

// A received rating's status chip.
struct ReceivedRatingStatus {
    QString text;
    QColor colour;
};
ReceivedRatingStatus receivedRatingStatus(const SellerReceivedRating& r);
// The appeal line, nothing for a status the screen does not know.
std::optional<QString> receivedRatingAppealLine(const SellerRatingAppeal& a);
// The details check of the appeal dialog: nothing when the details may be sent.
std::optional<QString> appealDetailsProblem(const QString& details);
// The snack of a failed appeal.
QString appealFailureText(std::exception_ptr error);

// "My Store Ratings": what buyers gave after verified deals, each appealable once.
class SellerReceivedRatingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SellerReceivedRatingsScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    QCoro::Task<void> refresh();
    QCoro::Task<void> openAppeal(QString ratingId);

private:
    void show(const std::optional<SellerReceivedRatingsPage>& page, bool loading);
    di::ProviderContainer& container_;
    QVBoxLayout* body_ = nullptr;
    QWidget* content_ = nullptr;
    quint64 generation_ = 0;
};
