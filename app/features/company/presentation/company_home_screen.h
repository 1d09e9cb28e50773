#pragma once

// The company workspace's entry: who the user acts for, the role and account state, the
// treasury figures and the quick actions; without a membership, the start card that tells
// where the company set-up stands and opens it.

#include <QWidget>

#include "app/core/di/provider_scope.h"

class QVBoxLayout;

QString companyAccountStateLabel(const QString& state);

class CompanyStartCard : public QWidget {
    Q_OBJECT
public:
    explicit CompanyStartCard(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    QVBoxLayout* layout_;
    QWidget* shown_ = nullptr;
    di::Bindings bindings_{this};
};

class CompanyOverviewScreen : public QWidget {
    Q_OBJECT
public:
    explicit CompanyOverviewScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    void rebuild();
    di::ProviderContainer* container_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    // Made once, over the content that each reload makes anew: a press held on one still lands.
    QWidget* quickActions_ = nullptr;
    di::Bindings bindings_{this};
};
