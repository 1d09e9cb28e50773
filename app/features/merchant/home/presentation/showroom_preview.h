#pragma once

// The merchant's own showroom as a buyer sees it, with its link to copy or share, the
// shortcuts that manage it and the products on show.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_scope.h"
#include "app/features/merchant/domain/merchant_records.h"

class QVBoxLayout;

namespace merchant_home {

class MerchantShowroomBody : public QWidget {
    Q_OBJECT
public:
    explicit MerchantShowroomBody(di::ProviderContainer& c, QWidget* parent = nullptr);
    void copyLink();
    QCoro::Task<void> shareLink();

private:
    void apply(const di::AsyncValue<PublicShowroom>& v);
    QWidget* content(const PublicShowroom& s);
    QWidget* hub();

    di::ProviderContainer& container_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> shown_;
    std::optional<PublicShowroom> showroom_;
    di::Bindings bindings_{this};
};

// The failure text of the showroom: "Create your store first…" for "not_found".
QString showroomPreviewFailureText(std::exception_ptr error);

QWidget* makeMerchantShowroomScreen(di::ProviderContainer& c);

}  // namespace merchant_home
