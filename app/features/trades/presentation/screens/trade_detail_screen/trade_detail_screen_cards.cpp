// The deal page's cards, one per kind the content names.
#include "app/core/money/money_intents.h"
#include "app/features/trades/presentation/screens/trade_detail_screen/trade_detail_screen.h"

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
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/named_route_pusher.h"
#include "app/core/widgets/state_message.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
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
#include "app/core/widgets/identity_prompts.h"

namespace {

// Builds the widgets for one kind of card on the deal page. TradeDetailScreen::addCard switches on
// the kind, works out from the trade and the screen's state what there is to show, and passes
// addKept a string key with a builder for the widget. The key decides when a card is made afresh,
// so anything that changes a card's look or behaviour has to be part of it. Builders capture by
// reference and serve only the current call, while button handlers copy what they need, because
// clicks come later. Those handlers lead back to the shared state object or to pushLocation.
QLabel* tdsCardLabel(const QString& text, QWidget* parent = nullptr, bool bold = false) {
    return deal_cards::text(text, parent, bold);
}

// The five steps with the current one marked; nothing for statuses without a bar.
QWidget* tdsStageBar(const Trade& t) {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("tradeDetailStageBar"));
    const std::optional<int> current = deal_page::currentStage(t.status);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 4, 0, 4);
    // A status without a stage still yields a widget, squeezed to zero height, so the builder that
    // calls this function has something to return and the page shows no gap where the steps would
    // be.
    if (!current) {
        bar->setFixedHeight(0);
        return bar;
    }
    // On a completed trade the current index alone would leave the last reached step marked as
    // current, so this flag turns all the steps to done.
    const bool allDone = t.status == TradeStatus::completed;
    const QString accent = deal_page::toneColor(deal_page::Tone::accent).name();
    const QString muted = deal_page::toneColor(deal_page::Tone::muted).name();
    for (int i = 0; i < deal_page::kStageCount; ++i) {
        if (i > 0) {
            auto* line = new QFrame(bar);
            line->setFixedHeight(2);
            // The line before step i is coloured once that step has been reached. With the current
            // index at 2, the lines leading to steps 1 and 2 take the accent and those leading to
            // 3 and 4 stay muted.
            line->setStyleSheet(QStringLiteral("background: %1;").arg(i <= *current ? accent : muted));
            row->addWidget(line, 1, Qt::AlignVCenter);
        }
        // Done is tested first and excludes current, so a step has exactly one state. With the
        // current index at 2, steps 0 and 1 are done, step 2 is current, and steps 3 and 4 are
        // later. On a completed trade no step is current.
        const bool done = allDone || i < *current;
        const bool now = !done && i == *current;
        auto* step = new QLabel(deal_page::stageLabel(i), bar);
        if (done) symbols::setWithIcon(step, u"check", deal_page::stageLabel(i));
        step->setObjectName(QStringLiteral("tradeDetailStage") + QString::number(i));
        // The state is also stored as a property, which lets other code read it without parsing
        // the style sheet below.
        step->setProperty("stageState", done ? "done" : now ? "current" : "later");
        // A single arg call fills both places where %1 stands in the current step's style, so text
        // and border share one colour.
        step->setStyleSheet(done  ? QStringLiteral("color: %1;").arg(accent)
                            : now ? QStringLiteral("color: %1; font-weight: 700; border: 2px solid %1; border-radius: 8px; padding: 2px 6px;").arg(accent)
                                  : QStringLiteral("color: %1;").arg(muted));
        row->addWidget(step);
    }
    return bar;
}

}  // namespace

// Adds the widgets for one card kind. A kind whose data turns out to be empty adds nothing, and
// two kinds can add more than one: the stage bar brings the turn line with it, and the facts may
// bring an identity notice.
void TradeDetailScreen::addCard(deal_page::Card card, const Trade& t) {
    using C = deal_page::Card;
    // Handlers below capture this plain pointer by value instead of reaching through the screen.
    // It carries no lifetime guard, so the state object has to outlive the cards whose buttons
    // call it.
    TradeDetailScreenState* s = state_;
    std::shared_ptr<DealV2Repository> v2 = container_.read(dealV2RepositoryProvider);
    // Packs booleans into a key fragment, one digit each in the order given: true, false, true
    // becomes 101. Position is what tells the flags apart, so a new flag must be given a place of
    // its own in the list.
    const auto flags = [](std::initializer_list<bool> parts) {
        QString out;
        for (bool p : parts) out += p ? u'1' : u'0';
        return out;
    };
    switch (card) {
    case C::trustPreview:
        addKept(cardKey(u"trustPreview"), [&] { return buildNeighbourCard(container_, QStringLiteral("counterpartyTrustPreviewCard"), t); });
        break;
    case C::stageBar: {
        // The line is worked out before the keys because its text is part of the second one. When
        // the turn passes to the other party the text changes, and with it the key, so the label
        // is made again while the bar keeps a key of its own.
        const std::optional<QString> line = deal_page::turnLine(t, state_->isCreator(), state_->inspectionStarted());
        addKept(cardKey(u"stageBar"), [&] { return tdsStageBar(t); });
        addKept(cardKey(u"turnLine", line.value_or(QString())), [&] {
            auto* turn = new QLabel;
            turn->setObjectName(QStringLiteral("tradeDetailTurnLine"));
            turn->setWordWrap(true);
            // With no line to show, the label stays in the page at zero height, the same way the
            // stage bar handles a status without steps.
            if (line) {
                turn->setText(*line);
                turn->setStyleSheet(QStringLiteral("color: %1; background: rgba(175,139,58,28); border-radius: 10px; padding: 8px;")
                                        .arg(deal_page::toneColor(deal_page::Tone::lightAccent).name()));
            } else {
                turn->setFixedHeight(0);
            }
            return turn;
        });
        break;
    }
    case C::header: addKept(cardKey(u"header", flags({state_->isCreator()})), [&] { return makeStatusHeader(t); }); break;
    case C::countdown:
        // The key is made from the deadline's kind, label and moment in milliseconds, not from the
        // current time. Refreshing the page a minute later therefore gives the same key as long as
        // the deadline stands, and moving the deadline gives a new one.
        if (const auto deadline = deal_page::DealDeadline::of(t, QDateTime::currentDateTime()))
            addKept(cardKey(u"countdown", QStringLiteral("%1|%2|%3").arg(int(deadline->kind)).arg(deadline->label).arg(deadline->at.toMSecsSinceEpoch())),
                    [&] { return new DealCountdownCard(*deadline); });
        break;
    case C::followUp: {
        AppRouter* r = router();
        // The follow-up view needs to know which locations the app can open itself, so it is given
        // a test against the router's table. Without a router the test answers false for any
        // location.
        const deal_page::FollowUpView v = deal_page::followUp(t, state_->busy(), [r](const QString& location) {
            return r && r->table().isInAppLocation(location);
        });
        // An empty view ends the case here, before any key is made, so no blank card reaches the
        // page.
        if (v.empty()) break;
        addKept(cardKey(u"followUp", flags({state_->busy()})), [&] {
            // The card knows nothing of the screen. It receives its five actions as callbacks:
            // three go to the state object with no argument, one passes on the chosen hours, and
            // the two that open something else go through pushLocation.
            DealFollowUpCard::Actions a;
            a.remind = [s] { s->remindCounterparty(); };
            a.extend = [s](int hours) { s->extendExpiry(hours); };
            a.renew = [s] { s->renewTrade(); };
            a.reorder = [s] { s->reorderTrade(); };
            a.openDeal = [this](const QString& id) { pushLocation(AppRoutes::tradeDetailPath(id)); };
            a.openPath = [this](const QString& location) { pushLocation(location); };
            return new DealFollowUpCard(v, std::move(a));
        });
        break;
    }
    case C::shipmentProof:
        if (const auto proof = deal_page::shipmentProof(t)) {
            addKept(cardKey(u"shipmentProof"), [&] {
                auto* c = deal_cards::card(QStringLiteral("tradeDetailShipmentProof"), deal_page::Tone::information);
                c->layout()->addWidget(deal_cards::text((proof->shipping ? QString() : QString()) + proof->caption, c, true));
                QLabel* text = tdsCardLabel(proof->proof, c);
                // Makes the text selectable with the mouse so that the proof, such as a tracking
                // number, can be copied out of the card.
                text->setTextInteractionFlags(Qt::TextSelectableByMouse);
                text->setObjectName(QStringLiteral("tradeDetailShipmentProofText"));
                c->layout()->addWidget(text);
                return c;
            });
        }
        break;
    case C::expertDispatch:
        // The key holds the trade id alone, so fresh data for the same deal does not produce a new
        // key. The card gets the id rather than the trade, and its callback starts a reload of the
        // page's state.
        addKept(QStringLiteral("dispatch|") + t.tradeId, [&] { return new ExpertDispatchCard(container_, t.tradeId, [s] { s->load(); }); });
        break;
    case C::shipments:
        addKept(QStringLiteral("shipments|") + t.tradeId,
                [&] { return buildReloadingCard(container_, QStringLiteral("tradeShipmentsCard"), t, [s] { s->load(); }); });
        break;
    case C::inspectionReturn:
        // The return record is dereferenced without a test, so this kind may be named only for a
        // trade that carries one. The busy flag is in the key because the card takes it once, in
        // its constructor.
        addKept(cardKey(u"inspectionReturn", flags({state_->busy()})),
                [&] { return new TradeInspectionReturnCard(*t.inspectionReturn, state_->busy(), [s] { s->inspectionReturnReceived(); }); });
        break;
    case C::mercy:
        // The result depends on the current time as well as on the trade and the side the user is
        // on. It is computed again at each call, and no card is added when it comes back empty.
        if (const auto m = deal_page::mercy(t, deal_page::isBuyer(t), QDateTime::currentDateTime())) {
            // Grace state, body and refund label go into the key because they can change with the
            // clock while the trade itself does not. Once the grace period has run out, the
            // fragment starts with 1 instead of 0, and the card is rebuilt with its refund button
            // enabled.
            addKept(cardKey(u"mercy", flags({m->graceOver}) + u'|' + m->body + u'|' + m->refundLabel), [&] {
                auto* c = deal_cards::card(QStringLiteral("tradeDetailMercyCard"), deal_page::Tone::warning);
                c->layout()->addWidget(deal_cards::text(tr2(QStringLiteral("انقضى موعد التسليم — القرار لك"),
                                                                                   QStringLiteral("The delivery date has passed — the decision is yours")),
                                                        c, true, deal_page::Tone::warning));
                QLabel* body = tdsCardLabel(m->body, c);
                body->setObjectName(QStringLiteral("tradeDetailMercyBody"));
                c->layout()->addWidget(body);
                deal_page::Control extend;
                extend.key = QStringLiteral("tradeDetailMercyExtendButton");
                extend.label = tr2(QStringLiteral("أمهل البائع وقتًا"), QStringLiteral("Give the seller more time"));
                extend.style = deal_page::Control::Style::filled;
                extend.tone = deal_page::Tone::accent;
                QPushButton* eb = deal_cards::button(extend, c);
                connect(eb, &QPushButton::clicked, this, [s] { s->extendDelivery(); });
                c->layout()->addWidget(eb);
                deal_page::Control refund;
                refund.key = QStringLiteral("tradeDetailMercyRefundButton");
                refund.label = m->refundLabel;
                refund.tone = deal_page::Tone::danger;
                // The refund is offered from the start but stays disabled until the grace period
                // is over, so the buyer can see the option before it can be used.
                refund.enabled = m->graceOver;
                QPushButton* rb = deal_cards::button(refund, c);
                connect(rb, &QPushButton::clicked, this, [s] { s->refundOverdue(); });
                c->layout()->addWidget(rb);
                return c;
            });
        }
        break;
    case C::closing:
        // The outcome is checked outside the builder, so the builder can dereference it without a
        // second test.
        if (const std::optional<deal_page::ClosingOutcome> o = deal_page::closingOutcome(t))
            addKept(cardKey(u"closing"), [&] { return makeClosingCard(t, *o); });
        break;
    case C::payout:
        // As with the inspection return, the payout is dereferenced untested: the kind must be
        // named only for a trade that has one.
        addKept(cardKey(u"payout"), [&] {
            return new TradePayoutCard(*t.payout, [this] { pushLocation(QStringLiteral("/trades/settings/payout-account")); });
        });
        break;
    case C::sellerRating:
        addKept(cardKey(u"sellerRating"), [&] { return buildNeighbourCard(container_, QStringLiteral("sellerRatingPromptCard"), t); });
        break;
    case C::facts:
        addKept(cardKey(u"facts"), [&] { return makeFacts(t); });
        // The notice has its own key beside the facts card, so either can be added or dropped
        // without touching the other.
        if (deal_page::identityNotice(t)) {
            // The shared notice: its button opens the identity route through the shell's opener.
            addKept(cardKey(u"identityNotice"), [] {
                return new VerifyIdentityCard(tr2(QStringLiteral("ثمن هذه الصفقة لا يخرج إلى حسابك قبل أن توثّق هويّتك."),
                                                  QStringLiteral("This deal's price does not leave to your account before you verify your identity.")),
                                              true);
            });
        }
        break;
    case C::productImages: {
        const bool editable = deal_page::productImagesEditable(t);
        // Whether the images can be edited is fixed when the section is constructed, so it is part
        // of the key. Deal T1 gives images|T1|1 while editable and images|T1|0 afterwards, and the
        // change of key brings a new section.
        addKept(QStringLiteral("images|%1|%2").arg(t.tradeId).arg(editable), [&] {
            // The section may report a message after the page has been destroyed. The guarded
            // pointer is then null and the message is dropped.
            QPointer<TradeDetailScreen> self(this);
            return new ProductImagesSection(
                t.tradeId, editable, v2, container_.read(tradeInspectionMediaPickerProvider),
                [self](const QString& text) {
                    if (self) self->showSnack(text);
                },
                ProductImagesSection::httpsThumbnails(trades_env::bareUploadClient()));
        });
        break;
    }
    case C::milestones: {
        QPointer<TradeDetailScreen> self(this);
        const bool seller = deal_page::isSeller(t);
        const bool buyer = deal_page::isBuyer(t);
        // Currency and both roles are constructor arguments of the section, so each one is in the
        // key. The rest of the trade is left out, and a change there keeps the section and
        // whatever the user has open in it.
        addKept(QStringLiteral("milestones|%1|%2|%3|%4").arg(t.tradeId, t.currency).arg(seller).arg(buyer), [&] {
            auto* section = new StagedMilestonesSection(t.tradeId, t.currency, seller, buyer, v2, [self](const QString& text) {
                if (self) self->showSnack(text);
            });
            section->useIntents(container_.read(moneyIntentsProvider));
            return section;
        });
        break;
    }
    case C::inspection:
        // Both flags come from the screen's state rather than from the trade, so they have to be
        // named here for the section to follow the start of an inspection or a running request.
        addKept(cardKey(u"inspection", flags({state_->inspectionStarted(), state_->inspectionBusy()})), [&] { return makeInspectionSection(t); });
        break;
    case C::fundingLimit:
        // A missing amount counts as 0 in the key and in the widget alike. The two must use the
        // same fallback, or the key would describe a different hint from the one shown. A deal
        // without an amount gives a key that begins with limit|0|.
        addKept(QStringLiteral("limit|%1|%2|%3").arg(t.amountMinor.value_or(QStringLiteral("0")), t.currency, trade_wire::typeToWire(t.tradeType)),
                [&] {
                    return new FundingLimitHint(t.amountMinor.value_or(QStringLiteral("0")), t.currency, trade_wire::typeToWire(t.tradeType), v2);
                });
        break;
    case C::visitConsent:
        addKept(cardKey(u"visitConsent"), [&] { return buildNeighbourCard(container_, QStringLiteral("visitConsentCard"), t); });
        break;
    case C::inspectionPublish:
        addKept(QStringLiteral("publish|") + t.tradeId,
                [&] { return buildReloadingCard(container_, QStringLiteral("inspectionPublishCard"), t, [s] { s->load(); }); });
        break;
    case C::inspectByExpert:
        if (deal_page::inspectByExpertShown(t)) {
            addKept(cardKey(u"inspectByExpert"), [&] {
                auto* c = deal_cards::card(QStringLiteral("tradeDetailInspectByExpertCard"), deal_page::Tone::accent);
                c->layout()->addWidget(deal_cards::text(tr2(QStringLiteral("افحص الصفقة عند خبير"), QStringLiteral("Have this deal inspected")), c, true));
                c->layout()->addWidget(tdsCardLabel(tr2(QStringLiteral("خبيرٌ مستقلّ يعاين السلعة أو الخدمة ويكتب تقريرًا يراه الطرفان. تختار خبيرًا بسعره، أو تنشر طلبك ليتقدّم إليك الخبراء بأسعارهم."),
                                                    QStringLiteral("An independent expert examines the goods or service and writes a report both sides "
                                                                   "can read. Pick an expert at their price, or publish your request and let experts bid.")),
                                                c));
                QLabel* note = deal_cards::text(tr2(QStringLiteral("الطالب يدفع أجر الخبير. وإن قام نزاعٌ وكسبتَه، تحمّله الطرف المخطئ."),
                                                    QStringLiteral("The requester pays the expert's fee. If a dispute follows and you win it, the party at fault bears it.")),
                                                c, false, deal_page::Tone::secondary);
                QFont f = note->font();
                f.setItalic(true);
                note->setFont(f);
                c->layout()->addWidget(note);
                deal_page::Control ctl;
                ctl.key = QStringLiteral("tradeDetailInspectByExpert");
                ctl.label = tr2(QStringLiteral("اطلب فحصًا"), QStringLiteral("Request an inspection"));
                QPushButton* b = deal_cards::button(ctl, c);
                // The id is copied because the click comes after addCard has returned, when the
                // reference to the trade may no longer be valid.
                const QString id = t.tradeId;
                connect(b, &QPushButton::clicked, this, [this, id] {
                    // The id is encoded so that characters with a meaning in a query stay part of
                    // the value: a&b travels as a%26b and does not start a second parameter.
                    pushLocation(QStringLiteral("/inspections?tradeId=") + QString::fromUtf8(QUrl::toPercentEncoding(id)));
            });
            c->layout()->addWidget(b);
            return c;
            });
        }
        break;
    case C::actions: {
        // These four inputs are the state that the action section depends on besides the trade.
        // The same object is used for the shape test, the key and the build, so the three cannot
        // disagree.
        deal_page::ActionInputs in;
        in.busy = state_->busy();
        in.inspectionStarted = state_->inspectionStarted();
        in.creator = state_->isCreator();
        in.amendmentRequestedByMe = state_->amendmentProposedByMe();
        // An open dispute's card reads the clock: made again at every change, as it always was.
        const bool clocked = deal_page::actionSection(t, in).shape == deal_page::ActionSectionView::Shape::disputeOpen;
        // Busy and creator set, with the other two clear, give 1010. For an open dispute the
        // rebuild counter is appended, which makes the key differ each time the counter moves. A
        // new field in the inputs needs a digit here, or its change will not redraw the section.
        addKept(cardKey(u"actions", flags({in.busy, in.inspectionStarted, in.creator, in.amendmentRequestedByMe}) +
                                        (clocked ? QString::number(everyRebuild_) : QString())),
                [&] { return makeActionSection(t, in); });
        break;
    }
    // The timeline loads by trade id through the repository, so the id is all the key needs.
    case C::timeline: addKept(QStringLiteral("timeline|") + t.tradeId, [&] { return new DealTimelineSection(t.tradeId, v2); }); break;
    case C::sealEntry:
        // One tappable card: a press anywhere on it, Enter or Space opens the seal page, and a
        // reader hears one button named by its title.
        addKept(cardKey(u"sealEntry"), [&] {
            auto* body = new QWidget;
            auto* row = new QHBoxLayout(body);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(8);
            const QString title = tr2(QStringLiteral("الأرشيف والختم"), QStringLiteral("Archive & seal"));
            const QString subtitle = tr2(QStringLiteral("عقد الصفقة محفوظ ببصمة لا تتغيّر، واختمه بختم CorvelPay"),
                                         QStringLiteral("The deal's contract is kept with a fingerprint that cannot change; seal it with Corvel's seal"));
            QLabel* sealTitle = deal_cards::text(QString(), body, true, deal_page::Tone::accent);
            symbols::setWithIcon(sealTitle, u"verified", title);
            texts->addWidget(sealTitle);
            QLabel* sealSubtitle = deal_cards::text(subtitle, body, false, deal_page::Tone::secondary);
            texts->addWidget(sealSubtitle);
            // The labels let mouse presses through to what lies beneath them. Otherwise a press on
            // the text would land on the label and not on the card.
            for (QLabel* l : {sealTitle, sealSubtitle}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addLayout(texts, 1);
            // Towards the end of the reading, by the language: the card is built before it joins
            // the right-to-left page.
            row->addWidget(new AppIconView(symbols::icon(RuntimeLocalizations::isEnglish() ? u"chevron_right" : u"chevron_left"), 24,
                                           deal_page::toneColor(deal_page::Tone::secondary), body),
                           0, Qt::AlignVCenter);
            // Worked out while the trade is at hand and copied into the tap handler as a finished
            // string, so the handler does not need the trade later.
            const QString location = deal_page::sealLocation(t);
            AppCardOptions o;
            o.radius = 14;
            o.padding = QMargins(14, 12, 14, 12);
            QColor edge = deal_page::toneColor(deal_page::Tone::accent);
            // An alpha of 128 out of 255 draws the accent border at about half strength.
            edge.setAlpha(128);
            o.borderColor = edge;
            QPointer<TradeDetailScreen> self(this);
            o.onTap = [self, location] {
                if (self) self->pushLocation(location);
            };
            auto* c = new AppCard(body, o);
            c->setObjectName(QStringLiteral("dealSealEntry"));
            // The name and description are set on the card itself because the text sits in child
            // labels, which would otherwise be all there is to read.
            c->setAccessibleName(title);
            c->setAccessibleDescription(subtitle);
            return c;
        });
        break;
    }
}
