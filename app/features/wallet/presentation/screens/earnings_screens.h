/*
 * Declares two wallet screens, one for a list of commission earnings and one for a single earning
 * chosen by id, along with the text helpers for earnings. Each screen has a rebuild() that
 * receives a whole state object.
 */
#pragma once

#include <QWidget>

#include <memory>

#include "app/core/di/provider_scope.h"
#include "app/features/wallet/data/earnings_repository.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"

class QVBoxLayout;

// The list's controller; a new signed-in user gets a new one (and a new load).
extern const di::StateNotifierProvider<EarningsListController> earningsListControllerProvider;

// Texts of the earnings screens in the runtime language.
namespace EarningsL10n {
QString status(EarningStatus s);
QString source(EarningSource s);
QString role(EarningRole r);
QString error(const QString& code);
}  // namespace EarningsL10n
QString earningAmountText(const CommissionEarning& e);

class EarningsScreen : public QWidget {
    Q_OBJECT
public:
    explicit EarningsScreen(di::ProviderContainer& container, QWidget* parent = nullptr);

private:
    void rebuild(const EarningsListState& s);
    // Held by reference, so the container must outlive the screen.
    di::ProviderContainer& container_;
    QVBoxLayout* root_;
    QWidget* body_ = nullptr;
    // Declared last, so it is destroyed before the other members of this class.
    di::Bindings bindings_{this};
};

class EarningDetailScreen : public QWidget {
    Q_OBJECT
public:
    EarningDetailScreen(di::ProviderContainer& container, QString id, QWidget* parent = nullptr);
    ~EarningDetailScreen() override;

private:
    void rebuild(const EarningDetailState& s);
    di::ProviderContainer& container_;
    // Shared ownership keeps the controller alive at least as long as this screen holds the
    // pointer.
    std::shared_ptr<EarningDetailController> controller_;
    QVBoxLayout* root_;
    QWidget* body_ = nullptr;
    int listener_ = 0;
};
