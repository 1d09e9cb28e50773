#pragma once

// The quotes freelancers sent to the user as a client: accept or reject an open one, open the
// deal of an accepted one and follow the work delivered in it. Accepting moves no money.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/freelance/domain/freelance_records.h"

class GoldCtaButton;
class QLabel;
class QVBoxLayout;
namespace freelance_ui {
class FreelanceBodySlot;
}

// Asks, then accepts or rejects; every answer refreshes the list. Refusals say one message.
QCoro::Task<> answerQuote(QWidget* context, di::ProviderContainer& c, QString quoteId, bool accept);

class QuotesForMeScreen : public QWidget {
    Q_OBJECT
public:
    explicit QuotesForMeScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    void render(const std::vector<FreelancerQuote>& quotes);

    di::ProviderContainer* container_;
    freelance_ui::FreelanceBodySlot* slot_;
    di::Bindings bindings_{this};
};

// The card of one quote.
class FreelanceQuoteCard : public QWidget {
    Q_OBJECT
public:
    FreelanceQuoteCard(di::ProviderContainer& c, FreelancerQuote quote, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool answerable_;
};

// The answer buttons of an open quote, with the eligibility warning above them.
class FreelanceQuoteEligibility : public QWidget {
    Q_OBJECT
public:
    FreelanceQuoteEligibility(di::ProviderContainer& c, QString quoteId, QWidget* parent = nullptr);

private:
    void render(const di::AsyncValue<QuoteEligibility>& v);

    di::ProviderContainer* container_;
    QString quoteId_;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    di::Bindings bindings_{this};
};

// The step of an accepted quote whose deal was never opened.
class FreelanceOpenDealNow : public QWidget {
    Q_OBJECT
public:
    FreelanceOpenDealNow(di::ProviderContainer& c, QString quoteId, QWidget* parent = nullptr);

private:
    QCoro::Task<> open();
    void refresh();

    di::ProviderContainer* container_;
    QString quoteId_;
    GoldCtaButton* button_;
    QLabel* error_;
    bool busy_ = false;
};
