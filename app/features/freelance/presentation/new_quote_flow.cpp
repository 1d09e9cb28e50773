/*
 * Runs one press of the sheet as a coroutine: check and create unless a quote id is already held,
 * send if asked, then refresh the list, report and close. What is needed after a suspension is
 * copied into locals first, so the request and the refresh still complete when the flow object is
 * destroyed midway. After an await, members are reached only through the guarded self pointer.
 */
#include "app/features/freelance/presentation/new_quote_flow.h"

#include <QPointer>

#include "app/features/freelance/domain/freelance_rules.h"

NewQuoteFlow::NewQuoteFlow(std::shared_ptr<FreelancerRepository> repository, std::function<void()> invalidateQuotes, QObject* parent)
    : QObject(parent), repository_(std::move(repository)), invalidateQuotes_(std::move(invalidateQuotes)) {}

QCoro::Task<> NewQuoteFlow::submit(bool send, NewQuoteInput input, std::function<void(QString)> say) {
    if (busy_) co_return;
    QPointer<NewQuoteFlow> self = this;
    std::shared_ptr<FreelancerRepository> repo = repository_;
    const std::function<void()> invalidate = invalidateQuotes_;
    std::optional<QString> id = createdId_;
    if (!id) {
        std::variant<QuoteDraft, QString> checked =
            freelance::checkNewQuote(input.client, input.title, input.description, input.amount, input.negotiable);
        if (const QString* problem = std::get_if<QString>(&checked)) {
            error_ = *problem;
            Q_EMIT changed();
            co_return;
        }
        // Set before the first await, so a second press during the request returns at the top.
        // Only the failure paths clear it; after a success, presses stay ignored while the sheet
        // closes.
        busy_ = true;
        error_.reset();
        Q_EMIT changed();
        try {
            auto t = repo->createQuote(std::get<QuoteDraft>(std::move(checked)));
            id = co_await std::move(t);
        } catch (...) {
            if (!self) co_return;
            // Nothing was created: the fields stay open and the next press creates again.
            self->busy_ = false;
            self->error_ = freelance::createQuoteErrorText(std::current_exception());
            Q_EMIT self->changed();
            co_return;
        }
        if (self) {
            // Stored before the send starts: if that fails, the next press finds the id, skips the
            // checks and creation, and repeats only the send.
            self->createdId_ = id;
            Q_EMIT self->changed();
        }
    } else {
        busy_ = true;
        error_.reset();
        Q_EMIT changed();
    }
    if (send) {
        try {
            auto t = repo->sendQuote(*id);
            co_await std::move(t);
        } catch (...) {
            // The draft exists on the server now.
            if (invalidate) invalidate();
            if (!self) co_return;
            self->busy_ = false;
            self->error_ = freelance::quoteNotSentText();
            Q_EMIT self->changed();
            co_return;
        }
    }
    if (invalidate) invalidate();
    if (say) say(send ? freelance::quoteSentText() : freelance::quoteDraftText());
    if (self) Q_EMIT self->finished();
}
