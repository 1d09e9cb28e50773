#pragma once

// Selling one product: its picture card, its permanent showroom link, or one buyer invited
// into a ready deal by link, phone or account number. One sheet opening makes at most one
// deal, shared by the link and every named invitation.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/features/merchant/domain/merchant_records.h"

class ModalOverlay;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

namespace merchant_home {

enum class InviteMode { none, phone, account };

class ReadyDealInviteSheet : public QWidget {
    Q_OBJECT
public:
    ReadyDealInviteSheet(di::ProviderContainer& c, MerchantProduct product, ModalOverlay* overlay, QWidget* parent = nullptr);

    QCoro::Task<void> shareLink();
    QCoro::Task<void> sendNamed();
    QCoro::Task<void> shareShelf();
    void openPictureCard();
    void setMode(InviteMode mode);
    InviteMode mode() const { return mode_; }
    bool busy() const { return busy_; }
    const std::optional<ReadyDealInvite>& deal() const { return deal_; }
    QLineEdit* valueField() const { return field_; }

private:
    // The deal of this opening, made once; a failed creation stores nothing.
    QCoro::Task<ReadyDealInvite> ensureDeal();
    void render();
    void closeSheet();

    di::ProviderContainer& container_;
    MerchantProduct product_;
    QPointer<ModalOverlay> overlay_;
    InviteMode mode_ = InviteMode::none;
    bool busy_ = false;
    std::optional<ReadyDealInvite> deal_;
    QVBoxLayout* options_ = nullptr;
    QWidget* fieldBox_ = nullptr;
    QLineEdit* field_ = nullptr;
    QPushButton* send_ = nullptr;
};

QCoro::Task<void> showReadyDealInviteSheet(QWidget* context, di::ProviderContainer& c, MerchantProduct product);

}  // namespace merchant_home
