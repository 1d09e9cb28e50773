#pragma once

// The new-quote sheet's steps, apart from its widgets. The first press that passes the checks
// creates the quote (a draft on the server); from then on the inputs are locked and no press
// creates again: "Send quote" only sends the created quote, and "Save as draft" closes with the
// draft message without any request. A failed send leaves the created quote and asks to send
// again. Every failure is caught: busy is cleared and a text is shown.

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/features/freelance/data/freelance_repository.h"

struct NewQuoteInput {
    QString client;
    QString title;
    QString description;
    QString amount;
    bool negotiable = false;
};

class NewQuoteFlow : public QObject {
    Q_OBJECT
public:
    // `invalidateQuotes` refreshes the freelancer's quotes; it runs also after the sheet is gone.
    NewQuoteFlow(std::shared_ptr<FreelancerRepository> repository, std::function<void()> invalidateQuotes, QObject* parent = nullptr);

    // `say` shows the outcome in the page's message bar; it is taken when the press begins, so a
    // sheet closed meanwhile still reports a success.
    QCoro::Task<> submit(bool send, NewQuoteInput input, std::function<void(QString)> say);

    // A draft made before (opened from the list): only its sending is left.
    void continueDraft(QString quoteId) { createdId_ = std::move(quoteId); }

    bool busy() const { return busy_; }
    bool locked() const { return createdId_.has_value(); }
    const std::optional<QString>& createdId() const { return createdId_; }
    const std::optional<QString>& error() const { return error_; }

Q_SIGNALS:
    void changed();
    // The sheet should close.
    void finished();

private:
    std::shared_ptr<FreelancerRepository> repository_;
    std::function<void()> invalidateQuotes_;
    std::optional<QString> createdId_;
    std::optional<QString> error_;
    bool busy_ = false;
};
