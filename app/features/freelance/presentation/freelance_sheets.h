/*
 * Declares five coroutine openers and the sheet widget that goes with each. The service and
 * profile sheets derive from `FreelanceWriteSheet`, which holds the busy flag, the error label and
 * the closing of the overlay, so they add only their fields and a private `save()`. The two quote
 * sheets derive from plain `QWidget` and hold a `NewQuoteFlow` pointer instead.
 */
#pragma once

// The freelancer's sheets: a new quote, a new service, the profile editor, the quote detail
// and the service edit. Each opens as a modal sheet, keeps one busy flag and one error text,
// catches every failure, and invalidates the list its opener watches; none hands a value back.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/freelance/domain/freelance_records.h"
#include "app/features/freelance/presentation/freelance_ui.h"

class GoldCtaButton;
class ModalOverlay;
class NewQuoteFlow;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

// A coroutine copies its by-value parameters into its frame but keeps only a reference to `c`, so
// the container has to outlive the running task. The same holds for the openers below.
QCoro::Task<> openNewQuote(QWidget* context, di::ProviderContainer& c);
QCoro::Task<> openNewService(QWidget* context, di::ProviderContainer& c);
// `std::nullopt` stands for a profile that has not been written yet. The record is taken by value,
// so a reload that replaces the caller's copy leaves this one alone.
QCoro::Task<> openPortfolioEditor(QWidget* context, di::ProviderContainer& c, std::optional<FreelancerPortfolio> portfolio);
// Takes only the id; the sheet renders an `AsyncValue<QuoteDetail>`, so it has to cope with the
// loading and failed states too.
QCoro::Task<> openQuoteDetail(QWidget* context, di::ProviderContainer& c, QString quoteId);
QCoro::Task<> openServiceEdit(QWidget* context, di::ProviderContainer& c, FreelancerService service);

class NewQuoteSheet : public QWidget {
    Q_OBJECT
public:
    NewQuoteSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent = nullptr);
    NewQuoteFlow* flow() const { return flow_; }

private:
    void press(bool send);
    void apply();

    // None of these pointers has an initializer, so the constructor must set each one before
    // anything reads it.
    ModalOverlay* overlay_;
    NewQuoteFlow* flow_;
    QLineEdit* client_;
    QLineEdit* title_;
    QPlainTextEdit* description_;
    QLineEdit* amount_;
    QCheckBox* negotiable_;
    QLabel* error_;
    GoldCtaButton* send_;
    QPushButton* draft_;
};

class NewServiceSheet : public freelance_ui::FreelanceWriteSheet {
    Q_OBJECT
public:
    NewServiceSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent = nullptr);

private:
    void save();

    // The base keeps its overlay private and has no container, so a subclass closes through
    // `write()` and holds its own container pointer.
    di::ProviderContainer* container_;
    QLineEdit* name_;
    QPlainTextEdit* description_;
    QLineEdit* price_;
    QLineEdit* days_;
    QCheckBox* listed_;
};

class PortfolioEditorSheet : public freelance_ui::FreelanceWriteSheet {
    Q_OBJECT
public:
    PortfolioEditorSheet(di::ProviderContainer& c, ModalOverlay* overlay, std::optional<FreelancerPortfolio> portfolio,
                         QWidget* parent = nullptr);

private:
    void save();

    di::ProviderContainer* container_;
    QPlainTextEdit* bio_;
    QLineEdit* skills_;
    QLineEdit* languages_;
    QLineEdit* cities_;
    QCheckBox* remote_;
    QCheckBox* onsite_;
};

class QuoteDetailSheet : public QWidget {
    Q_OBJECT
public:
    QuoteDetailSheet(di::ProviderContainer& c, QString quoteId, QWidget* parent = nullptr);

private:
    void render(const di::AsyncValue<QuoteDetail>& v);
    // A draft's send: the button and the error line above it.
    void addDraftSend(QVBoxLayout* col);

    di::ProviderContainer* container_;
    QString quoteId_;
    QWidget* body_ = nullptr;
    NewQuoteFlow* send_ = nullptr;
    // Members are destroyed in reverse order, so as the last one declared the bindings go before
    // the members a callback could read. Keep it last.
    di::Bindings bindings_{this};
};

class ServiceEditSheet : public freelance_ui::FreelanceWriteSheet {
    Q_OBJECT
public:
    ServiceEditSheet(di::ProviderContainer& c, ModalOverlay* overlay, FreelancerService service, QWidget* parent = nullptr);

private:
    void save();

    di::ProviderContainer* container_;
    // The sheet's own copy of the record, independent of the list row it was opened from.
    FreelancerService service_;
    QLineEdit* name_;
    QPlainTextEdit* description_;
    QLineEdit* price_;
    QLineEdit* days_;
    QCheckBox* active_;
};
