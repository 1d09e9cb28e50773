/*
 * Shows the customer's lines and sells an additional one, with the whole page drawn from the
 * purchase controller's state. Every new state clears the body and rebuilds it; the early returns
 * rank the cases as loading, missing quote, success, not allowed to buy, and finally the offer
 * itself. Pressing buy starts a coroutine that asks for confirmation and then calls the
 * controller, whose next states redraw the page with progress and result.
 */
#include "app/features/identity/presentation/screens/my_lines_screen.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "app/core/l10n/directional_icons.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_write.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/state_message.h"
#include "app/features/identity/data/lines_providers.h"
#include "app/features/identity/domain/esim_number_copy.h"
#include "app/features/identity/domain/sim_line_copy.h"
#include "app/features/identity/presentation/identity_ui.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/core/money/display_formats.h"

namespace {

using namespace identity_ui;

QWidget* linesIntroCard(const AdditionalLineQuote& quote) {
    QVBoxLayout* l = nullptr;
    QWidget* body = column(&l, 8);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(icon(u"sim_card", kGold, 24));
    head->addWidget(text(SimLineCopy::entryTitle(), 16, 800), 1);
    l->addLayout(head);
    l->addWidget(text(SimLineCopy::intro(), 13, 400, 4, kMuted));
    l->addWidget(text(SimLineCopy::linesCount(quote.lineCount), 13, 700));
    l->addWidget(iconLine(u"info", SimLineCopy::esimOnlyNote(), kInfo, 12));
    return card(body, kGold);
}

// Tests for presence, so a price of 0 is still written as an amount and only an absent price
// becomes the dash.
QString linesPriceText(const AdditionalLineQuote& quote) {
    return quote.priceMinor ? SimLineCopy::amountEgp(*quote.priceMinor) : QStringLiteral(u"—");
}

}  // namespace

MyLinesScreen::MyLinesScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(&container) {
    setObjectName(QStringLiteral("myLinesScreen"));
    QVBoxLayout* col =
        framePage(this, SimLineCopy::entryTitle(), [this] { wallet_ui::popOr(*container_, QStringLiteral("home")); });
    // body_ is filled in here and must exist before the binding below, because rebuild() clears it
    // first.
    col->addWidget(column(&body_, 14));
    col->addStretch(1);
    di::bindTo<SimLinePurchaseState>(bindings_, container, simLinePurchaseControllerProvider,
                                     [this](const SimLinePurchaseState& s) { rebuild(s); });
}

void MyLinesScreen::rebuild(const SimLinePurchaseState& s) {
    clear(body_);
    if (s.phase == SimLinePhase::loadingQuote) {
        body_->addWidget(wallet_ui::centredProgress());
        return;
    }
    // A missing quote is handled like a failed one whatever the phase says, so the code below can
    // dereference it.
    if (s.phase == SimLinePhase::quoteError || !s.quote) {
        auto* m = new StateMessage(symbols::icon(u"sim_card_alert", kMuted), SimLineCopy::quoteError(), [this] {
            auto t = container_->read(simLinePurchaseControllerProvider.notifier)->loadQuote();
            Q_UNUSED(t);
        });
        m->setObjectName(QStringLiteral("myLinesQuoteError"));
        body_->addWidget(m);
        return;
    }
    // A copy, because the buy button's callback needs the quote after the state passed in is gone.
    const AdditionalLineQuote quote = *s.quote;
    body_->addWidget(linesIntroCard(quote));
    // Checked before canBuy, so a finished purchase is still reported when the quote allows no
    // further line.
    if (s.phase == SimLinePhase::purchaseSuccess) {
        // A missing result and a result without an amount both lead to the text that names no sum;
        // the quoted price is not used in its place.
        const auto charged = s.result ? s.result->chargedMinor : std::nullopt;
        body_->addWidget(tintedNote(u"check_circle", charged ? SimLineCopy::success(*charged) : SimLineCopy::successAmountUnknown(),
                                    kSuccess, QStringLiteral("myLinesSuccess")));
        return;
    }
    if (!quote.canBuy) {
        // With 0 lines and the free first line unused, the note is about the missing first line.
        // Any other combination, such as 3 lines, gets the note about the maximum.
        const bool noFirstLine = quote.lineCount <= 0 && !quote.firstLineFreeUsed;
        body_->addWidget(tintedNote(u"lock", noFirstLine ? SimLineCopy::cannotBuyNoFirstLine() : SimLineCopy::cannotBuyMaxReached(),
                                    kWarning, QStringLiteral("myLinesCannotBuy")));
        return;
    }
    // The number choice.
    auto* entry = new QWidget;
    auto* el = new QHBoxLayout(entry);
    el->setContentsMargins(0, 0, 0, 0);
    el->setSpacing(10);
    el->addWidget(icon(u"format_list_numbered", kGold, 24));
    QVBoxLayout* et = nullptr;
    QWidget* etw = column(&et, 2);
    et->addWidget(text(EsimNumberCopy::entryTitle(), 14, 700));
    et->addWidget(text(EsimNumberCopy::entryHint(), 12, 400, 3, kMuted));
    el->addWidget(etw, 1);
    el->addWidget(icon(layoutDirection() == Qt::RightToLeft ? u"chevron_left" : u"chevron_right", kMuted, 20));
    QWidget* entryCard = card(entry, kGold, [this] { wallet_ui::pushNamed(*container_, QStringLiteral("esim-number-selection")); });
    entryCard->setObjectName(QStringLiteral("myLinesChooseNumber"));
    body_->addWidget(entryCard);

    QVBoxLayout* pl = nullptr;
    QWidget* price = column(&pl, 6);
    pl->addWidget(text(SimLineCopy::priceLabel(), 12, 600, 1, kMuted));
    AppText* amount = text(linesPriceText(quote), 22, 800);
    amount->setObjectName(QStringLiteral("myLinesPrice"));
    pl->addWidget(amount);
    pl->addWidget(text(moneyRun(quote.messageAr.value_or(SimLineCopy::priceWarningFallback())), 12, 400, 4, kMuted));
    body_->addWidget(card(price));

    // There is no return here, so the offer stays under the message and the purchase can be tried
    // again. An unknown outcome takes priority over the error key.
    if (s.phase == SimLinePhase::purchaseError) {
        const QString message = s.outcomeUnknown ? moneyOutcomeUnknownText() : SimLineCopy::messageForError(s.errorKey.value_or(QString()));
        body_->addWidget(tintedNote(u"error", message, kDanger, QStringLiteral("myLinesError")));
    }
    // While a purchase is running the button gets no action, so a second press cannot start
    // another one.
    const bool busy = s.phase == SimLinePhase::purchasing;
    auto* buy = new GoldCtaButton(SimLineCopy::buyCta(), {}, busy);
    buy->setObjectName(QStringLiteral("myLinesBuy"));
    if (!busy)
        buy->setAction([this, quote] {
            // A QCoro task starts at once and keeps running after its task object is destroyed, so
            // dropping it does not cancel the flow.
            auto t = confirmAndBuy(quote);
            Q_UNUSED(t);
        });
    body_->addWidget(buy);
}

// The quote is taken by value so that it lives in the coroutine. A redraw while the dialog is open
// may destroy the button and the callback that held the original.
QCoro::Task<void> MyLinesScreen::confirmAndBuy(AdditionalLineQuote quote) {
    QPointer<MyLinesScreen> self(this);
    di::ProviderContainer* c = container_;
    AppConfirmDialogOptions o;
    o.title = SimLineCopy::confirmTitle();
    // The quote's own message comes first, then a text with the price, then the general warning.
    // With no message and a price of 5000, confirmBody(5000) is used.
    o.message = quote.messageAr ? moneyRun(*quote.messageAr) : quote.priceMinor ? SimLineCopy::confirmBody(*quote.priceMinor) : SimLineCopy::priceWarningFallback();
    o.confirmLabel = SimLineCopy::confirmCta();
    o.cancelLabel = SimLineCopy::cancel();
    o.icon = symbols::icon(u"sim_card", kGold);
    o.accentColor = kGold;
    o.confirmColor = kGold;
    auto ask = showAppConfirmDialog(this, o);
    const bool yes = co_await std::move(ask);
    // The screen may have been closed while the dialog was open. In that case nothing is bought,
    // even after a yes.
    if (!yes || !self) co_return;
    // The result is not examined here; it reaches the page through the bound state.
    auto buy = c->read(simLinePurchaseControllerProvider.notifier)->purchase();
    co_await std::move(buy);
}
