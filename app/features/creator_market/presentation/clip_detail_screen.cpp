/*
 * Builds the page of one listing from creatorDetailProvider and starts the actions on it. A
 * delivered value goes to rebuild, which either keeps the present page or replaces it with a
 * spinner, an error or the boxes that clip_detail::boxesFor allows. Buying, offering and accepting
 * a counter price run through one ClipMoneyActions, which reports back through ClipDetailUiBridge.
 * The other writes call the repository directly, and those that change the listing's detail
 * invalidate its provider, which leads back to rebuild. The coroutines can outlive the page, so
 * after a sheet or a request they test a QPointer before touching it.
 */
#include "app/core/widgets/money_text.h"
#include "app/core/widgets/lost_answer_view.h"
#include "app/features/creator_market/presentation/clip_detail_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/path_segment.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/user_content.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/creator_market/presentation/clip_detail_rules.h"
#include "app/features/creator_market/presentation/clip_money_actions.h"
#include "app/features/creator_market/presentation/clip_sheets.h"
#include "app/features/creator_market/presentation/creator_ui.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/features/workspaces/presentation/workspace_targets.h"
#include "app/core/money/display_formats.h"

namespace {

using namespace creator_ui;

// Lets the money flow talk to the page without owning it. The flow may still hold this object when
// the page is gone; the QPointer is null by then, so messages and busy changes are dropped instead
// of reaching a dead widget.
class ClipDetailUiBridge : public ClipFlowUi {
public:
    ClipDetailUiBridge(ClipDetailScreen* screen, di::ProviderContainer* c) : screen_(screen), c_(c) {}
    void say(const QString& t) override {
        if (screen_) showAppSnack(screen_, t);
    }
    QCoro::Task<void> payFailed(std::exception_ptr error, QString required) override {
        // The pointer is handed on as a QPointer, not tested here, because the page may also close
        // while handlePayError is waiting.
        return handlePayError(QPointer<QWidget>(screen_.data()), c_, error, required);
    }
    void busyChanged() override {
        if (screen_) screen_->refreshMoneyBusy();
    }

private:
    QPointer<ClipDetailScreen> screen_;
    di::ProviderContainer* c_;
};

// stretchAt is the zero-based place of the child that takes the spare width. The default -1
// matches no child, so all of them get stretch 0. In {dot, label} with 1, the dot has index 0 and
// stays small while the label, index 1, grows.
QWidget* clipRow(std::initializer_list<QWidget*> widgets, int stretchAt = -1) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    int i = 0;
    for (QWidget* child : widgets) l->addWidget(child, i++ == stretchAt ? 1 : 0);
    return w;
}

// Returns the widget and hands its layout out through l for the caller to fill. The widget has no
// parent yet; adding it to a layout of the page gives it one, and with that an owner.
QWidget* clipColumn(QVBoxLayout** l, int spacing = 8) {
    auto* w = new QWidget;
    *l = new QVBoxLayout(w);
    (*l)->setContentsMargins(0, 0, 0, 0);
    (*l)->setSpacing(spacing);
    return w;
}

// copyPriceMinor must be set, as it is dereferenced unchecked; buyBox tests it before calling. The
// same holds for exclusivePriceMinor in the next function.
QString clipBuyCopyLabel(const ClipCard& c) {
    return tr2(QStringLiteral(u"اشترِ نسخة بـ"), QStringLiteral("Buy a copy for ")) + moneyRun(clipPrice(*c.copyPriceMinor, c.currency));
}

QString clipBuyExclusiveLabel(const ClipCard& c) {
    return tr2(QStringLiteral(u"اشترِه حصريًّا بـ"), QStringLiteral("Buy it exclusively for ")) + moneyRun(clipPrice(*c.exclusivePriceMinor, c.currency));
}

}  // namespace

ClipDetailScreen::ClipDetailScreen(di::ProviderContainer& c, QString listingId, QWidget* parent)
    : QWidget(parent), c_(&c), id_(std::move(listingId)) {
    setObjectName(QStringLiteral("clipDetailScreen"));
    // The bridge comes first because the actions are built with it, and the actions come before
    // the binding below because rebuild asks them whether a write is under way.
    ui_ = std::make_shared<ClipDetailUiBridge>(this, c_);
    actions_ = std::make_unique<ClipMoneyActions>(c, ui_);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* share = new QToolButton;
    share->setObjectName(QStringLiteral("clipShare"));
    share->setToolTip(tr2(QStringLiteral(u"شارك"), QStringLiteral("Share")));
    symbols::setGlyph(share, u"share", 22);
    share->setAutoRaise(true);
    connect(share, &QToolButton::clicked, this, [this] {
        // A QCoro task starts at once and keeps running when its Task object is dropped, so a
        // click handler can start one and return. The other handlers on this page rely on the
        // same.
        auto t = shareText(QPointer<QWidget>(this), c_, clipShareLink(id_));
        Q_UNUSED(t);
    });
    auto* menuButton = new QToolButton;
    menuButton->setObjectName(QStringLiteral("clipReportMenu"));
    symbols::setGlyph(menuButton, u"more_vert", 22);
    menuButton->setAutoRaise(true);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    for (auto [kind, ar, en] : {std::tuple{"MINE", u"هذا فيديو صوّرتُه أنا", "I filmed this video"},
                                std::tuple{"BRAND", u"يستعمل علامتي التجاريّة", "It uses my brand"},
                                std::tuple{"ABUSE", u"محتوى مسيء", "Offensive content"}}) {
        const QString k = QString::fromLatin1(kind);
        // k is captured by value, since the action fires long after the loop variable is gone. It
        // carries the untranslated kind that report sends, while the menu shows the translated
        // text.
        menu->addAction(tr2(QString::fromUtf16(ar), QString::fromLatin1(en)), this, [this, k] {
            auto t = report(k);
            Q_UNUSED(t);
        });
    }
    menuButton->setMenu(menu);
    root->addWidget(wallet_ui::pageHeader(tr2(QStringLiteral(u"فيديو"), QStringLiteral("Video")),
                                          [this] { wallet_ui::popOr(*c_, QStringLiteral("dravel")); }, clipRow({share, menuButton})));
    QVBoxLayout* col = nullptr;
    root->addWidget(wallet_ui::scrollPage(&col), 1);
    body_ = col;
    // An id that would name another route is a listing that cannot exist.
    if (!isAllowedPathSegment(id_)) {
        body_->addWidget(message(tr2(QStringLiteral(u"هذا الفيديو لم يعد معروضًا."), QStringLiteral("This video is no longer listed."))));
        // Returning before the binding means no detail is asked for under this id and rebuild is
        // not run by it, so the message stays.
        return;
    }
    // From here on the provider drives the body. body_ and actions_ must already be set, because
    // rebuild uses both on whatever value comes first.
    di::bindTo<di::AsyncValue<ClipDetail>, QString>(bindings_, c, creatorDetailProvider(id_),
                                                   [this](const di::AsyncValue<ClipDetail>& v) { rebuild(v); });
}

// Defaulted here rather than in the class because this is where ClipMoneyActions is known in full,
// which the unique_ptr needs in order to delete it.
ClipDetailScreen::~ClipDetailScreen() = default;

void ClipDetailScreen::refreshMoneyBusy() {
    const bool busy = actions_->busy();
    // The second half of the hold made in rebuild. The write has ended, so the provider is read
    // again and its current value shown: the error if it still stands, or the new detail if a
    // reload succeeded meanwhile. rebuild makes new buttons and a new lost answer box, so nothing
    // below is needed.
    if (errorHeld_ && !busy) {
        rebuild(c_->read(creatorDetailProvider(id_)));
        return;
    }
    // An entry can be null when its button was deleted with an earlier body, hence the test.
    for (const auto& b : moneyButtons_)
        if (b) b->setEnabled(!busy);
    if (lostBox_) lostBox_->setVisible(actions_->hasLostAnswer());
}

// A write whose answer was lost: the page says so and offers to repeat it under its key.
QWidget* ClipDetailScreen::lostAnswerBox() {
    // Built anew with each body, since clearing the body removes the old box. It is added even
    // when there is nothing to tell, only hidden, so that an answer lost later can appear without
    // a rebuild.
    QVBoxLayout* l = nullptr;
    QWidget* box = clipColumn(&l);
    box->setObjectName(QStringLiteral("clipLostAnswer"));
    l->addWidget(new LostAnswerView(&actions_->lostAnswer()));
    box->setVisible(actions_->hasLostAnswer());
    ClipMoneyActions* actions = actions_.get();
    // The box is the context object, so the connection ends when the box is deleted and the lambda
    // cannot run on a dead one. actions is a plain pointer into the page's own actions_, which
    // stays the same object for the life of the page.
    connect(&actions_->lostAnswer(), &LostAnswer::changed, box, [box, actions] { box->setVisible(actions->hasLostAnswer()); });
    return box;
}

// Registers a button that starts a money flow and returns it, so the call can wrap the button's
// construction. A button made in the middle of a write starts disabled, and refreshMoneyBusy
// enables it when the write ends. One left unregistered would stay clickable during a payment.
QAbstractButton* ClipDetailScreen::moneyButton(QAbstractButton* b) {
    moneyButtons_.push_back(b);
    b->setEnabled(!actions_->busy());
    return b;
}

void ClipDetailScreen::rebuild(const di::AsyncValue<ClipDetail>& v) {
    // A reload after an action keeps the page until the new detail arrives; a failed one, until
    // the action under way has ended: its end (a lost answer with "Check again") is told with the
    // error, never after a page that showed the error alone.
    if (v.isLoading() && hasContent_) return;
    // For example, a purchase is under way and a reload fails: content is shown and busy() is
    // true, so the error is held and the page stays. When the purchase ends, refreshMoneyBusy
    // calls back here with busy() false, the flag drops and the error is shown. A good value
    // arriving first also resets the flag and replaces the page.
    errorHeld_ = v.hasError() && hasContent_ && actions_->busy();
    if (errorHeld_) return;
    clear(body_);
    // The list must follow the body: the buttons it named have just been cleared away, and those
    // of the new body register themselves as they are made.
    moneyButtons_.clear();
    // Set again only just before showDetail, so after an error or a spinner the page counts as
    // empty. A later loading value then gets through to the spinner instead of being ignored at
    // the top.
    hasContent_ = false;
    // A write whose answer was lost is still told while the listing cannot be read.
    if (v.hasError() || !v.hasData()) {
        lostBox_ = lostAnswerBox();
        body_->addWidget(lostBox_);
    }
    if (v.hasError()) {
        // Only this code means that the listing is gone; other failures, including those that are
        // not the market's and give an empty code, get the general load text. Both offer the
        // retry, which invalidates the provider and so comes back here with a new value.
        const bool gone = creatorErrorCode(v.error()) == QStringLiteral("CLIP_NOT_FOUND");
        body_->addWidget(message(gone ? tr2(QStringLiteral(u"هذا الفيديو لم يعد معروضًا."), QStringLiteral("This video is no longer listed."))
                                      : loadFailure(),
                                 u"error_outline", [this] { c_->invalidate(creatorDetailProvider(id_)); }, {},
                                 QStringLiteral("clipDetailError")));
        return;
    }
    if (!v.hasData()) {
        body_->addWidget(wallet_ui::centredProgress());
        return;
    }
    hasContent_ = true;
    showDetail(*v.data());
}

// Fills an emptied body from top to bottom; the order of the addWidget calls is the order on the
// page. d belongs to the provider's value, so handlers made here and in the box builders copy what
// they need instead of keeping a reference.
void ClipDetailScreen::showDetail(const ClipDetail& d) {
    const ClipCard& c = d.card;
    // Only HORIZONTAL takes 240. A missing orientation compares unequal to it and gets 420 like
    // the rest, and a missing preview address becomes an empty string.
    body_->addWidget(new ClipPreviewPlayer(*c_, c.previewUrl.value_or(QString()), c.orientation == QStringLiteral("HORIZONTAL") ? 240 : 420));
    AppText* title = text(clip_detail::title(d), 18, 900, 2);
    title->setObjectName(QStringLiteral("clipTitle"));
    body_->addWidget(title);
    if (c.product && c.product->nameEn && !RuntimeLocalizations::isEnglish()) {
        // The product's English name as its seller wrote it.
        AppText* english = text(*c.product->nameEn, 12, 400, 1, kMuted);
        markUserContent(english);
        body_->addWidget(english);
    }
    const QString meta = clip_detail::metaLine(c);
    if (!meta.isEmpty()) body_->addWidget(text(meta, 12, 400, 1, kMuted));

    QVBoxLayout* who = nullptr;
    QWidget* whoCol = clipColumn(&who, 2);
    who->addWidget(text(c.creator.name, 14, 700));
    who->addWidget(signText(clipRatingLine(d.ratingAverage, d.ratingCount), 12, kMuted));
    auto* creatorRow = new QPushButton;
    creatorRow->setObjectName(QStringLiteral("clipCreatorRow"));
    // The row is a button without text whose content sits in an inner layout, so a screen reader
    // has to be given the name separately.
    creatorRow->setAccessibleName(c.creator.name);
    creatorRow->setFlat(true);
    auto* rowLayout = new QHBoxLayout(creatorRow);
    rowLayout->setContentsMargins(0, 4, 0, 4);
    rowLayout->addWidget(avatar(*c_, c.creator.avatarUrl, 40));
    rowLayout->addWidget(whoCol, 1);
    if (c.expertBadge) rowLayout->addWidget(text(tr2(QStringLiteral(u"رأي خبير"), QStringLiteral("Expert opinion")), 11, 800, 1, kGold));
    // QPushButton works out its size from its text and icon and ignores the layout inside it.
    // Without this minimum the row would be too low for the 40 avatar and the two lines beside it.
    creatorRow->setMinimumHeight(56);
    // Without a public id there is no page to open, so the row is shown but a click does nothing.
    if (c.creator.publicId) {
        const QString pid = *c.creator.publicId;
        connect(creatorRow, &QPushButton::clicked, this, [this, pid] { openCreatorPage(*c_, pid); });
    }
    body_->addWidget(creatorRow);

    const clip_detail::Boxes boxes = clip_detail::boxesFor(d);
    if (boxes.statusNote) {
        QWidget* status = note(clip_detail::statusNote(c));
        status->setObjectName(QStringLiteral("clipStatusNote"));
        status->setStyleSheet(QStringLiteral("QFrame#clipStatusNote { border-radius: 14px; background: rgba(255,255,255,0.06); }"));
        body_->addWidget(status);
    }
    // Placed above the purchase and buy boxes, so a write with an unknown result is told before
    // the buttons that could start another.
    lostBox_ = lostAnswerBox();
    body_->addWidget(lostBox_);
    if (boxes.purchase) body_->addWidget(purchaseBox(d));
    if (boxes.buy) body_->addWidget(buyBox(d, false));
    if (boxes.upgrade) body_->addWidget(buyBox(d, true));
    if (boxes.owner) body_->addWidget(ownerBox(d));
    if (!d.history.empty()) {
        body_->addWidget(text(tr2(QStringLiteral(u"سجلّ ملكيّة الفيديو"), QStringLiteral("Ownership record")), 15, 800));
        for (const auto& item : d.history) {
            auto* dot = new QLabel;
            dot->setFixedSize(8, 8);
            dot->setStyleSheet(QStringLiteral("background: #D4B074; border-radius: 4px;"));
            QWidget* row = clipRow({dot, text(clip_detail::historyLabel(item), 12.5, 400, 1)}, 1);
            // The cast holds because clipRow always installs a QHBoxLayout. The price lands after
            // the stretched label and so sits at the far end; an event without a price has just
            // the dot and the label.
            if (item.priceMinor) static_cast<QHBoxLayout*>(row->layout())->addWidget(text(clipPrice(*item.priceMinor, c.currency), 12.5, 700, 1, kGold));
            body_->addWidget(row);
        }
    }
    body_->addStretch(1);
}

// Serves two cases. With ownsCopy false it may offer both a copy and exclusive use; with true it
// leaves the copy out, and boxesFor has then made sure that an exclusive price exists. Each price
// is optional, so a listing without any still shows the offer part and the escrow note.
QWidget* ClipDetailScreen::buyBox(const ClipDetail& d, bool ownsCopy) {
    const ClipCard& c = d.card;
    QVBoxLayout* l = nullptr;
    QWidget* box = clipColumn(&l, 8);
    box->setObjectName(ownsCopy ? QStringLiteral("clipUpgradeBox") : QStringLiteral("clipBuyBox"));
    if (!ownsCopy && c.copyPriceMinor) {
        const QString price = *c.copyPriceMinor;
        // Capturing c copies the whole card although c is a reference here. The click therefore
        // asks for the price that its label showed, even if the provider has moved on to a newer
        // detail.
        l->addWidget(moneyButton(goldButton(clipBuyCopyLabel(c), QStringLiteral("clipBuyCopy"), [this, price, c] {
            auto t = confirmBuy(QStringLiteral("COPY"), price, c.currency, c.copiesSold);
            Q_UNUSED(t);
        })));
        l->addWidget(text(clip_detail::copyExplanation(), 12, 400, 3, kMuted));
    }
    if (c.exclusivePriceMinor) {
        const QString price = *c.exclusivePriceMinor;
        l->addWidget(moneyButton(outlinedButton(clipBuyExclusiveLabel(c), QStringLiteral("clipBuyExclusive"), [this, price, c] {
            auto t = confirmBuy(QStringLiteral("EXCLUSIVE"), price, c.currency, c.copiesSold);
            Q_UNUSED(t);
        })));
        l->addWidget(text(clip_detail::exclusiveExplanation(c.copiesSold), 12, 400, 3, kMuted));
    }
    // A new offer needs a price that is open to talk and no offer already made. An existing offer
    // is shown below whatever priceFinal says, so one made earlier can still be followed or
    // withdrawn.
    if (!c.priceFinal && !d.myOffer) {
        l->addWidget(moneyButton(textButton(tr2(QStringLiteral(u"اعرض سعرك"), QStringLiteral("Make an offer")), QStringLiteral("clipMakeOffer"),
                                            [this, c] {
                                                auto t = offerSheet(c);
                                                Q_UNUSED(t);
                                            },
                                            u"handshake")));
    }
    if (c.priceFinal) l->addWidget(text(tr2(QStringLiteral(u"السعر نهائيّ — لا عروض."), QStringLiteral("Final price — no offers.")), 12, 400, 1, kMuted));
    if (d.myOffer) l->addWidget(myOfferBox(d, *d.myOffer));
    l->addWidget(note(clip_detail::escrowNote()));
    return box;
}

QWidget* ClipDetailScreen::myOfferBox(const ClipDetail& d, const ClipMyOffer& o) {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("clipMyOfferBox"));
    frame->setStyleSheet(QStringLiteral("QFrame#clipMyOfferBox { border: 1px solid rgba(212,176,116,0.6); border-radius: 14px; }"));
    auto* l = new QVBoxLayout(frame);
    l->setContentsMargins(12, 12, 12, 12);
    l->addWidget(text(tr2(QStringLiteral(u"عرضك: "), QStringLiteral("Your offer: ")) + moneyRun(clipPrice(o.amountMinor, d.card.currency)), 14, 700));
    // countered checks both the status and the amount, which is what allows the dereferences in
    // this branch. A COUNTERED offer without an amount falls to the waiting text, as there is no
    // price to accept.
    if (clip_detail::countered(o)) {
        l->addWidget(text(tr2(QStringLiteral(u"ردّ المبدع بسعر "), QStringLiteral("The creator answered with ")) +
                              moneyRun(clipPrice(*o.counterAmountMinor, d.card.currency)),
                          13, 700, 2, kGold));
        if (o.counterMessage && !o.counterMessage->isEmpty()) l->addWidget(text(*o.counterMessage, 12.5, 400, 3));
        // Copied out because o and d are references that need not outlive this call. The counter
        // amount goes along with the offer id, so what is accepted is the figure on the page.
        const QString offerId = o.id, counter = *o.counterAmountMinor, listing = d.card.id;
        l->addWidget(moneyButton(goldButton(tr2(QStringLiteral(u"اقبل سعره"), QStringLiteral("Accept his price")),
                                            QStringLiteral("clipAcceptCounter"), [this, listing, offerId, counter] {
                                                auto t = actions_->acceptCounter(listing, offerId, counter);
                                                Q_UNUSED(t);
                                            })));
    } else {
        l->addWidget(text(tr2(QStringLiteral(u"ينتظر ردّ المبدع"), QStringLiteral("Waiting for the creator")), 12, 400, 1, kMuted));
    }
    const QString offerId = o.id;
    QWidget* withdrawButton = textButton(tr2(QStringLiteral(u"اسحب العرض"), QStringLiteral("Withdraw the offer")), QStringLiteral("clipWithdrawOffer"),
                                         [this, offerId] {
                                             auto t = withdraw(offerId);
                                             Q_UNUSED(t);
                                         });
    // It withdraws at once: the keyboard a sheet hands back after sending the offer goes elsewhere.
    withdrawButton->setProperty("actsAtOnce", true);
    l->addWidget(withdrawButton);
    return frame;
}

QWidget* ClipDetailScreen::purchaseBox(const ClipDetail& d) {
    // Call it only when boxes.purchase is set, since myPurchase is dereferenced without a test.
    const ClipMyPurchase& p = *d.myPurchase;
    QVBoxLayout* l = nullptr;
    QWidget* box = clipColumn(&l, 8);
    box->setObjectName(QStringLiteral("clipPurchaseBox"));
    l->addWidget(note(p.kind == QStringLiteral("COPY") ? tr2(QStringLiteral(u"تملك نسخة من هذا الفيديو."), QStringLiteral("You own a copy of this video."))
                                                       : tr2(QStringLiteral(u"هذا الفيديو لك وحدك."), QStringLiteral("This video is yours alone."))));
    const QString listing = d.card.id, purchase = p.id;
    l->addWidget(goldButton(tr2(QStringLiteral(u"نزّل الفيديو النظيف"), QStringLiteral("Download the clean video")), QStringLiteral("clipDownload"),
                            [this, listing] {
                                auto t = downloadClean(QPointer<QWidget>(this), c_, listing);
                                Q_UNUSED(t);
                            }));
    l->addWidget(outlinedButton(tr2(QStringLiteral(u"انشره في Zenvar"), QStringLiteral("Post it on Zenvar")), QStringLiteral("clipPublishZenvar"),
                                [this] {
                                    auto t = postOnZenvar();
                                    Q_UNUSED(t);
                                },
                                u"play_arrow"));
    // Judged once, when the box is built, against the current UTC time. The button does not vanish
    // by itself when the hold ends; the next rebuild decides anew.
    if (clip_detail::complaintOpen(p, QDateTime::currentDateTimeUtc())) {
        l->addWidget(textButton(tr2(QStringLiteral(u"اشكُ"), QStringLiteral("Complain")), QStringLiteral("clipComplain"), [this, purchase] {
            auto t = complain(purchase);
            Q_UNUSED(t);
        }));
    }
    if (p.status == QStringLiteral("COMPLAINED"))
        l->addWidget(text(tr2(QStringLiteral(u"شكواك قيد المراجعة"), QStringLiteral("Your complaint is under review")), 12, 600, 1, kWarn));
    l->addWidget(textButton(tr2(QStringLiteral(u"قيّم المبدع"), QStringLiteral("Rate the creator")), QStringLiteral("clipRate"), [this, purchase] {
        auto t = rate(purchase);
        Q_UNUSED(t);
    }));
    return box;
}

QWidget* ClipDetailScreen::ownerBox(const ClipDetail& d) {
    QVBoxLayout* l = nullptr;
    QWidget* box = clipColumn(&l, 8);
    box->setObjectName(QStringLiteral("clipOwnerBox"));
    l->addWidget(note(tr2(QStringLiteral(u"أنت مالك هذا الفيديو."), QStringLiteral("You own this video."))));
    // A copy, because the edit handler captures the card and opens its sheet long after d may have
    // been replaced.
    const ClipCard card = d.card;
    if (clip_detail::ownerControls(card.status)) {
        l->addWidget(outlinedButton(tr2(QStringLiteral(u"عدّل الأسعار"), QStringLiteral("Edit prices")), QStringLiteral("clipEditPrices"),
                                    [this, card] {
                                        auto t = editPrices(card);
                                        Q_UNUSED(t);
                                    },
                                    u"edit"));
        auto* chips = new QWidget;
        auto* cl = new QHBoxLayout(chips);
        cl->setContentsMargins(0, 0, 0, 0);
        // The same values that ownerControls accepts, so whenever this row is shown exactly one
        // chip matches the card's status and starts checked. A status added to one list has to be
        // added to the other.
        for (const char* v : {"LISTED", "PAUSED", "PRIVATE"}) {
            const QString value = QString::fromLatin1(v);
            auto* chip = new QPushButton(clipStatusLabel(value));
            chip->setObjectName(QStringLiteral("clipVisibility_") + value);
            chip->setCheckable(true);
            chip->setChecked(card.status == value);
            connect(chip, &QPushButton::clicked, this, [this, value, chip] {
                // A click toggles a checkable button. Without this line, clicking the chip of the
                // present state would leave it unchecked although the state is unchanged.
                chip->setChecked(true);
                auto t = setVisibility(value);
                Q_UNUSED(t);
            });
            cl->addWidget(chip);
        }
        cl->addStretch(1);
        l->addWidget(chips);
    }
    const QString listing = card.id;
    l->addWidget(textButton(tr2(QStringLiteral(u"نزّل الفيديو النظيف"), QStringLiteral("Download the clean video")),
                            QStringLiteral("clipOwnerDownload"),
                            [this, listing] {
                                auto t = downloadClean(QPointer<QWidget>(this), c_, listing);
                                Q_UNUSED(t);
                            },
                            u"download"));
    return box;
}

QCoro::Task<void> ClipDetailScreen::confirmBuy(QString kind, QString price, QString currency, qint64 copiesSold) {
    QPointer<ClipDetailScreen> self(this);
    // Checked before the sheet opens, so no one is asked to confirm a purchase while another write
    // is running.
    if (actions_->busy()) co_return;
    const QString explanation = kind == QStringLiteral("COPY") ? clip_detail::copyExplanation() : clip_detail::exclusiveExplanation(0);
    auto ask = clip_sheets::confirmBuy(this, kind, clipPrice(price, currency), explanation, clip_detail::escrowNote());
    const bool yes = co_await std::move(ask);
    // A refusal ends it, and so does a page closed while the sheet was open: actions_ and id_ are
    // members and may be read only while self is set.
    if (!yes || !self) co_return;
    // The price passed on is the one the sheet displayed, still in minor units, not one read again
    // after the confirmation. Nothing follows the await, so the page may close while the purchase
    // runs.
    auto t = actions_->buy(id_, kind, price);
    co_await std::move(t);
}

QCoro::Task<void> ClipDetailScreen::offerSheet(ClipCard card) {
    QPointer<ClipDetailScreen> self(this);
    auto ask = clip_sheets::offer(this, card);
    const auto input = co_await std::move(ask);
    // No input means that the sheet was dismissed, and nothing is sent.
    if (!input || !self) co_return;
    auto t = actions_->offer(id_, input->kind, input->amountMinor, input->note);
    co_await std::move(t);
}

QCoro::Task<void> ClipDetailScreen::report(QString kind) {
    QPointer<ClipDetailScreen> self(this);
    auto ask = askText(this, tr2(QStringLiteral(u"تفاصيل تساعدنا (اختياريّ)"), QStringLiteral("Details that help us (optional)")), 0,
                       tr2(QStringLiteral(u"إبلاغ عن الفيديو"), QStringLiteral("Report the video")));
    const auto details = co_await std::move(ask);
    if (!details || !self) co_return;
    try {
        // A report changes nothing that the page shows, so unlike the writes below it invalidates
        // no provider. id_ is read before the await, while self is known to be set.
        auto t = c_->read(creatorRepositoryProvider)->report(id_, kind, *details);
        co_await std::move(t);
        if (self) showAppSnack(this, tr2(QStringLiteral(u"وصل بلاغك وسنراجعه."), QStringLiteral("Your report arrived; we will review it.")));
    } catch (...) {
        if (self) showCreatorError(this, std::current_exception(), genericFailure());
    }
}

QCoro::Task<void> ClipDetailScreen::complain(QString purchaseId) {
    QPointer<ClipDetailScreen> self(this);
    di::ProviderContainer* c = c_;
    // The container wrapper and the listing id are local copies, so the reload after the request
    // does not depend on the page. If the user leaves while the complaint is sent, the detail is
    // still invalidated and only the message is skipped.
    const di::LiveContainer live(c);
    const QString listing = id_;
    auto ask = askText(this, tr2(QStringLiteral(u"اكتب ما وجدته مختلفًا عن الوصف"), QStringLiteral("Write what differs from the description")), 3,
                       tr2(QStringLiteral(u"ما المشكلة في الفيديو؟"), QStringLiteral("What is wrong with the video?")));
    const auto textOf = co_await std::move(ask);
    if (!textOf || !self) co_return;
    try {
        auto t = c->read(creatorRepositoryProvider)->complain(purchaseId, *textOf);
        co_await std::move(t);
        // Comes after the awaited request, because a reload started earlier could bring back the
        // purchase as it was before the complaint.
        live.invalidate(creatorDetailProvider(listing));
        if (self)
            showAppSnack(this, tr2(QStringLiteral(u"وصلت شكواك. المال محفوظ حتى نحكم."),
                                   QStringLiteral("Your complaint arrived. The money stays held until we decide.")));
    } catch (...) {
        if (self) showCreatorError(this, std::current_exception(), genericFailure());
    }
}

QCoro::Task<void> ClipDetailScreen::rate(QString purchaseId) {
    QPointer<ClipDetailScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    auto ask = clip_sheets::rate(this);
    const auto input = co_await std::move(ask);
    if (!input || !self) co_return;
    try {
        auto t = c->read(creatorRepositoryProvider)->rate(purchaseId, input->stars, input->comment);
        co_await std::move(t);
        // The rating is asked for from the purchase box, yet it is the purchases list that is
        // refreshed here; this page's own rating line stays until its detail is next loaded.
        live.invalidate(creatorPurchasesProvider);
        if (self) showAppSnack(this, tr2(QStringLiteral(u"شكرًا لتقييمك"), QStringLiteral("Thanks for rating")));
    } catch (...) {
        if (self) showCreatorError(this, std::current_exception(), genericFailure());
    }
}

QCoro::Task<void> ClipDetailScreen::editPrices(ClipCard card) {
    QPointer<ClipDetailScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    auto ask = clip_sheets::editPrices(this, card);
    const auto input = co_await std::move(ask);
    if (!input || !self) co_return;
    CreatorListingUpdate u;
    u.copyPriceMinor = input->copyMinor;
    // A price left out must be sent as a removal, not as an absent field. With no copy price and
    // an exclusive one of "50000", clearCopy is true, clearExclusive is false and only the
    // exclusive price is set.
    u.clearCopy = !input->copyMinor;
    u.exclusivePriceMinor = input->exclusiveMinor;
    u.clearExclusive = !input->exclusiveMinor;
    u.priceFinal = input->priceFinal;
    try {
        auto t = c->read(creatorRepositoryProvider)->updateListing(card.id, u);
        co_await std::move(t);
        // Both views of the listing are refreshed, its detail and the owner's list of videos; the
        // new detail then rebuilds this page with the new prices.
        live.invalidate(creatorDetailProvider(card.id));
        live.invalidate(creatorMyVideosProvider);
    } catch (...) {
        if (self) showCreatorError(this, std::current_exception(), genericFailure());
    }
}

QCoro::Task<void> ClipDetailScreen::setVisibility(QString visibility) {
    QPointer<ClipDetailScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    const QString listing = id_;
    // Only visibility is filled in; prices and their clear flags keep their defaults, unlike in
    // editPrices.
    CreatorListingUpdate u;
    u.visibility = visibility;
    try {
        auto t = c->read(creatorRepositoryProvider)->updateListing(listing, u);
        co_await std::move(t);
        live.invalidate(creatorDetailProvider(listing));
        live.invalidate(creatorMyVideosProvider);
    } catch (...) {
        if (self) showCreatorError(this, std::current_exception(), genericFailure());
    }
}

QCoro::Task<void> ClipDetailScreen::withdraw(QString offerId) {
    QPointer<ClipDetailScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    // Taken before the await for the same reason as in complain. No sheet opens here, so the
    // request goes out with the click, and a failure leaves the offer box as it is.
    const QString listing = id_;
    try {
        auto t = c->read(creatorRepositoryProvider)->cancelOffer(offerId);
        co_await std::move(t);
        live.invalidate(creatorDetailProvider(listing));
    } catch (...) {
        if (self) showCreatorError(this, std::current_exception(), genericFailure());
    }
}

QCoro::Task<void> ClipDetailScreen::postOnZenvar() {
    showAppSnack(this, tr2(QStringLiteral(u"اختر الفيديو الذي نزّلته من معرض الهاتف."), QStringLiteral("Pick the video you downloaded from your gallery.")));
    // The opener may be empty, in which case only the hint above is shown. There is nothing to
    // await, so the co_return is what makes this function a coroutine.
    if (const ReelUploadOpener& open = c_->read(reelUploadOpenerProvider)) open(this);
    co_return;
}
