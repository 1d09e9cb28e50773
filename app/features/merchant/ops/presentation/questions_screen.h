#pragma once

// "Customer questions": the questions waiting under the merchant's products, each answered
// in public or hidden from its card. Cards are kept by question id across reloads, so a
// typed answer survives the list loading again around it.

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/features/merchant/domain/merchant_records.h"

class QVBoxLayout;

namespace questions_page {
QString intro(const BizQuestionsDto& questions);
}  // namespace questions_page

// The waiting questions of the store; a card invalidates it after an answer or a hide.
extern const di::FutureProvider<BizQuestionsDto> merchantQuestionsProvider;

class MerchantQuestionsScreen : public QWidget {
    Q_OBJECT
public:
    explicit MerchantQuestionsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    void apply(const di::AsyncValue<BizQuestionsDto>& v);
    di::ProviderContainer* c_;
    QVBoxLayout* body_;
    QWidget* state_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* cards_ = nullptr;
    QWidget* intro_ = nullptr;
    QHash<QString, QPointer<QWidget>> byId_;
    di::Bindings bindings_{this};
};

QWidget* makeMerchantQuestionsScreen(di::ProviderContainer& c);
