/*
 * Lists the expert's inspection requests as cards and runs the next step of each one. The screen
 * follows the requests provider and shows cards, an empty message, an error with a retry, or
 * loading. A card works out its one next move from the request, runs it, and then invalidates the
 * provider, so the new status comes from a fresh list and is not set on the card. While a write
 * runs, the card's busy flag blocks a second one.
 */
#include "app/features/experts/presentation/expert_requests_screen.h"
#include "app/core/widgets/same_payment_question.h"

#include "app/core/money/money_intents.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/kept_focus.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/experts/domain/expert_work_rules.h"
#include "app/features/experts/presentation/expert_report_flow.h"
#include "app/features/experts/presentation/expert_report_form.h"
#include "app/features/experts/presentation/experts_ui.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/domain/insp_rules.h"
#include "app/features/inspections/presentation/inspection_detail_sheet.h"
#include "app/features/inspections/presentation/insp_ui.h"
#include "app/features/inspections/presentation/shipment_views.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/core/money/display_formats.h"

namespace experts {

using insp::InspectionRequest;
using insp::Style;
using insp::Tone;

namespace {

// Gives the two money moves one shape, a task that takes a key, as the money write needs.
// Everything but itemReceived is treated as a delivery, so the caller must pass only those two. It
// returns true or throws, never false. The arguments are taken by value because they must last
// across the wait.
QCoro::Task<bool> expertMoveWrite(std::shared_ptr<insp::ExpertRepository> repo, ExpertMove move, QString id, QString key) {
    if (move == ExpertMove::itemReceived) {
        auto t = repo->markItemReceived(id, key);
        co_await std::move(t);
    } else {
        auto t = repo->deliverReport(id, key);
        co_await std::move(t);
    }
    co_return true;
}

QString expertPublishTitle() {
    return tr2(QStringLiteral("انشر فيديو الفحص في «Zenvar»"), QStringLiteral("Publish the inspection video in «Zenvar»"));
}

}  // namespace

ExpertRequestsScreen::ExpertRequestsScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("expertRequestsScreen"));
    pane_ = new insp::InspListPane();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new WorkspaceScaffold(c, {.title = tr2(QStringLiteral("طلبات الفحص"), QStringLiteral("Inspection requests")),
                                               .body = pane_,
                                               .currentKey = QStringLiteral("expert.requests")}));
    di::ProviderContainer* cp = &c;
    di::bindTo<di::AsyncValue<std::vector<InspectionRequest>>>(
        bindings_, c, insp::expertRequestsProvider, [this, cp](const di::AsyncValue<std::vector<InspectionRequest>>& v) {
            // A list is looked for first: if a reload or an error still carries the earlier list,
            // the cards stay on screen instead of giving way to a loading or error view.
            if (const auto* list = v.valueOrNull()) {
                if (list->empty()) {
                    pane_->showMessage(tr2(QStringLiteral("لا طلبات فحص بعد."), QStringLiteral("No inspection requests yet.")));
                    return;
                }
                // The sorted copy is captured by value, since the pane's builder may run after
                // this callback has returned.
                const std::vector<InspectionRequest> rows = expertRequestsInOrder(*list);
                pane_->showCards(
                    [cp, rows](QVBoxLayout* col) {
                        col->setSpacing(8);
                        for (const InspectionRequest& r : rows) col->addWidget(new ExpertRequestCard(*cp, r));
                    },
                    96);
            } else if (v.hasError() && !v.isLoading()) {
                // Reached without a list, when the load failed and no new one is under way; the
                // retry invalidates the provider to load again. An error that is already being
                // reloaded matches no branch, so the pane keeps what it shows.
                pane_->showMessage(insp::inspLoadFailedText(), [cp] { cp->invalidate(insp::expertRequestsProvider); });
            } else if (!v.hasError()) {
                pane_->showLoading();
            }
        });
}

ExpertRequestCard::ExpertRequestCard(di::ProviderContainer& c, InspectionRequest request, QWidget* parent)
    : QFrame(parent), container_(&c), request_(std::move(request)) {
    setObjectName(QStringLiteral("expertRequest_") + request_.id);
    // The keys of money steps live in the shared intents and not in the card: cards are built anew
    // when the list changes, and a key kept here would be lost with them.
    money_.useIntents(c.read(moneyIntentsProvider));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(8);
    // Comes after the layout is made, because rendering works on layout().
    render();
}

void ExpertRequestCard::render() {
    // The pressed button goes with the old content: passed on, the keyboard would land in a card
    // further down and scroll the list there (as the PIN sheet opens).
    KeptFocus kept(this);
    renderContent();
    insp::inspShowAdded(layout());
    // Last, when the new buttons are in place and shown; before that there is no widget to give
    // the focus to.
    kept.restore();
}

// Rebuilds the whole card from the request and the busy flag. The cast relies on the constructor
// having installed a QVBoxLayout.
void ExpertRequestCard::renderContent() {
    insp::inspClear(layout());
    auto* col = static_cast<QVBoxLayout*>(layout());
    const QString id = request_.id;
    const ExpertMove move = expertNextMove(request_);
    // A card with something to do gets a gold border, others a grey one. The gold is translucent,
    // 115 of 255, so it is written with its alpha as #73d4b074.
    const QColor border = move != ExpertMove::none ? QColor(212, 176, 116, 115) : QColor(0x55, 0x55, 0x5C);
    // The rule names this one frame. QLabel is a QFrame too, so a plain QFrame rule would draw a
    // border round every text in the card.
    setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 14px; }").arg(objectName(), border.name(QColor::HexArgb)));

    auto* head = new QHBoxLayout();
    head->addWidget(insp::inspText(insp::expertTypeLabel(request_.inspectionType), this, true), 1);
    head->addWidget(expertPillLabel(expertStatusPill(request_.status), this, QStringLiteral("expertStatus_") + id));
    col->addLayout(head);

    if (const QString title = request_.itemTitle.value_or(QString()).trimmed(); !title.isEmpty()) {
        QLabel* item = insp::inspText(tr2(QStringLiteral("السلعة: "), QStringLiteral("Item: ")) + title, this, false, std::nullopt,
                                      QStringLiteral("expertJobItem_") + id);
        // Keeps a long title to about two lines: at a line spacing of 18 the limit is 18 * 2 + 4 =
        // 40 pixels, and the rest is cut off.
        item->setMaximumHeight(item->fontMetrics().lineSpacing() * 2 + 4);
        col->addWidget(item);
    }
    QString fee = tr2(QStringLiteral("الأتعاب "), QStringLiteral("Fee ")) + moneyRun(expertMoney(request_.feeMinor, request_.currency));
    QLabel* feeLine = insp::inspText(fee, this, false, Tone::accent, QStringLiteral("expertFee_") + id);
    // Shipping joins the fee on the same line, so the text is set again with both amounts; each is
    // formatted from minor units with the request's currency.
    if (expertShowsShipping(request_.shippingMinor)) {
        feeLine->setText(fee + QStringLiteral("   ") + symbols::inlineIcon(u"local_shipping") +
                         QLatin1Char(' ') + moneyRun(expertMoney(request_.shippingMinor, request_.currency)));
    }
    col->addWidget(feeLine);

    // Either the one next step or a line saying why there is none. The label and icon come from
    // the same move that runMove() works out again when pressed.
    if (move != ExpertMove::none) {
        QPushButton* b = insp::inspButton(QStringLiteral("expertRequestAction_") + id, expertMoveLabel(move), Style::filled,
                                          expertMoveIcon(move), this, !busy_, busy_);
        connect(b, &QPushButton::clicked, this, [this] { runMove(); });
        col->addWidget(b);
    } else {
        col->addWidget(insp::inspText(expertIdleLine(request_), this, false, Tone::muted, QStringLiteral("expertIdle_") + id));
    }
    if (request_.partiesRevealed == false) {
        QLabel* hidden = insp::inspText(QString(), this, false, Tone::muted, QStringLiteral("expertPartiesHidden_") + id);
        symbols::setWithIcon(hidden, u"visibility_off",
                             tr2(QStringLiteral("هوية البائع والمشتري تظهر بعد إصدار تقريرك — تفحص السلعة وحدها."),
                                 QStringLiteral("The seller and buyer are revealed after you issue your report — you judge the item alone.")));
        col->addWidget(hidden);
    }
    if (request_.isDecided()) {
        QPushButton* p = insp::inspButton(QStringLiteral("expertPublish_") + id, expertPublishTitle(), Style::outlined, QStringLiteral("movie"),
                                          this, !busy_);
        connect(p, &QPushButton::clicked, this, [this] { publish(); });
        col->addWidget(p);
    }
    QPushButton* details = insp::inspButton(QStringLiteral("inspectionDetail_") + id, tr2(QStringLiteral("التفاصيل"), QStringLiteral("Details")),
                                            Style::text, QString(), this);
    connect(details, &QPushButton::clicked, this, [this] { insp::openInspectionDetail(this, *container_, request_.id); });
    col->addWidget(details);
}

// Runs the next move in one of three ways: the report form, a money write with a key, or a plain
// call. What is needed after a wait is copied first, because a reload of the list can delete this
// card meanwhile.
QCoro::Task<void> ExpertRequestCard::runMove() {
    const ExpertMove move = expertNextMove(request_);
    // The move is worked out again from the request at the press. A press while a write runs, or
    // with nothing to do, ends here.
    if (busy_ || move == ExpertMove::none) co_return;
    QPointer<ExpertRequestCard> self(this);
    di::ProviderContainer* c = container_;
    const di::LiveContainer live(c);
    const QString id = request_.id;
    std::shared_ptr<insp::ExpertRepository> repo = c->read(insp::expertRepositoryProvider);
    if (move == ExpertMove::writeReport) {
        auto form = showExpertReportForm(this, *c, request_);
        const std::optional<bool> sent = co_await std::move(form);
        // Only a clear true reloads the list; a dismissed sheet gives no value and leaves it as it
        // is. The form shows its own progress and errors, so the card does nothing more for this
        // move.
        if (sent == true) live.invalidate(insp::expertRequestsProvider);
        co_return;
    }
    busy_ = true;
    render();
    bool ok = false;
    bool unknown = false;
    try {
        if (move == ExpertMove::itemReceived || move == ExpertMove::deliverReport) {
            // Money exits: one key per intent, kept while the answer is unknown.
            money_.setNewPaymentWords(&expertNewPaymentWords);
            // The intent is the step's name with the request's id, so receiving and delivering the
            // same request are two intents with separate keys. The write gets its key from the
            // money helper and must pass it on unchanged.
            auto run = money_.run<bool>(MoneyIntent{move == ExpertMove::itemReceived ? QStringLiteral("custody-received")
                                                                                       : QStringLiteral("expert-report-deliver"),
                                                    id, {}, {}},
                                        [repo, move, id](QString key) { return expertMoveWrite(repo, move, id, key); });
            // Three outcomes: done, unknown (no clear answer came back), or neither, which is
            // handled below as a failure.
            const MoneyWriteResult<bool> r = co_await std::move(run);
            ok = r.done();
            unknown = r.unknown();
        } else {
            // writeReport and none have returned earlier and the two money moves are handled
            // above, so whatever is not accept here starts the inspection.
            auto t = move == ExpertMove::accept ? repo->acceptRequest(id) : repo->startInspecting(id);
            co_await std::move(t);
            ok = true;
        }
    } catch (...) {
        ok = false;
    }
    // An unknown outcome reloads too: the server may have carried out the step, and the fresh list
    // shows whether it did. This stands before the check on the card, so the list is reloaded even
    // if the card is gone.
    if (ok || unknown) live.invalidate(insp::expertRequestsProvider);
    if (!self) co_return;
    busy_ = false;
    render();
    // Success has no message, as the reloaded list shows it. An unknown outcome gets its own
    // words, because calling it failed could be untrue.
    if (unknown) insp::inspSnack(this, moneyOutcomeUnknownText());
    else if (!ok) insp::inspSnack(this, insp::inspActionFailedText());
}

// Asks first, then publishes. The busy flag is set only after a yes, so cancelling leaves the card
// as it was. The list is not reloaded afterwards; only this card is drawn again.
QCoro::Task<void> ExpertRequestCard::publish() {
    if (busy_) co_return;
    QPointer<ExpertRequestCard> self(this);
    auto ask = insp::inspConfirm(this, expertPublishTitle(),
                                 tr2(QStringLiteral("سيُنشر آخر فيديو أرسلته في محادثة التقرير، باسمك وبعنوان السلعة فقط، بلا أسماء الطرفين ولا رقم "
                                                    "الصفقة. يمرّ بالفحص الآلي كأيّ لحظة."),
                                     QStringLiteral("The last video you sent in the report chat will be published under your name with the "
                                                    "item's title only — no parties' names, no deal number. It goes through the automatic scan "
                                                    "like any moment.")),
                                 tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel")), expertPublishTitle(), QStringLiteral("expertPublishConfirm"));
    const bool yes = co_await std::move(ask);
    // The card may have been deleted while the question was open, so it is checked before any
    // member is touched.
    if (!self || !yes) co_return;
    busy_ = true;
    render();
    std::shared_ptr<insp::ExpertRepository> repo = container_->read(insp::expertRepositoryProvider);
    // Starts as the success text and is replaced only when the call throws, so one line at the end
    // serves every outcome.
    QString message = tr2(QStringLiteral("نُشر فيديو الفحص في «Zenvar»."), QStringLiteral("The inspection video is published in «Zenvar»."));
    try {
        auto t = repo->publishInspection(request_.id);
        co_await std::move(t);
    } catch (const insp::ExpertException& e) {
        // A refusal with a code gets words for that code, with the server's text for it in the
        // app's language passed along. Other errors fall to the general text below.
        message = expertPublishRefusalText(e.code(), ServerRefusals::text(e.code(), insp::inspLanguageCode()));
    } catch (...) {
        message = insp::inspActionFailedText();
    }
    // Checked again after the second wait: the write has ended either way, but without the card
    // there is nothing to redraw and nowhere to show the message.
    if (!self) co_return;
    busy_ = false;
    render();
    insp::inspSnack(this, message);
}

}  // namespace experts
