#pragma once

// The freelancer workspace's own pages: the quotes (the workspace's home), the services and
// the profile clients see. Each follows one provider; the sheets write and invalidate it.

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <optional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/freelance/domain/freelance_records.h"

class QVBoxLayout;
namespace freelance_ui {
class FreelanceBodySlot;
}

class FreelancerQuotesScreen : public QWidget {
    Q_OBJECT
public:
    explicit FreelancerQuotesScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    void render(const std::vector<FreelancerQuote>& quotes);

    di::ProviderContainer* container_;
    freelance_ui::FreelanceBodySlot* slot_;
    // The page with the quick actions made once, and the list under them.
    QPointer<QScrollArea> page_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> list_;
    di::Bindings bindings_{this};
};

class FreelancerServicesScreen : public QWidget {
    Q_OBJECT
public:
    explicit FreelancerServicesScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    void render(const std::vector<FreelancerService>& services);

    di::ProviderContainer* container_;
    freelance_ui::FreelanceBodySlot* slot_;
    di::Bindings bindings_{this};
};

class FreelancerPortfolioScreen : public QWidget {
    Q_OBJECT
public:
    explicit FreelancerPortfolioScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    void render(const std::optional<FreelancerPortfolio>& portfolio);

    di::ProviderContainer* container_;
    freelance_ui::FreelanceBodySlot* slot_;
    class QPushButton* edit_;
    std::optional<FreelancerPortfolio> held_;
    di::Bindings bindings_{this};
};
