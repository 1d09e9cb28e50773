/*
 * Shows one instalment plan and lets the merchant mark an instalment collected or send a reminder
 * for it. The body is bound to the provider for its plan id, and each answer rebuilds the page
 * from the new data. Actions never edit the page directly: they call the repository, then
 * invalidate the plan's provider, and the new state arrives through apply. The coroutines copy
 * what they need before waiting, because the page or sheet may close meanwhile.
 */
#include "app/features/merchant/books/presentation/plan_screen.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/core/router/app_router.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/books/presentation/books_rules.h"
#include "app/features/merchant/books/presentation/books_widgets.h"
#include "app/features/merchant/books/presentation/collect_rules.h"
#include "app/features/merchant/books/presentation/collect_widgets.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/platform_providers.h"

// Binds the body to one plan for its lifetime; another plan needs another body. The platform's
// refresh key drops the cached plan, and the reload comes back through apply.
InstalmentPlanBody::InstalmentPlanBody(di::ProviderContainer& c, QString planId, QWidget* parent)
    : QWidget(parent), container_(&c), planId_(std::move(planId)) {
    setObjectName(QStringLiteral("instalmentPlanBody"));
    col_ = new QVBoxLayout(this);
    col_->setContentsMargins(0, 0, 0, 0);
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    connect(refresh, &QShortcut::activated, this, [this] { container_->invalidate(instalmentPlanProvider(planId_)); });
    di::bindTo<di::AsyncValue<InstalmentPlanDetail>>(bindings_, c, instalmentPlanProvider(planId_),
                                                     [this](const di::AsyncValue<InstalmentPlanDetail>& v) { apply(v); });
}

// Turns the provider's state into a page. An error is tested before data, so a failed reload
// replaces the plan on screen with the message and its retry button.
void InstalmentPlanBody::apply(const di::AsyncValue<InstalmentPlanDetail>& v) {
    // While a reload runs the plan on screen stays; the indicator only before the first plan.
    if (v.isLoading() && (hasPlan_ || shown_)) return;
    QWidget* next = nullptr;
    if (v.hasError()) {
        di::ProviderContainer* c = container_;
        const QString id = planId_;
        QVBoxLayout* mcol = nullptr;
        QScrollArea* page = workspace_ui::scrollPage(&mcol);
        mcol->addStretch();
        // The retry captures the container and the id rather than this, so it uses nothing of the
        // body.
        mcol->addWidget(new DomainMessage(books::loadFailureText(v.error()), [c, id] { c->invalidate(instalmentPlanProvider(id)); },
                                          QStringLiteral("cloud_off")));
        mcol->addStretch();
        page->setObjectName(QStringLiteral("instalmentPlanMessage"));
        next = page;
        // From here on only shown_ keeps the message in place while a retry loads.
        hasPlan_ = false;
    } else if (v.hasData()) {
        next = content(*v.data());
        hasPlan_ = true;
    } else {
        next = books_ui::progress(QStringLiteral("instalmentPlanLoading"));
    }
    workspace_ui::replaceIn(col_, shown_, next);
}

// Builds the whole page from one answer. The plan is only borrowed for this call, so handlers that
// run later must hold copies of what they use.
QWidget* InstalmentPlanBody::content(const InstalmentPlanDetail& plan) {
    QVBoxLayout* col = nullptr;
    QScrollArea* page = workspace_ui::scrollPage(&col);
    page->setObjectName(QStringLiteral("instalmentPlanContent"));
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    auto* panel = new DomainPanel(books::planTitle(plan));
    panel->setObjectName(QStringLiteral("instalmentPlanSummary"));
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("العميل"), QStringLiteral("Customer")), books::planCustomer(plan)));
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("الإجمالي"), QStringLiteral("Total")), moneyFromMinor(plan.totalMinor, plan.currency)));
    // The row is left out when the plan gives no single instalment amount, rather than showing a
    // computed one.
    if (plan.instalmentMinor) {
        auto* each = new DomainStatRow(tr2(QStringLiteral("قيمة القسط"), QStringLiteral("Each instalment")), moneyFromMinor(*plan.instalmentMinor, plan.currency));
        each->setObjectName(QStringLiteral("instalmentPlanEach"));
        panel->body()->addWidget(each);
    }
    // With 2 of 6 paid, the parts are 2, a slash and 6. The direction is passed explicitly so that
    // the pair is laid out for the interface language and the two figures don't trade places.
    panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("المسدَّد"), QStringLiteral("Paid so far")),
                                               bidi::figuresAround(QString::number(plan.paidCount), QStringLiteral("/"), QString::number(plan.numInstalments),
                                                                   RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft)));
    col->addWidget(panel);
    if (plan.trackingUrl) {
        auto* link = collect_ui::textButton(tr2(QStringLiteral("رابط متابعة العميل"), QStringLiteral("Customer tracking link")), QStringLiteral("link"),
                                            QStringLiteral("copyTrackingLink"));
        // Copied because the plan reference is no longer valid when the button is pressed.
        const QString url = *plan.trackingUrl;
        QPointer<InstalmentPlanBody> self = this;
        connect(link, &QPushButton::clicked, this, [self, url] {
            if (!self) return;
            self->container_->read(platform::clipboardServiceProvider)->setText(url);
            showAppSnack(self->window(), tr2(QStringLiteral("نُسخ رابط المتابعة"), QStringLiteral("Tracking link copied")));
        });
        col->addWidget(link, 0, Qt::AlignLeading);
    }
    col->addWidget(collect_ui::note(tr2(
        QStringLiteral("تسجيلُ تحصيلِ قسطٍ يكتب في دفترك أنّك قبضته — ولا يحرّك CorvelPay قرشًا ولا يخصم من أحد. إن لم يصلك المال فعلًا فالدَّين ما زال قائمًا."),
        QStringLiteral("Marking an instalment collected writes in your own book that you took the cash — Corvel moves nothing and charges nobody. "
                       "If the money did not actually reach you, the debt still stands."))));
    // Tiles follow the schedule's own order; nothing is sorted here.
    for (const InstalmentRow& row : plan.schedule) col->addWidget(tile(row, plan.currency));
    col->addStretch();
    return page;
}

// One instalment's card. The row's id goes into the object names, which keeps the widgets of
// different instalments apart.
QWidget* InstalmentPlanBody::tile(const InstalmentRow& row, const QString& currency) {
    auto* card = new BooksCard(QString(), QString());
    card->setObjectName(QStringLiteral("instalment_") + row.id);
    if (row.isOverdue()) card->setBorder(QColor(0xE5, 0x9B, 0x47, 128));
    // The status may have no colour of its own. The amount then falls back to near-white and the
    // second line to grey; otherwise both take the status colour.
    const std::optional<QColor> tone = books::instalmentTone(row.status);
    auto* head = new QHBoxLayout;
    head->addWidget(domain_look::text(tr2(QStringLiteral("القسط "), QStringLiteral("Instalment ")) + QString::number(row.seqNum), 14, 700, 1,
                                      domain_look::textMain()),
                    1);
    AppText* amount = domain_look::text(moneyInTextFromMinor(row.amountMinor, currency), 14, 800, 1, tone.value_or(QColor(0xF5, 0xF7, 0xFA)));
    amount->setObjectName(QStringLiteral("instalmentAmount_") + row.id);
    head->addWidget(amount);
    card->body()->addLayout(head);
    AppText* second = domain_look::text(books::instalmentSecondLine(row), 12, 400, 2, tone.value_or(QColor(0xA8, 0xB0, 0xC0)));
    second->setObjectName(QStringLiteral("instalmentLine_") + row.id);
    card->body()->addWidget(second);
    // Only rows that can still be acted on get the buttons. After a collection the reloaded plan
    // builds new tiles, and this test decides again.
    if (row.isActionable()) {
        auto* actions = new QHBoxLayout;
        auto* collect = collect_ui::textButton(tr2(QStringLiteral("سجّل أنّي حصّلته"), QStringLiteral("Mark collected")), QStringLiteral("check"),
                                               QStringLiteral("collect_") + row.id);
        auto* remind = collect_ui::textButton(tr2(QStringLiteral("ذكّره"), QStringLiteral("Remind")), QStringLiteral("notifications_none"),
                                              QStringLiteral("remind_") + row.id);
        // The row and currency are captured by value, as the schedule they came from does not
        // outlive the build.
        connect(collect, &QPushButton::clicked, this, [this, row, currency] { confirmCollect(row, currency); });
        connect(remind, &QPushButton::clicked, this, [this, row] { openRemind(row); });
        actions->addWidget(collect);
        actions->addWidget(remind);
        actions->addStretch();
        card->body()->addLayout(actions);
    }
    return card;
}

// Asks for confirmation, then records the instalment as paid. The parameters are taken by value on
// purpose: a reload during the wait can delete the button together with the row its handler holds,
// and a reference would then dangle.
QCoro::Task<void> InstalmentPlanBody::confirmCollect(InstalmentRow row, QString currency) {
    // One confirmation at a time: a second press while one runs sends nothing.
    if (collecting_) co_return;
    // The flag belongs to the whole body, not to a row: while instalment 3 is being confirmed, a
    // press on instalment 4 does nothing either. It covers both the dialog and the request.
    collecting_ = true;
    QPointer<InstalmentPlanBody> self = this;
    // Looked up now, while the body surely exists, so a failure can still be reported after the
    // page is left.
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    di::ProviderContainer* c = container_;
    const di::LiveContainer live(c);
    const QString planId = planId_;
    const QString amount = moneyInTextFromMinor(row.amountMinor, currency);
    ModalOverlay* dialog = collect_ui::confirm(
        window(), tr2(QStringLiteral("سجّل أنّي حصّلته"), QStringLiteral("Mark collected")),
        tr2(QStringLiteral("هل قبضتَ ") + amount + QStringLiteral(" فعلًا؟ سيُسجَّل في دفترك فقط — CorvelPay لا يحوّل شيئًا."),
            QStringLiteral("Did you actually receive ") + amount + QStringLiteral("? This is recorded in your book only — Corvel transfers nothing.")),
        tr2(QStringLiteral("ليس بعد"), QStringLiteral("Not yet")), tr2(QStringLiteral("حصّلته"), QStringLiteral("I collected it")),
        QStringLiteral("confirmCollect"), QColor::fromRgba(domain_look::kDone));
    const std::optional<QVariant> answer = co_await ModalOverlay::result(dialog);
    // A dialog closed without an answer counts the same as "Not yet": nothing is sent, and the
    // flag is released for the next press.
    if (!answer || !answer->toBool()) {
        if (self) self->collecting_ = false;
        co_return;
    }
    std::shared_ptr<MerchantCollectRepository> repo = c->read(merchantCollectRepositoryProvider);
    bool refused = false;
    try {
        auto t = repo->markInstalmentPaid(row.id);
        co_await std::move(t);
    } catch (const MerchantDataException&) {
        refused = true;
    }
    if (self) self->collecting_ = false;
    // A refusal changed nothing, so nothing reloads and the tile keeps its buttons for another
    // try.
    if (refused) {
        collect_ui::say(snacks, books::collectSaveFailedText());
        co_return;
    }
    // The payment shows in the plan, the instalment list and the client list, so all three reload,
    // even if this page has closed.
    live.invalidate(instalmentPlanProvider(planId));
    live.invalidate(merchantInstalmentsProvider);
    live.invalidate(merchantClientsProvider);
}

// Hands the sheet its own copies of the plan id and row, so a reload of the page behind it does
// not affect an open sheet.
void InstalmentPlanBody::openRemind(const InstalmentRow& row) {
    di::ProviderContainer* c = container_;
    const QString planId = planId_;
    openAppBottomSheet(
        window(), [c, planId, row](ModalOverlay* sheet) -> QWidget* { return new InstalmentRemindSheet(*c, planId, row, sheet); }, std::nullopt,
        std::nullopt);
}

// The sheet has no send button: choosing a channel in the picker starts the reminder at once.
InstalmentRemindSheet::InstalmentRemindSheet(di::ProviderContainer& c, QString planId, InstalmentRow row, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), planId_(std::move(planId)), row_(std::move(row)), overlay_(overlay) {
    setObjectName(QStringLiteral("instalmentRemindSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(4);
    col->addWidget(collect_ui::sheetTitle(tr2(QStringLiteral("ذكّره"), QStringLiteral("Remind"))));
    picker_ = new CollectChannelPicker(c, QStringLiteral("remindChannel_"), [this](SendChannel ch) { remind(ch); });
    col->addWidget(picker_);
}

// Sends one reminder and tells three outcomes apart: a count came back, the repository refused, or
// the reply could not be read. The picker's busy state doubles as the guard against a second send.
QCoro::Task<void> InstalmentRemindSheet::remind(SendChannel channel) {
    if (picker_->busy()) co_return;
    QPointer<InstalmentRemindSheet> self = this;
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    // The sheet's member is out of reach once the sheet is deleted, so the overlay is held
    // separately and closed only if it still exists.
    QPointer<ModalOverlay> overlay = overlay_;
    di::ProviderContainer* c = container_;
    const di::LiveContainer live(c);
    const QString planId = planId_;
    std::shared_ptr<MerchantCollectRepository> repo = c->read(merchantCollectRepositoryProvider);
    // A paid reminder is never sent and charged twice: the rows stay off until the answer.
    picker_->setBusy(true);
    std::optional<qint64> count;
    bool unread = false;
    try {
        auto t = repo->remindInstalment(row_.id, channel);
        count = co_await std::move(t);
    } catch (const MerchantDataException&) {
    } catch (...) {
        // A 2xx we cannot read: the reminder may have gone out, so what it changed reloads.
        unread = true;
    }
    // Tests whether a count arrived, not its size: a count of 0 still takes the success path
    // below.
    if (!count) {
        // A plain refusal sent nothing, so the plan and the message credits reload only when the
        // outcome is unknown. The merchant reads the same failure text in both cases.
        if (unread) {
            live.invalidate(instalmentPlanProvider(planId));
            live.invalidate(messageCreditsProvider);
        }
        // Turns the channels back on for another try. On success they stay off, since the sheet
        // closes.
        if (self) self->picker_->setBusy(false);
        collect_ui::say(snacks, books::collectSaveFailedText());
        co_return;
    }
    live.invalidate(instalmentPlanProvider(planId));
    live.invalidate(messageCreditsProvider);
    // The message goes through the host found before the wait, so it does not depend on the sheet
    // that closes here.
    if (overlay) overlay->close(QVariant(true));
    collect_ui::say(snacks, tr2(QStringLiteral("أُرسل التذكير (") + QString::number(*count) + u')',
                                QStringLiteral("Reminder sent (") + QString::number(*count) + u')'));
}

// The page passes the same currentKey as the book's own screen, so the scaffold is told the
// merchant is still in the book.
QWidget* makeInstalmentPlanScreen(di::ProviderContainer& c, const QString& planId) {
    WorkspaceScaffoldOptions frame;
    frame.title = tr2(QStringLiteral("خطة الأقساط"), QStringLiteral("Instalment plan"));
    frame.body = new InstalmentPlanBody(c, planId);
    frame.currentKey = QStringLiteral("merchant.ledger");
    auto* page = new WorkspaceScaffold(c, frame);
    page->setObjectName(QStringLiteral("instalmentPlanScreen"));
    return page;
}

// Does nothing when the container has no router. The route name and the planId key must match the
// route's definition.
void openInstalmentPlan(di::ProviderContainer& c, const QString& planId) {
    if (AppRouter* r = workspace_ui::router(c)) r->pushNamed(QStringLiteral("merchant-instalment-plan"), {{QStringLiteral("planId"), planId}});
}
