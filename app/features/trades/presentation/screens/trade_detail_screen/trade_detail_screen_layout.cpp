// The deal page's layout: the status header, the action, inspection and closing sections,
// the facts, and the order of the cards.
#include "app/core/widgets/lost_answer_view.h"
#include "app/core/widgets/money_text.h"
#include "app/features/trades/presentation/screens/trade_detail_screen/trade_detail_screen.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_write.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QFrame>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/identity_prompts.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/named_route_pusher.h"
#include "app/core/widgets/state_message.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/controllers/trade_detail_flow_support.h"
#include "app/features/trades/presentation/controllers/trade_detail_state_actions.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"
#include "app/features/trades/presentation/trades_presentation_providers.h"
#include "app/features/trades/presentation/widgets/card_checkout_sheet.h"
#include "app/features/trades/presentation/widgets/deal_cards.h"
#include "app/features/trades/presentation/widgets/deal_v2_sections.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "app/core/network/money_views_refresher.h"
#include "app/platform/platform_providers.h"
#include "app/platform/system_opener.h"
#include "app/features/trades/presentation/widgets/seller_card_notice.h"
#include "app/features/trades/presentation/deal_create/deal_invite_sheet.h"
#include "app/features/trades/presentation/disputes/dispute_follow_up_card.h"
#include "app/features/trades/presentation/disputes/dispute_opening.h"
#include "app/core/widgets/app_symbols.h"

namespace {

// Builds the deal page as a column of cards that survive from one rebuild to the next and are
// replaced only when the text key they were made under changes. rebuildContent() settles the trade
// revision, then gathers the wanted cards through addKept(), which fills seen_, order_ and
// orderKinds_. Cards whose key did not come up go to layOutCards(), which fits the column to
// order_, shows the new cards, carries the keyboard focus over and deletes the old ones. The make
// functions turn deal_page views into widgets and wire their buttons to the page or to state_.
QLabel* tdsLabel(const QString& text, QWidget* parent = nullptr, bool bold = false) { return deal_cards::text(text, parent, bold); }

}  // namespace

// Title and status are always there; amount, description and deal number are optional in the view
// and add no row when absent. The object names are set per label, after the shared helpers have
// made them.
QWidget* TradeDetailScreen::makeStatusHeader(const Trade& t) {
    const bool creator = state_->isCreator();
    auto* head = deal_cards::card(QStringLiteral("tradeDetailHeader"), deal_page::Tone::accent);
    const deal_page::HeaderView h = deal_page::header(t);
    QLabel* title = tdsLabel(h.title, head, true);
    title->setObjectName(QStringLiteral("tradeDetailTitle"));
    // Caps the title at two text lines plus 4 pixels of slack, so a long title cannot push the
    // status and amount down: with a line spacing of 20 the limit is 20 * 2 + 4 = 44.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 4);
    head->layout()->addWidget(title);
    QLabel* status = deal_cards::text(deal_page::statusLabelFor(t, creator), head, true, deal_page::statusTone(t.status));
    status->setObjectName(QStringLiteral("tradeDetailStatus"));
    head->layout()->addWidget(status);
    if (h.amount) {
        // The figure one left-to-right run; its currency name stays at the reading end.
        QLabel* amount = deal_cards::text(moneyRun(*h.amount), head, true, deal_page::Tone::accent);
        amount->setObjectName(QStringLiteral("tradeDetailAmount"));
        QFont f = amount->font();
        // Scales from the font the label already has, so a 12 point label becomes 18, and a change
        // of the base font carries through.
        f.setPointSizeF(f.pointSizeF() * 1.5);
        amount->setFont(f);
        head->layout()->addWidget(amount);
    }
    if (h.description) {
        QLabel* d = tdsLabel(*h.description, head);
        d->setObjectName(QStringLiteral("tradeDetailDescription"));
        head->layout()->addWidget(d);
    }
    if (h.dealNumber) {
        QLabel* n = deal_cards::text(*h.dealNumber, head, false, deal_page::Tone::secondary);
        n->setObjectName(QStringLiteral("tradeDetailNumber"));
        head->layout()->addWidget(n);
    }
    return head;
}

// Fills the section in two steps: first a banner or a dispute card, as the view's shape asks, then
// the view's own controls below it. The controls loop runs for every shape, so a shape without a
// lead card still gets its buttons.
QWidget* TradeDetailScreen::makeActionSection(const Trade& t, const deal_page::ActionInputs& in) {
    const deal_page::ActionSectionView v = deal_page::actionSection(t, in);
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("tradeDetailActionSection"));
    auto* col = new QVBoxLayout(section);
    col->setContentsMargins(0, 8, 0, 0);
    if (v.shape == deal_page::ActionSectionView::Shape::amendment) {
        const deal_page::AmendmentBannerView b = deal_page::amendmentBanner(t, in.amendmentRequestedByMe);
        auto* banner = deal_cards::card(QStringLiteral("tradeDetailAmendmentBanner"), deal_page::Tone::accent, section);
        QLabel* title = deal_cards::text(b.title, banner, true, deal_page::Tone::lightAccent);
        title->setObjectName(QStringLiteral("amendmentBannerTitle"));
        banner->layout()->addWidget(title);
        for (const QString& line : b.lines) banner->layout()->addWidget(tdsLabel(line, banner));
        // The lines above are shown to both sides, the two buttons only when the view calls the
        // amendment answerable. These controls are put together here and are not part of
        // v.controls.
        if (b.answerable) {
            deal_page::Control approve;
            approve.key = QStringLiteral("tradeDetailApproveAmendmentButton");
            approve.label = tr2(QStringLiteral("اعتماد التعديل"), QStringLiteral("Approve the amendment"));
            approve.style = deal_page::Control::Style::filled;
            approve.tone = deal_page::Tone::accent;
            approve.handler = deal_page::Handler::approveAmendment;
            approve.enabled = !in.busy;
            // Starts as a copy so that the enabled flag, off while in.busy, is the same for both
            // answers. Whatever must differ has to be overwritten below: a handler left out here
            // would make the reject button approve.
            deal_page::Control reject = approve;
            reject.key = QStringLiteral("tradeDetailRejectAmendmentButton");
            reject.label = tr2(QStringLiteral("رفض التعديل"), QStringLiteral("Reject the amendment"));
            reject.style = deal_page::Control::Style::outlined;
            reject.tone = deal_page::Tone::danger;
            reject.handler = deal_page::Handler::rejectAmendment;
            for (const deal_page::Control& c : {approve, reject}) {
                QPushButton* btn = deal_cards::button(c, banner);
                // The handler is copied out of the loop's control because the click comes long
                // after that control is gone. With this as the connection's context, the click is
                // no longer delivered once the page is destroyed.
                const deal_page::Handler h = c.handler;
                connect(btn, &QPushButton::clicked, this, [this, h] { runHandler(h); });
                banner->layout()->addWidget(btn);
            }
        }
        col->addWidget(banner);
    } else if (v.shape == deal_page::ActionSectionView::Shape::disputeOpen) {
        DisputeFollowUpCard::Actions a;
        // The card's actions are plain function objects, not connections with a receiver, so
        // nothing cuts them off when the page goes. The guarded pointer turns a late call into a
        // no-op.
        QPointer<TradeDetailScreen> self(this);
        a.openFile = [self] {
            if (self) self->openDisputeFile();
        };
        a.addEvidence = [self] {
            if (self) self->addDisputeEvidence();
        };
        a.openChat = [self] {
            if (self) self->runHandler(deal_page::Handler::openDealChat);
        };
        // The clock is read once, while the card is being made; a card that is kept goes on with
        // the time it was given.
        col->addWidget(new DisputeFollowUpCard(t, std::move(a), QDateTime::currentDateTime(), section));
    }
    for (const deal_page::Control& c : v.controls) {
        QPushButton* btn = deal_cards::button(c, section);
        const deal_page::Handler h = c.handler;
        connect(btn, &QPushButton::clicked, this, [this, h] { runHandler(h); });
        col->addWidget(btn);
        if (!c.note.isEmpty()) col->addWidget(deal_cards::text(c.note, section, false, deal_page::Tone::muted));
    }
    return section;
}

// Which buttons work follows from two flags. Before the start only the start button is enabled;
// once started and idle, the photo, video and skip buttons are; while a step is busy none of those
// are. The request for an expert does not depend on either flag.
QWidget* TradeDetailScreen::makeInspectionSection(const Trade& t) {
    const bool started = state_->inspectionStarted();
    const bool ib = state_->inspectionBusy();
    auto* card = deal_cards::card(QStringLiteral("tradeDetailInspectionSection"), deal_page::Tone::accent);
    card->layout()->addWidget(tdsLabel(tr2(QStringLiteral("فحص المنتج"), QStringLiteral("Product inspection")), card, true));
    // The click handlers hold this raw pointer, so the state object has to live as long as the
    // buttons can be clicked.
    TradeDetailScreenState* s = state_;
    // Captures by reference, which is fine only because it is called within this function; the run
    // callbacks outlive it and therefore capture by value. Keys pass through fromLatin1(), so they
    // must stay Latin-1 text.
    const auto add = [&](const char* key, const QString& label, deal_page::Control::Style style, bool enabled, std::function<void()> run) {
        deal_page::Control c;
        c.key = QString::fromLatin1(key);
        c.label = label;
        c.style = style;
        c.tone = deal_page::Tone::accent;
        c.enabled = enabled;
        // Only the start button ever carries the spinner; the other buttons show a busy inspection
        // by being disabled.
        c.spinner = ib && c.key == u"tradeDetailInspectionStartButton";
        QPushButton* b = deal_cards::button(c, card);
        connect(b, &QPushButton::clicked, this, std::move(run));
        card->layout()->addWidget(b);
    };
    using S = deal_page::Control::Style;
    add("tradeDetailInspectionStartButton",
        started ? tr2(QStringLiteral("الفحص بدأ"), QStringLiteral("Inspection under way")) : tr2(QStringLiteral("ابدأ الفحص"), QStringLiteral("Start inspection")),
        S::filled, !started && !ib, [s] { s->startInspection(); });
    const bool media = started && !ib;
    add("tradeDetailInspectionPackagePhotoButton", tr2(QStringLiteral("تصوير فتح الطرد"), QStringLiteral("Photograph opening the package")), S::outlined,
        media, [s] { s->recordInspectionMedia(TradeInspectionMediaKind::packageOpening, TradeInspectionMediaType::photo); });
    add("tradeDetailInspectionProductPhotoButton", tr2(QStringLiteral("تصوير المنتج صورة"), QStringLiteral("Photograph the product")), S::outlined,
        media, [s] { s->recordInspectionMedia(TradeInspectionMediaKind::productInspection, TradeInspectionMediaType::photo); });
    add("tradeDetailInspectionProductVideoButton", tr2(QStringLiteral("تصوير المنتج فيديو"), QStringLiteral("Record the product on video")),
        S::outlined, media, [s] { s->recordInspectionMedia(TradeInspectionMediaKind::productInspection, TradeInspectionMediaType::video); });
    add("tradeDetailInspectionSkipButton", tr2(QStringLiteral("تخطي التصوير"), QStringLiteral("Skip recording")), S::text, media,
        [s] { s->skipInspectionMedia(); });
    // Copied because t is a reference that may no longer be valid when the button is clicked.
    const QString id = t.tradeId;
    add("tradeDetailHireExpertButton", tr2(QStringLiteral("اطلب فحص الصفقة من خبير محايد"), QStringLiteral("Have a neutral expert inspect this deal")),
        S::outlined, true, [this, id] {
            // Without a router the click does nothing.
            if (AppRouter* r = router()) r->pushNamed(QStringLiteral("buyer-inspection"), {}, {{QStringLiteral("tradeId"), id}});
        });
    card->layout()->addWidget(deal_cards::text(tr2(QStringLiteral("خبير مستقلّ يفحص الصفقة ويكتب تقريرًا، وأجره محجوزٌ في CorvelPay حتى يخرج تقريره."),
                                                   QStringLiteral("An independent expert inspects the deal and writes a report. Their fee is "
                                                                  "held by CorvelPay until the report is delivered.")),
                                               card, false, deal_page::Tone::muted));
    return card;
}

// The outcome is read only while the card is built; no handler keeps the reference, so the caller
// may pass a temporary.
QWidget* TradeDetailScreen::makeClosingCard(const Trade& t, const deal_page::ClosingOutcome& outcome) {
    const deal_page::ClosingOutcome* o = &outcome;
    auto* card = deal_cards::card(QStringLiteral("tradeDetailClosingCard"), o->tone);
    QLabel* title = deal_cards::text(o->title, card, true, o->tone);
    title->setObjectName(QStringLiteral("closingTitle"));
    card->layout()->addWidget(title);
    QLabel* body = tdsLabel(o->body, card);
    body->setObjectName(QStringLiteral("closingBody"));
    card->layout()->addWidget(body);
    const auto rows = deal_page::closingMoneyRows(t);
    // With no money rows the frame is left out altogether, so no empty box stands under the text.
    if (!rows.empty()) {
        auto* box = new QFrame(card);
        box->setObjectName(QStringLiteral("closingMoneySummary"));
        auto* grid = new QVBoxLayout(box);
        for (const auto& [label, value] : rows) {
            auto* row = new QHBoxLayout;
            // The stretch of 1 gives the label all the spare width, which puts the values together
            // at the row's far end.
            row->addWidget(deal_cards::text(label, box, false, deal_page::Tone::muted), 1);
            row->addWidget(deal_cards::text(value, box, true));
            grid->addLayout(row);
        }
        card->layout()->addWidget(box);
    }
    if (deal_page::sellerWalletShortcut(t)) {
        deal_page::Control c;
        c.key = QStringLiteral("closingOpenMyWallet");
        c.label = tr2(QStringLiteral("افتح محفظتي"), QStringLiteral("Open my wallet"));
        QPushButton* b = deal_cards::button(c, card);
        connect(b, &QPushButton::clicked, this, [this] { pushLocation(QStringLiteral("/wallet")); });
        card->layout()->addWidget(b);
    }
    return card;
}

QWidget* TradeDetailScreen::makeFacts(const Trade& t) {
    auto* card = deal_cards::card(QStringLiteral("tradeDetailFacts"), deal_page::Tone::muted);
    for (const deal_page::FactRow& r : deal_page::facts(t)) {
        auto* row = new QHBoxLayout;
        QLabel* label = deal_cards::text(r.label, card, false, deal_page::Tone::muted);
        // A fixed width makes the values of all rows begin at the same place, whatever the length
        // of their labels.
        label->setFixedWidth(130);
        row->addWidget(label);
        QLabel* value = deal_cards::text(r.value, card, true);
        if (r.verified) symbols::setWithIcon(value, u"verified", r.value);
        // A Latin value (an account number for a name) stands on the page's reading side like
        // the others; by its own direction it went to the far end of an Arabic row.
        value->setAlignment((QApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute |
                            Qt::AlignVCenter);
        row->addWidget(value, 1);
        // Rows are layouts, which the base QLayout has no call to add, so this relies on
        // deal_cards::card() giving the card a QVBoxLayout.
        qobject_cast<QVBoxLayout*>(card->layout())->addLayout(row);
    }
    return card;
}

// Joins all that should force a new card into one key: kind, trade revision, language, direction
// and the caller's own parts. Kind devTools at revision 4, in Arabic laid out right to left, with
// parts seller, gives "devTools|4|ar|r|seller". The kind must not contain a bar, since addKept()
// and rebuildContent() read it back as the text before the first one. Anything a card shows that
// is not covered by the trade, language or direction has to go into parts, or the card stays
// stale.
QString TradeDetailScreen::cardKey(QStringView kind, const QString& parts) const {
    const bool rtl = QApplication::layoutDirection() == Qt::RightToLeft;
    QString key = kind.toString();
    key += u'|' + QString::number(tradeRevision_);
    key += RuntimeLocalizations::isEnglish() ? QStringLiteral("|en|") : QStringLiteral("|ar|");
    key += rtl ? QStringLiteral("r|") : QStringLiteral("l|");
    return key + parts;
}

// A signature asked for twice in one pass is placed once, at its first position.
void TradeDetailScreen::addKept(const QString& signature, const std::function<QWidget*()>& make) {
    // A card lives as long as what it was made from stays the same: a change of the state
    // (a step starting or ending) lays out again only what it touches, and sections that load
    // their own data are not loaded again.
    if (seen_.contains(signature)) return;
    // The entry is created empty if the signature is new. Since slot refers into kept_, make()
    // must not change kept_ itself.
    QPointer<QWidget>& slot = kept_[signature];
    // The pointer is also null when a kept card was destroyed elsewhere, in which case the card is
    // simply made again.
    if (!slot) slot = make();
    if (!slot) {
        // A make() that returns null means there is no card to show; the empty entry is taken out
        // so that it is tried afresh next time.
        kept_.remove(signature);
        return;
    }
    seen_.insert(signature);
    order_.append(slot.data());
    // order_ and orderKinds_ run in parallel: the same index must mean the same card, because
    // takeBack in layOutCards() looks up the kind by the card's position.
    orderKinds_.append(signature.section(u'|', 0, 0));
}

// A money write whose answer was lost: the page says so above the deal and offers to repeat
// it under its key.
QWidget* TradeDetailScreen::makeLostAnswer() {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("tradeDetailLostAnswer"));
    box->setStyleSheet(QStringLiteral("QFrame#tradeDetailLostAnswer { border: 1px solid #E59B47; border-radius: 12px; }"));
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(12, 10, 12, 10);
    l->setSpacing(8);
    l->addWidget(new LostAnswerView(&state_->lostAnswer()));
    TradeDetailScreenState* s = state_;
    // Hides or shows the box as soon as the lost answer changes, without waiting for a rebuild.
    // The box is the context, so the connection ends with it when the card is dropped.
    connect(&s->lostAnswer(), &LostAnswer::changed, box, [box, s] { box->setVisible(s->hasLostAnswer()); });
    return box;
}

QWidget* TradeDetailScreen::makeDevTools() {
    // The development build's own tool, in a marked box of its own below the page, so it is
    // never read as one of the deal's controls.
    auto* tools = new QFrame;
    tools->setObjectName(QStringLiteral("tradeDetailDevTools"));
    tools->setStyleSheet(QStringLiteral("QFrame#tradeDetailDevTools { border: 1px dashed #8C95A7; border-radius: 12px; }"));
    auto* tl = new QVBoxLayout(tools);
    tl->setContentsMargins(12, 10, 12, 12);
    tl->setSpacing(8);
    // The side stays switched for every later load, so the tool says which side is shown:
    // a page left on the seller's side reads like a buyer's page that lost its actions.
    const bool shownAsSeller = state_->trade() && trade_detail_flow::role(*state_->trade()) == u"seller";
    auto* caption = new QLabel(tr2(QStringLiteral("أداة التطوير — لا تظهر للمستخدمين. الصفقة معروضة الآن من جهة ") +
                                       (shownAsSeller ? QStringLiteral("البائع.") : QStringLiteral("المشتري.")),
                                   QStringLiteral("Development tool — not shown to users. The deal is shown now as the ") +
                                       (shownAsSeller ? QStringLiteral("seller.") : QStringLiteral("buyer."))));
    caption->setObjectName(QStringLiteral("tradeDetailDevSide"));
    caption->setWordWrap(true);
    caption->setStyleSheet(QStringLiteral("color: #A8B0C0; font-size: 12px;"));
    tl->addWidget(caption);
    auto* b = new QPushButton(shownAsSeller ? tr2(QStringLiteral("اعرض الصفقة من جهة المشتري"), QStringLiteral("View as the buyer"))
                                            : tr2(QStringLiteral("اعرض الصفقة من جهة البائع"), QStringLiteral("View as the seller")));
    b->setObjectName(QStringLiteral("tradeDetailDevSwitchSide"));
    TradeDetailScreenState* s = state_;
    connect(b, &QPushButton::clicked, this, [s] { s->switchSideForDevelopment(); });
    tl->addWidget(b);
    return tools;
}

// The order matters: the revision first, because the card keys contain it; then the new cards;
// then the dropped ones, so that a replacement already exists when the focus has to leave an old
// card.
void TradeDetailScreen::rebuildContent(const Trade& t) {
    // The revision moves only when the trade differs by value. An equal trade loaded again at
    // revision 4 leaves it at 4 and the cards stay; a changed one makes it 5, and no key built by
    // cardKey() for revision 4 matches any more.
    if (!shownTrade_ || !(*shownTrade_ == t)) {
        shownTrade_ = t;
        ++tradeRevision_;
    }
    ++everyRebuild_;
    // Taken before any card is made or removed, so layOutCards() can tell where the keyboard was
    // at the start.
    QWidget* focus = QApplication::focusWidget();
    // A held focus counts only while the page itself has the keyboard. If the user has moved on to
    // something else, the hold is given up rather than pulling them back later.
    if (heldFocus_ && focus != this) heldFocus_.reset();
    seen_.clear();
    order_.clear();
    orderKinds_.clear();
    devTools_ = nullptr;
    lostBox_.clear();
    if (state_->hasLostAnswer()) {
        // This key has no revision in it, so the box outlives changes of the trade. Being added
        // first puts it at the top.
        addKept(QStringLiteral("lostAnswer|"), [this] { return makeLostAnswer(); });
        if (!order_.isEmpty()) lostBox_ = order_.back();
    }
    for (deal_page::Card card : deal_page::cards(t)) addCard(card, t);
    if (dev_) {
        const bool shownAsSeller = trade_detail_flow::role(t) == u"seller";
        // The side is part of the key, so switching it makes the box anew with the right caption
        // and button.
        addKept(cardKey(u"devTools", shownAsSeller ? QStringLiteral("seller") : QStringLiteral("buyer")), [this] { return makeDevTools(); });
        devTools_ = order_.back();
    }
    QList<std::pair<QString, QPointer<QWidget>>> dropped;
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (!seen_.contains(it.key())) {
            // An entry whose widget is already gone is just erased; there is nothing to hide or
            // delete for it.
            if (it.value()) dropped.append({it.key().section(u'|', 0, 0), it.value()});
            it = kept_.erase(it);
        } else {
            ++it;
        }
    }
    layOutCards(dropped, focus);
}

// Expects order_, orderKinds_, devTools_ and lostBox_ to be filled for this pass, and dropped to
// hold the cards that are no longer in order_. When the column already shows the same cards in the
// same order, the layout items are left untouched.
void TradeDetailScreen::layOutCards(const QList<std::pair<QString, QPointer<QWidget>>>& dropped, QWidget* focus) {
    QList<QWidget*> shown;
    for (int i = 0; i < contentLayout_->count(); ++i)
        if (QWidget* w = contentLayout_->itemAt(i)->widget()) shown.append(w);
    if (shown != order_) {
        // Cards that stay keep their layout items, and with them the measures taken of them:
        // only the cards that come or go are measured.
        for (int i = contentLayout_->count() - 1; i >= 0; --i)
            if (QWidget* w = contentLayout_->itemAt(i)->widget(); !w || !order_.contains(w)) delete contentLayout_->takeAt(i);
        // Makes position i right before moving on, so a card found elsewhere can only be further
        // down. From A, B, C to A, D, C: B has gone, D is inserted at 1, and C is then already at
        // 2. From A, B, C to C, A, B: C is taken from 2 and put at 0, and the others fall into
        // place.
        for (qsizetype i = 0; i < order_.size(); ++i) {
            QWidget* w = order_[i];
            if (i < contentLayout_->count() && contentLayout_->itemAt(int(i))->widget() == w) continue;
            if (const int from = contentLayout_->indexOf(w); from >= 0) delete contentLayout_->takeAt(from);
            contentLayout_->insertWidget(int(i), w);
        }
        // Put in after the loop, since a spacer among the cards would have shifted its positions;
        // the earlier one was removed above, so the gap does not add up.
        if (devTools_) contentLayout_->insertSpacing(contentLayout_->indexOf(devTools_), 24);
        contentLayout_->addStretch();
    }
    // Shown now rather than on the layout's next turn, so a page grabbed at once is whole;
    // sections that hid themselves stay hidden.
    // A new card is given the column's width before it shows, so its texts are measured once,
    // at the width they take, rather than at a new widget's default width first.
    // Qt lays out every layout above a widget it shows: the column is laid out once, after the
    // last new card shows, rather than once for each.
    const QMargins margins = contentLayout_->contentsMargins();
    // A page 400 wide with margins of 16 on both sides gives 368. Before the page has a real width
    // the result may be zero or less, and the resize below is then skipped.
    const int column = contentPage_->width() - margins.left() - margins.right();
    bool showed = false;
    contentLayout_->setEnabled(false);
    for (QWidget* w : std::as_const(order_))
        if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            if (!w->isVisible() && column > 0 && w->width() != column) w->resize(column, w->height());
            w->show();
            showed = true;
        }
    contentLayout_->setEnabled(true);
    if (showed && contentPage_->isVisible()) contentLayout_->activate();
    // The box may have been hidden by its own changed handler, and the loop above passes over such
    // a widget. lostBox_ is set only when there is a lost answer, so here it has to be visible.
    if (lostBox_ && lostBox_->isHidden()) lostBox_->show();
    // The keyboard in a card made again goes to the same control in the new one, or the page
    // holds it until that control can take it; it never wanders off to another control.
    const auto takeBack = [this](const HeldFocus& held) {
        for (qsizetype i = 0; i < order_.size(); ++i) {
            if (orderKinds_[i] != held.kind) continue;
            for (QWidget* w : order_[i]->findChildren<QWidget*>(held.name))
                if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(contentPage_)) {
                    w->setFocus(Qt::OtherFocusReason);
                    return true;
                }
        }
        return false;
    };
    // While a modal overlay lies over the page the focus is left alone and the hold stays for a
    // later rebuild.
    if (heldFocus_ && !ModalOverlay::topmostOver(this) && takeBack(*heldFocus_)) heldFocus_.reset();
    for (const auto& [kind, w] : dropped) {
        if (!w) continue;
        // The second check matters because the focus may have moved since it was noted, for
        // instance through takeBack for an earlier card; only a focus still inside this dropped
        // card is moved.
        if (focus && w->isAncestorOf(focus) && QApplication::focusWidget() == focus) {
            const HeldFocus held{kind, focus->objectName()};
            if (held.name.isEmpty() || !takeBack(held)) {
                // Say a click starts a step and the button's new copy is disabled: takeBack fails,
                // the page takes the keyboard and remembers the button. When the step ends and the
                // card is made with the button enabled, the held focus goes back to it. A control
                // without an object name cannot be found again, so nothing is remembered for it.
                setFocus(Qt::OtherFocusReason);
                if (!held.name.isEmpty()) heldFocus_ = held;
            }
        }
        // Out of the tree at once (a button may be the one whose click got us here), gone later.
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
}
