#pragma once

// The display blocks of the merchant's home: store header, net card, figure tile, the
// money held in escrow with its rows, and the first-deal card. They load nothing (the
// first-deal card follows the products) and write nothing.

#include <QString>
#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/features/merchant/books/domain/books_records.h"

class QPushButton;
namespace di {
class ProviderContainer;
}

namespace merchant_home {

QWidget* storeHeader(const MerchantStats& stats);
QWidget* netCard(qint64 amountMinor, const QString& label);
QWidget* statTile(const QString& label, const QString& value);
QWidget* escrowBlock(const EscrowSummary& summary);
QWidget* escrowRow(const EscrowedDeal& deal, bool highlighted);

// "Your showroom is ready": only while the store has a showroom address and no product.
class FirstDealCard : public QWidget {
    Q_OBJECT
public:
    FirstDealCard(di::ProviderContainer& c, MerchantStats stats, QWidget* parent = nullptr);
    QCoro::Task<void> addFirstDeal();
    QCoro::Task<void> share();

private:
    di::ProviderContainer& container_;
    MerchantStats stats_;
    QWidget* card_ = nullptr;
    di::Bindings bindings_{this};
};

}  // namespace merchant_home
