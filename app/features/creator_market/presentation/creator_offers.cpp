/*
 * Turns a user's clip offers into cards and sends the answers to received ones.
 * CreatorOffersScreen holds two CreatorOffersList widgets, one per direction, and its refresh
 * action invalidates both providers. A list redraws itself from its provider binding, and
 * buttonsFor decides whether a card gets answer buttons. A click starts respond, which marks the
 * offer busy, writes through the shared MoneyWrite, then invalidates providers so that the binding
 * draws the new state. busyOffers_ links the two paths: it outlives a redraw, so cards rebuilt
 * during a write come up disabled.
 */
#include "app/features/creator_market/presentation/creator_offers.h"

#include "app/core/money/money_intents.h"
#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/creator_market/presentation/clip_sheets.h"
#include "app/features/creator_market/presentation/creator_ui.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/core/money/display_formats.h"

namespace creator_offers {

// A kind other than COPY reads as Exclusive. A missing buyer name leaves the part before the dot
// empty, giving " · Copy".
QString whoLine(const ClipOffer& o) {
    const QString who = o.fromCorvel ? tr2(QStringLiteral(u"اشتراه Corvel"), QStringLiteral("Bought by Corvel")) : o.buyerName.value_or(QString());
    const QString kind = o.kind == QStringLiteral("COPY") ? tr2(QStringLiteral(u"نسخة"), QStringLiteral("Copy")) : tr2(QStringLiteral(u"حصريّ"), QStringLiteral("Exclusive"));
    return who + QStringLiteral(" · ") + kind;
}

QString amountsLine(const ClipOffer& o) {
    const QString offer = moneyRun(clipPrice(o.amountMinor));
    const QString list = moneyRun(clipPrice(o.listPriceMinor.value_or(QStringLiteral("0"))));
    return tr2(QStringLiteral(u"عرض ") + offer + QStringLiteral(u" — سعرك ") + list,
               QStringLiteral("Offer ") + offer + QStringLiteral(" — your price ") + list);
}

// The initialiser follows the field order accept, counter, decline. An open received offer gives
// {true, true, true} from a person and {true, false, true} from Corvel; a sent or no longer open
// one gives three false values, so card draws no answer row.
Buttons buttonsFor(const ClipOffer& o, bool incoming) {
    if (!incoming || o.status != QStringLiteral("OPEN")) return {};
    return Buttons{true, !o.fromCorvel, true};
}

}  // namespace creator_offers

namespace {
using namespace creator_ui;
}

CreatorOffersList::CreatorOffersList(di::ProviderContainer& c, bool incoming, QWidget* parent)
    : QWidget(parent), c_(&c), incoming_(incoming), accept_(std::make_shared<MoneyWrite>()) {
    accept_->useIntents(c.read(moneyIntentsProvider));
    setObjectName(incoming ? QStringLiteral("creatorOffersReceived") : QStringLiteral("creatorOffersSent"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    root->addWidget(wallet_ui::scrollPage(&col), 1);
    body_ = col;
    di::bindTo<di::AsyncValue<std::vector<ClipOffer>>, bool>(bindings_, c, creatorOffersProvider(incoming),
                                                             [this](const di::AsyncValue<std::vector<ClipOffer>>& v) {
        // While a reload runs, the old cards stay instead of giving way to a spinner. hasContent_
        // is also true after an empty result, so "No offers." stays too.
        if (v.isLoading() && hasContent_) return;
        clear(body_);
        answerButtons_.clear();
        hasContent_ = false;
        if (v.hasError()) {
            body_->addWidget(message(loadFailure(), u"error_outline", [this] { c_->invalidate(creatorOffersProvider(incoming_)); }));
            return;
        }
        if (!v.hasData()) {
            body_->addWidget(wallet_ui::centredProgress());
            return;
        }
        hasContent_ = true;
        if (v.data()->empty()) {
            body_->addWidget(message(tr2(QStringLiteral(u"لا عروض."), QStringLiteral("No offers.")), u"local_offer"));
            return;
        }
        for (const auto& o : *v.data()) body_->addWidget(card(o));
        body_->addStretch(1);
    });
}

CreatorOffersList::~CreatorOffersList() = default;

// One busy offer locks the answers of the whole list, since the cards share one accept_: while
// offer A is being answered, B's buttons are off too. The QPointer entries read as null once a
// button is deleted.
void CreatorOffersList::refreshBusy() {
    for (const auto& b : answerButtons_)
        if (b) b->setEnabled(busyOffers_.isEmpty());
}

QWidget* CreatorOffersList::card(const ClipOffer& o) {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("offerCard_") + o.id);
    // The selector names this frame by its id, so the border does not spread to frames nested
    // inside it.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid rgba(255,255,255,0.10); border-radius: 14px; }").arg(frame->objectName()));
    auto* l = new QVBoxLayout(frame);
    l->setContentsMargins(14, 12, 14, 12);
    l->setSpacing(4);
    // Copied because the click comes later, when o, a reference into the provider's data, may be
    // gone.
    const QString listing = o.listingId;
    auto* title = new QPushButton(o.title && !o.title->isEmpty() ? *o.title : tr2(QStringLiteral(u"فيديو"), QStringLiteral("Video")));
    title->setObjectName(QStringLiteral("offerTitle_") + o.id);
    title->setFlat(true);
    title->setStyleSheet(QStringLiteral("QPushButton { text-align: left; font-weight: 800; font-size: 15px; }"));
    connect(title, &QPushButton::clicked, this, [this, listing] { openClip(*c_, listing); });
    l->addWidget(title);
    l->addWidget(text(creator_offers::whoLine(o), 12, 400, 1, kMuted));
    l->addWidget(text(creator_offers::amountsLine(o), 13, 700, 1, kGold));
    if (o.message && !o.message->isEmpty()) l->addWidget(text(*o.message, 12.5, 400, 3));
    if (o.counterAmountMinor)
        l->addWidget(text(tr2(QStringLiteral(u"ردّ المبدع بسعر "), QStringLiteral("The creator answered with ")) + moneyRun(clipPrice(*o.counterAmountMinor)),
                          12, 400, 1, kMuted));
    l->addWidget(text(offerStatusLabel(o.status), 12, 400, 1, kMuted));
    const creator_offers::Buttons b = creator_offers::buttonsFor(o, incoming_);
    if (b.accept) {
        l->addWidget(text(tr2(QStringLiteral(u"القبول يبيع الفيديو فورًا ويُخصم المبلغ من المشتري."),
                              QStringLiteral("Accepting sells the video at once and charges the buyer.")),
                          12, 400, 2, kMuted));
        auto* row = new QHBoxLayout;
        const QString id = o.id, amount = o.amountMinor;
        // Buttons start in the current busy state because a reload can rebuild the cards while an
        // answer is still on its way; refreshBusy enables them when it ends.
        const auto add = [&](QAbstractButton* button) {
            button->setProperty("offerId", id);
            button->setEnabled(busyOffers_.isEmpty());
            answerButtons_.push_back(button);
            row->addWidget(button);
        };
        // The returned Task is dropped at once; a QCoro coroutine keeps running without it. The
        // amount shown on the card goes along as part of what identifies this acceptance.
        add(goldButton(tr2(QStringLiteral(u"اقبل"), QStringLiteral("Accept")), QStringLiteral("offerAccept_") + id, [this, id, amount] {
            auto t = respond(id, QStringLiteral("ACCEPT"), amount);
            Q_UNUSED(t);
        }));
        if (b.counter)
            add(outlinedButton(tr2(QStringLiteral(u"ردّ بسعر"), QStringLiteral("Counter")), QStringLiteral("offerCounter_") + id, [this, id] {
                auto t = respond(id, QStringLiteral("COUNTER"), {});
                Q_UNUSED(t);
            }));
        add(textButton(tr2(QStringLiteral(u"ارفض"), QStringLiteral("Decline")), QStringLiteral("offerDecline_") + id, [this, id] {
            auto t = respond(id, QStringLiteral("REJECT"), {});
            Q_UNUSED(t);
        }));
        l->addLayout(row);
    }
    return frame;
}

// Arguments are taken by value, as references could dangle once the coroutine suspends. The widget
// may be deleted during either wait, so members are touched afterwards only behind a check of
// self, and what is needed regardless is copied to locals first.
QCoro::Task<void> CreatorOffersList::respond(QString offerId, QString action, QString amountMinor) {
    QPointer<CreatorOffersList> self(this);
    if (busyOffers_.contains(offerId)) co_return;
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    const bool incoming = incoming_;
    std::optional<qint64> counterAmount;
    std::optional<QString> counterNote;
    if (action == QStringLiteral("COUNTER")) {
        auto ask = clip_sheets::counter(this);
        const auto input = co_await std::move(ask);
        // A cancelled sheet ends here, before the offer is marked busy, so there is nothing to
        // undo.
        if (!input || !self) co_return;
        counterAmount = input->amountMinor;
        counterNote = input->note;
    }
    busyOffers_.insert(offerId);
    refreshBusy();
    auto repo = c->read(creatorRepositoryProvider);
    // This copy of the shared_ptr keeps the MoneyWrite alive through the wait even if the list is
    // destroyed.
    std::shared_ptr<MoneyWrite> accept = accept_;
    // Accepting charges the buyer: one key for that answer until it is definite.
    accept->setNewPaymentWords(&creatorNewPaymentWords);
    auto run = accept->run<QString>({QStringLiteral("clip-offer-respond"), offerId, amountMinor, action},
                                    [repo, offerId, action, counterNote, counterAmount](QString key) {
                                        return repo->respond(offerId, action, counterNote, counterAmount, key);
                                    });
    const MoneyWriteResult<QString> r = co_await std::move(run);
    // Done before the outcome is looked at, so that success, failure and a silent result alike
    // free the buttons.
    if (self) {
        busyOffers_.remove(offerId);
        refreshBusy();
    }
    if (r.silent) co_return;
    // An accepted offer sells the clip, so the user's own videos are reloaded with the offers. The
    // reload does not depend on self and is asked for even when the page has closed.
    if (r.done()) {
        live.invalidate(creatorOffersProvider(incoming));
        live.invalidate(creatorMyVideosProvider);
        if (self) showAppSnack(this, offerStatusLabel(r.value.value_or(QString())));
        co_return;
    }
    // The answer may or may not have taken effect; reloading the offers lets the card show the
    // status that holds now.
    if (r.unknown()) {
        live.invalidate(creatorOffersProvider(incoming));
        if (self) showAppSnack(this, moneyOutcomeUnknownText());
        co_return;
    }
    if (self) showCreatorError(this, r.error, genericFailure());
}

CreatorOffersScreen::CreatorOffersScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("creatorOffersScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    di::ProviderContainer* cp = &c;
    // The desktop's pull-to-refresh: the button and F5 reload both lists.
    auto reload = [cp] {
        cp->invalidate(creatorOffersProvider(true));
        cp->invalidate(creatorOffersProvider(false));
    };
    auto* refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("creatorOffersRefresh"));
    const QString refreshText = tr2(QStringLiteral(u"تحديث"), QStringLiteral("Refresh"));
    refresh->setToolTip(refreshText);
    refresh->setAccessibleName(refreshText);
    refresh->setAutoRaise(true);
    symbols::setGlyph(refresh, u"refresh", 20);
    connect(refresh, &QToolButton::clicked, this, reload);
    // A QShortcut works window-wide by default, so the key needs no focus inside this screen.
    auto* f5 = new QShortcut(QKeySequence::Refresh, this);
    connect(f5, &QShortcut::activated, this, reload);
    root->addWidget(wallet_ui::pageHeader(tr2(QStringLiteral(u"العروض"), QStringLiteral("Offers")),
                                          [cp] { wallet_ui::popOr(*cp, QStringLiteral("dravel")); }, refresh));
    // Both lists are built here, so the tab that is not in front has its provider bound from the
    // start as well.
    root->addWidget(tabbedPages({{tr2(QStringLiteral(u"وصلتني"), QStringLiteral("Received")), QStringLiteral("creatorOffersReceivedTab"),
                                  new CreatorOffersList(c, true)},
                                 {tr2(QStringLiteral(u"أرسلتُها"), QStringLiteral("Sent")), QStringLiteral("creatorOffersSentTab"),
                                  new CreatorOffersList(c, false)}}),
                    1);
}
