/*
 * Lets the user pick an extra eSIM number from the stock and reserve it, redrawing the whole body
 * from one state object. The controller's state arrives through the binding, is kept in state_ and
 * is drawn by rebuild, which switches on the phase. The tapped number lives in pickedId_ on the
 * screen itself and reaches the controller only when the reserve button is pressed. A tap
 * therefore redraws from the stored state without waiting for a new one.
 */
#include "app/features/identity/presentation/screens/esim_number_selection_screen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/core/l10n/level_words.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/state_message.h"
#include "app/features/identity/data/lines_providers.h"
#include "app/features/identity/domain/esim_number_copy.h"
#include "app/features/identity/domain/sim_line_copy.h"
#include "app/features/identity/presentation/identity_ui.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"

namespace {

using namespace identity_ui;

// A dash stands in both when there is no quote and when the quote carries no price, so a missing
// price is not shown as zero.
QString esimPriceText(const std::optional<AdditionalLineQuote>& quote) {
    return quote && quote->priceMinor ? SimLineCopy::amountEgp(*quote->priceMinor) : QStringLiteral(u"—");
}

// Pass ltr for values such as phone numbers, whose digit groups must keep their order inside an
// Arabic line.
QWidget* esimDetailRow(const QString& label, const QString& value, bool ltr) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(text(label, 13, 500, 2, kMuted), 1);
    AppText* v = text(ltr ? bidi::ltr(value) : value, 13, 700);
    l->addWidget(v);
    return w;
}

QWidget* esimIntroCard(const std::optional<AdditionalLineQuote>& quote) {
    QVBoxLayout* l = nullptr;
    QWidget* body = column(&l, 8);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(icon(u"sim_card", kGold, 24));
    head->addWidget(text(EsimNumberCopy::entryTitle(), 16, 800), 1);
    l->addLayout(head);
    l->addWidget(text(EsimNumberCopy::intro(), 13, 400, 5, kMuted));
    l->addWidget(iconLine(u"info", EsimNumberCopy::noAddressNote(), kInfo, 12));
    l->addWidget(esimDetailRow(SimLineCopy::priceLabel(), esimPriceText(quote), false));
    return card(body, kGold);
}

// The tile keeps no selection of its own: the caller decides selected, and a tap takes effect
// through a redraw. An empty onTap is passed for a tile that must not react.
QWidget* esimNumberTile(const AvailableEsimNumber& n, bool selected, std::function<void()> onTap) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    l->addWidget(icon(selected ? u"radio_button_checked" : u"radio_button_unchecked", selected ? kGold : kMuted, 22));
    QVBoxLayout* t = nullptr;
    QWidget* tw = column(&t, 2);
    // Written left to right, placed at the reading start.
    AppText* number = text(bidi::ltr(n.displayMsisdn()), 16, 800);
    AppTextStyle st = number->style();
    st.letterSpacing = 0.6;
    number->setStyle(st);
    t->addWidget(number);
    QStringList extra;
    if (n.region) extra << *n.region;
    // The number's class in words; a class this version does not know is left out.
    if (n.tier == QLatin1String("STANDARD")) extra << tr2(QStringLiteral(u"رقم عادي"), QStringLiteral("Standard number"));
    else if (n.tier == QLatin1String("GOLD")) extra << tr2(QStringLiteral(u"رقم ذهبي"), QStringLiteral("Gold number"));
    // A region "Cairo" with tier GOLD reads "Cairo • Gold number" in English; with neither part
    // the second line is left out altogether.
    if (!extra.isEmpty()) t->addWidget(text(extra.join(QStringLiteral(u" • ")), 12, 400, 1, kMuted));
    l->addWidget(tw, 1);
    QWidget* c = card(w, selected ? std::optional<QColor>(kGold) : std::optional<QColor>(QColor(0x3A, 0x3D, 0x48)), std::move(onTap), 14);
    c->setObjectName(QStringLiteral("esimNumberTile_") + n.id);
    return c;
}

}  // namespace

EsimNumberSelectionScreen::EsimNumberSelectionScreen(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(&container) {
    setObjectName(QStringLiteral("esimNumberSelectionScreen"));
    QVBoxLayout* col =
        framePage(this, EsimNumberCopy::entryTitle(), [this] { wallet_ui::popOr(*container_, QStringLiteral("my-lines")); });
    // body_ is a column of its own inside the page, so rebuild can empty it without touching the
    // header or the stretch below. It has to exist before the binding is made, because every state
    // delivered is drawn into it.
    col->addWidget(column(&body_, 12));
    col->addStretch(1);
    di::bindTo<EsimNumberSelectionState>(bindings_, container, esimNumberSelectionControllerProvider,
                                         [this](const EsimNumberSelectionState& s) {
                                             state_ = s;
                                             rebuild();
                                         });
}

// Draws the body afresh for the current phase. The loading, error, confirmed and expired phases
// each return early; the others share the number list below the switch.
void EsimNumberSelectionScreen::rebuild() {
    clear(body_);
    const EsimNumberSelectionState& s = state_;
    // The notifier is looked up when a button is pressed, not when it is drawn. The button actions
    // copy this small lambda, so they do not refer to rebuild's locals after it has returned.
    const auto controller = [this] { return container_->read(esimNumberSelectionControllerProvider.notifier); };
    switch (s.phase) {
        case EsimNumberPhase::loading: body_->addWidget(wallet_ui::centredProgress()); return;
        case EsimNumberPhase::loadError: {
            auto* m = new StateMessage(symbols::icon(u"sim_card_alert", kMuted), EsimNumberCopy::numbersError(), [controller] {
                auto t = controller()->load();
                Q_UNUSED(t);
            });
            m->setObjectName(QStringLiteral("esimNumbersError"));
            body_->addWidget(m);
            return;
        }
        case EsimNumberPhase::confirmed: {
            QVBoxLayout* l = nullptr;
            QWidget* b = column(&l, 10);
            auto* head = new QHBoxLayout;
            head->addWidget(icon(u"check_circle", kSuccess, 24));
            head->addWidget(text(EsimNumberCopy::holdSuccessTitle(), 16, 800, 1, kSuccess), 1);
            l->addLayout(head);
            // An absent reservation is replaced by an empty one, so the rows below can be built
            // without further checks.
            const EsimNumberReservation r = s.reservation.value_or(EsimNumberReservation{});
            l->addWidget(esimDetailRow(EsimNumberCopy::selectedNumberLabel(), r.displayMsisdn(), true));
            l->addWidget(esimDetailRow(SimLineCopy::priceLabel(), esimPriceText(s.quote), false));
            // A reservation that gives no hold time is shown as 60 minutes.
            l->addWidget(esimDetailRow(EsimNumberCopy::holdDurationLabel(), EsimNumberCopy::holdMinutes(r.holdMinutes().value_or(60)), false));
            QWidget* done = card(b, kSuccess);
            done->setObjectName(QStringLiteral("esimConfirmedCard"));
            body_->addWidget(done);
            body_->addWidget(tintedNote(u"account_balance_wallet", EsimNumberCopy::fundingNotReady(), kInfo));
            // This button gets no action, in keeping with the note above it that funding is not
            // ready.
            body_->addWidget(new GoldCtaButton(EsimNumberCopy::paymentComingSoonCta()));
            return;
        }
        case EsimNumberPhase::expired: {
            body_->addWidget(esimIntroCard(s.quote));
            body_->addWidget(tintedNote(u"timer_off", EsimNumberCopy::expiredReselect(), kWarning, QStringLiteral("esimExpiredCard")));
            body_->addWidget(new GoldCtaButton(EsimNumberCopy::reselectCta(), [controller] {
                auto t = controller()->reselect();
                Q_UNUSED(t);
            }));
            return;
        }
        default: break;
    }
    // A pick counts only while its number is still in the list. If "A" was picked and the next
    // state lists just "B" and "C", counted stays empty, no tile is marked and the reserve button
    // gets no action. pickedId_ itself is kept, so "A" would be marked again if it came back.
    std::optional<QString> counted;
    for (const auto& n : s.numbers)
        if (pickedId_ && n.id == *pickedId_) counted = n.id;
    body_->addWidget(esimIntroCard(s.quote));
    body_->addWidget(text(EsimNumberCopy::availableNumbersLabel(), 14, 800));
    // With no stock the method ends here, so no reserve button is drawn.
    if (s.numbers.empty()) {
        body_->addWidget(tintedNote(u"search_off", EsimNumberCopy::noNumbersAvailable(), kMuted, QStringLiteral("esimEmptyNumbers")));
        return;
    }
    // While a request is running the choice is frozen: the tiles get an empty tap and the button
    // no action, so the picked number cannot change under the request.
    const bool locked = s.phase == EsimNumberPhase::reserving || s.phase == EsimNumberPhase::confirming;
    for (const auto& n : s.numbers) {
        std::function<void()> tap;
        if (!locked)
            tap = [this, id = n.id] {
                // The redraw clears the tile whose tap is running; clear's deferred deletion keeps
                // that tile alive until the handler returns.
                pickedId_ = id;
                rebuild();
            };
        body_->addWidget(esimNumberTile(n, counted && *counted == n.id, std::move(tap)));
    }
    // A failed selection leaves the list open above the message, so another number can be picked
    // straight away.
    if (s.phase == EsimNumberPhase::selectionError)
        body_->addWidget(tintedNote(u"error", EsimNumberCopy::messageForError(s.errorKey.value_or(QString())), kDanger,
                                    QStringLiteral("esimSelectionError")));
    auto* reserve = new GoldCtaButton(EsimNumberCopy::selectCta(), {}, locked);
    reserve->setObjectName(QStringLiteral("esimReserveButton"));
    // The id is copied into the action. Each new pick redraws the button, so the action always
    // matches the tile that is marked.
    if (!locked && counted)
        reserve->setAction([controller, id = *counted] {
            auto t = controller()->selectNumber(id);
            Q_UNUSED(t);
        });
    body_->addWidget(reserve);
}
