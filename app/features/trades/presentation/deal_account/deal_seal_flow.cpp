/*
 * Runs the sealing of a contract as one coroutine: fetch the fee, ask the user, issue the seal
 * under a key, then read the page again. The outside steps come in as functions, so the flow knows
 * neither the widgets nor the network; `over` fills in the two that belong to the repository. The
 * busy flag admits one run at a time, and each change of it is signalled so the page can redraw.
 */
#include "app/features/trades/presentation/deal_account/deal_seal_flow.h"
#include "app/features/trades/presentation/controllers/trade_detail_new_payment_words.h"
#include "app/core/money/display_formats.h"

#include <QPointer>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/idempotency_key.h"
#include "app/core/money/money_amount.h"
#include "app/core/observability/client_error_reporter.h"
#include "app/features/trades/domain/deal_account_rules.h"

namespace {
// "1,500.00 EGP"; "—" for text that is not a whole number.
QString sealMoney(const QString& minor, const QString& currency) {
    const std::optional<MinorUnits> v = parseDecimalInteger(minor);
    if (minor.trimmed().isEmpty() || !v) return QStringLiteral("—");
    return displayMoney(*v, currency);
}
}  // namespace

QString sealVersionLine(int version, const QString& date, bool tampered) {
    return QStringLiteral("• ") + tr2(QStringLiteral("النسخة"), QStringLiteral("Version")) + QLatin1Char(' ') + QString::number(version) +
           QStringLiteral(" · ") + date + (tampered ? QStringLiteral(" ⚠") : QString());
}

QString sealVersionSpoken(int version, const QString& date, bool tampered) {
    // Builds the line with the mark switched off, then adds the word.
    return sealVersionLine(version, date, false) + (tampered ? tr2(QStringLiteral(" (عُدّلت)"), QStringLiteral(" (altered)")) : QString());
}

DealSealFlow::DealSealFlow(QString tradeId, Steps steps, QObject* parent)
    : QObject(parent), tradeId_(std::move(tradeId)), steps_(std::move(steps)), seal_([this] { return steps_.newKey(); }) {
    // The generator given to seal_ looks up steps_.newKey only when it is called, so a default set
    // here still reaches it.
    if (!steps_.newKey) steps_.newKey = [] { return uuidV4(); };
    seal_.useIntents(steps_.intents);
    if (steps_.reload) seal_.setReconcile(steps_.reload);
}

// Replaces any quote or issue step already in `steps`. Both functions share ownership of the
// repository, which therefore lives as long as the flow.
DealSealFlow::Steps DealSealFlow::over(std::shared_ptr<DealSealRepository> repository, Steps steps) {
    steps.quote = [repository](QString id) { return repository->quote(std::move(id)); };
    steps.issue = [repository](QString id, QString key) { return repository->issue(std::move(id), std::move(key)); };
    return steps;
}

void DealSealFlow::setBusy(bool busy) {
    busy_ = busy;
    Q_EMIT changed();
}

QCoro::Task<void> DealSealFlow::seal() {
    if (busy_) co_return;
    // The page can close during any wait. After each co_await this pointer is tested before a
    // member is touched.
    QPointer<DealSealFlow> self(this);
    setBusy(true);
    try {
        auto quoting = steps_.quote(tradeId_);
        const SealQuote quote = co_await std::move(quoting);
        if (!self) co_return;
        const QString fee = sealMoney(quote.feeMinor, quote.currency);
        auto asking = steps_.confirm(fee);
        const bool yes = co_await std::move(asking);
        if (!self) co_return;
        if (yes) {
            // The write holds its own copies and not `this`, so it does not depend on the flow
            // while the request is under way.
            auto issue = steps_.issue;
            const QString id = tradeId_;
            auto write = [issue, id](QString key) { return issue(id, key); };
            seal_.setNewPaymentWords(tradeNewPaymentWords({}));
            // The fee is part of the intent: a quote at a new price counts as another seal, not as
            // a repeat under the old key.
            auto issuing = seal_.run<DealSeal>({QStringLiteral("seal_fee"), tradeId_, quote.feeMinor}, write);
            const MoneyWriteResult<DealSeal> r = co_await std::move(issuing);
            if (!self) co_return;
            if (r.done()) {
                steps_.snack(r.value ? tr2(QStringLiteral("خُتم العقد. رقم الختم: "), QStringLiteral("Sealed. Seal number: ")) + r.value->sealNumber
                                     : tr2(QStringLiteral("خُتم العقد."), QStringLiteral("Sealed.")));
                // Still busy here, so the button cannot start a second seal before the page has
                // read the new one.
                if (steps_.reload) {
                    auto reload = steps_.reload();
                    co_await std::move(reload);
                    if (!self) co_return;
                }
            } else if (r.unknown()) {
                // The step has already read the page again before it let the seal go.
                steps_.snack(moneyOutcomeUnknownText());
            } else if (!r.silent && r.error) {
                // Sends the failure to the handlers below, so a refusal of the write and one of
                // the quote get their text in the same way. A silent result shows nothing.
                std::rethrow_exception(r.error);
            }
        }
    } catch (const DealSealException& e) {
        if (self) steps_.snack(deal_account::sealErrorText(e.code()));
    } catch (...) {
        // Not a refusal: reported, and the user sees the generic text.
        ClientErrorReporter::report(std::current_exception(), QString(), ClientErrorReporter::Kind::Framework);
        if (self) steps_.snack(tr2(QStringLiteral("تعذّر التنفيذ. حاول مرة أخرى."), QStringLiteral("Could not complete it. Try again.")));
    }
    // Reached after success, a "no" and a failure alike; the early returns past the busy check
    // happen only when the flow is gone.
    if (self) setBusy(false);
}
