/*
 * Lists the merchant's campaigns and handles starting, pausing, resuming and cancelling them,
 * along with a sheet of results. Starting and cancelling move money, so they run through the
 * guards start_ and refund_, which supply a key for the request and report the result as done,
 * unknown, silent or failed. Pausing is a plain repository call. Screens draw only from providers,
 * so an action ends by invalidating the campaign list instead of editing widgets. Text that must
 * survive a closing sheet is shown on the widget behind it.
 */
#include "app/features/merchant/promote/promote_screens.h"
#include "app/core/widgets/same_payment_question.h"

#include "app/core/money/money_intents.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <unordered_map>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/books/data/merchant_reports_repository.h"
#include "app/features/merchant/promote/promote_providers.h"
#include "app/features/merchant/promote/promote_rules.h"
#include "app/features/merchant/promote/promote_ui.h"
#include "app/platform/file_picker.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/merchant/promote/promote_screen_parts.h"

namespace promote {

// ---- Campaigns ----

MerchantCampaignsScreen::MerchantCampaignsScreen(di::ProviderContainer& c, QWidget* parent)
    : PromotePage(c, tr2(QStringLiteral("حملاتي"), QStringLiteral("Campaigns")), tr2(QStringLiteral("أطلق حملة"), QStringLiteral("Start a campaign")),
                  QStringLiteral("merchantCampaignAdd"), parent) {
    // The guard must have the intents store before cancel() can call run(). The store comes from
    // the container, so this screen and the sheet draw on the same provider.
    refund_.useIntents(c_->read(moneyIntentsProvider));
    // The hook that brings the screen back in line with the server: it drops the cached campaigns
    // so they are fetched again.
    refund_.setReconcile([this]() -> QCoro::Task<void> {
        c_->invalidate(merchantCampaignsProvider);
        co_return;
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        // The overlay is passed to the sheet so that it can close itself once the campaign has
        // started.
        auto t = showAppBottomSheet(this, [this](ModalOverlay* sheet) -> QWidget* { return promoteSheetFrame(new CampaignSheet(*c_, sheet)); });
    });
    di::bindTo<di::AsyncValue<std::vector<MerchantCampaign>>>(bindings_, c, merchantCampaignsProvider, [this](const auto&) { rebuild(); });
}

void MerchantCampaignsScreen::rebuild() {
    clearBody();
    const auto state = c_->read(merchantCampaignsProvider);
    const auto retry = [c = c_] { c->invalidate(merchantCampaignsProvider); };
    // Checked ahead of the value, so a failed refresh is reported with a retry and not hidden
    // behind an older list.
    if (state.hasError()) {
        body_->addWidget(promoteMessage(promoteNotFound(state.error())
                                            ? tr2(QStringLiteral("واجهة المتجر غير متاحة لحسابك حاليًا."), QStringLiteral("The store interface is not available for your account yet."))
                                            : promoteStoreFailed(),
                                        retry));
    } else if (const auto* list = state.valueOrNull()) {
        if (list->empty()) body_->addWidget(promoteMessage(tr2(QStringLiteral("لا حملات بعد."), QStringLiteral("No campaigns yet."))));
        for (const MerchantCampaign& m : *list) body_->addWidget(tile(m));
    } else {
        body_->addWidget(promoteMessage(promoteLoading()));
    }
    body_->addStretch(1);
}

QWidget* MerchantCampaignsScreen::tile(const MerchantCampaign& m) {
    QWidget* card = promoteCard();
    auto* col = new QVBoxLayout(card);
    auto* top = new QHBoxLayout;
    QLabel* title = promoteLabel(m.templateTitle.value_or(tr2(QStringLiteral("حملة"), QStringLiteral("Campaign"))), 14, 700);
    title->setWordWrap(false);
    top->addWidget(title, 1);
    // Any status other than ACTIVE or PAUSED is labelled Cancelled, so a new server status would
    // read that way until it gets a branch here.
    const QString chip = m.status == u"ACTIVE"   ? tr2(QStringLiteral("نشطة"), QStringLiteral("Active"))
                         : m.status == u"PAUSED" ? tr2(QStringLiteral("متوقّفة"), QStringLiteral("Paused"))
                                                 : tr2(QStringLiteral("ملغاة"), QStringLiteral("Cancelled"));
    top->addWidget(promoteLabel(chip, 12, 700, m.isLive() ? kPromoteGold : kPromoteMuted, QStringLiteral("merchantCampaignChip_") + m.id));
    col->addLayout(top);
    auto* facts = new QHBoxLayout;
    // Budget and spend arrive as minor units and go through plainMoney; the two counts are printed
    // as they are.
    const std::pair<QString, QString> rows[] = {
        {tr2(QStringLiteral("الميزانية"), QStringLiteral("Budget")), plainMoney(m.budgetMinor)},
        {tr2(QStringLiteral("المنصرف"), QStringLiteral("Spent")), plainMoney(m.spentMinor)},
        {tr2(QStringLiteral("الظهور"), QStringLiteral("Impressions")), QString::number(m.impressions)},
        {tr2(QStringLiteral("النقرات"), QStringLiteral("Clicks")), QString::number(m.clicks)},
    };
    for (const auto& [label, value] : rows) {
        auto* fact = new QVBoxLayout;
        QLabel* v = promoteLabel(value, 14, 800);
        // Numbers stay left to right even when the Arabic layout around them runs right to left.
        v->setLayoutDirection(Qt::LeftToRight);
        fact->addWidget(v);
        fact->addWidget(promoteLabel(label, 11, 400, kPromoteMuted));
        facts->addLayout(fact);
    }
    col->addLayout(facts);
    auto* actions = new QHBoxLayout;
    QPushButton* results = promoteButton(tr2(QStringLiteral("نتائجها"), QStringLiteral("Results")), QStringLiteral("merchantCampaignResults_") + m.id);
    // The handlers keep copies, here the id and below the whole campaign, because m belongs to a
    // list that a refresh replaces.
    const QString id = m.id;
    connect(results, &QPushButton::clicked, this, [this, id] {
        auto t = showAppBottomSheet(this, [this, id](ModalOverlay*) -> QWidget* { return promoteSheetFrame(new CampaignResultsView(*c_, id)); });
    });
    actions->addWidget(results);
    // Pause, resume and cancel are offered only while the campaign is live; a finished one keeps
    // just its results button.
    if (m.isLive()) {
        QPushButton* toggleButton = promoteButton(m.status == u"PAUSED" ? tr2(QStringLiteral("استئناف"), QStringLiteral("Resume"))
                                                                       : tr2(QStringLiteral("إيقاف مؤقّت"), QStringLiteral("Pause")),
                                                  QStringLiteral("merchantCampaignToggle_") + m.id);
        connect(toggleButton, &QPushButton::clicked, this, [this, m] { auto t = toggle(m); });
        actions->addWidget(toggleButton);
        actions->addStretch(1);
        QPushButton* cancelButton = promoteButton(tr2(QStringLiteral("إلغاء الحملة"), QStringLiteral("Cancel campaign")), QStringLiteral("merchantCampaignCancel_") + m.id);
        cancelButton->setStyleSheet(QStringLiteral("color: %1;").arg(kPromoteOrange.name()));
        connect(cancelButton, &QPushButton::clicked, this, [this, m] { auto t = cancel(m); });
        actions->addWidget(cancelButton);
    } else {
        actions->addStretch(1);
    }
    col->addLayout(actions);
    return card;
}

// The direction comes from the status on the tile when it was drawn: PAUSED asks for ACTIVE, and
// anything else asks for PAUSED. If the campaign has changed elsewhere since, the refresh at the
// end corrects the tile.
QCoro::Task<void> MerchantCampaignsScreen::toggle(MerchantCampaign m) {
    QPointer<MerchantCampaignsScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    try {
        auto t = c->read(merchantStoreRepositoryProvider)->setCampaignStatus(m.id, m.status == u"PAUSED" ? QStringLiteral("ACTIVE") : QStringLiteral("PAUSED"));
        co_await std::move(t);
    } catch (...) {
        promoteSnack(self.data(), promoteTryAgain());
    }
    // Runs after a failure as well, so the tile does not stay on a status the server may have
    // moved past.
    live.invalidate(merchantCampaignsProvider);
}

QCoro::Task<void> MerchantCampaignsScreen::cancel(MerchantCampaign m) {
    QPointer<MerchantCampaignsScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    // Read once before the first wait, so the question and the closing message use the same
    // language.
    const bool en = promoteEnglish();
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("إلغاء الحملة"), QStringLiteral("Cancel campaign"));
    // The refundable amount is the one known when the tile was drawn. The same figure goes into
    // the payment intent below.
    o.message = campaignCancelQuestion(m.refundableMinor, en);
    o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral("إلغاء الحملة"), QStringLiteral("Cancel campaign"));
    o.confirmKey = QStringLiteral("merchantCampaignCancelConfirm");
    o.confirmColor = kPromoteOrange;
    auto asked = showAppConfirmDialog(this, o);
    // The wait comes first and self is tested after it, in that order, because the screen can
    // close while the dialog is open. refund_ is a member, so nothing below may run without the
    // screen.
    if (!co_await std::move(asked) || !self) co_return;
    // The refund moves money: one key for this campaign's cancellation until a definite answer.
    refund_.setNewPaymentWords(&campaignNewPaymentWords);
    // The first three parts say what is being paid: the action, the campaign and the amount. The
    // callback holds the container and a copied id, not the screen, and passes on the key the
    // guard gives it.
    auto run = refund_.run<qint64>({QStringLiteral("campaign.cancel"), m.id, QString::number(m.refundableMinor), QString()},
                                   [c, id = m.id](QString key) { return c->read(merchantStoreRepositoryProvider)->cancelCampaignKeyed(id, key); },
                                   promoteOutcome);
    const MoneyWriteResult<qint64> r = co_await std::move(run);
    // A silent result ends here with no message and no refresh.
    if (r.silent) co_return;
    live.invalidate(merchantCampaignsProvider);
    // This amount comes from the server's reply, not from the estimate in the question, so the two
    // can differ if money was spent in between. A missing value is shown as 0.
    if (r.done())
        promoteSnack(self.data(), campaignCancelledText(r.value.value_or(0), en));
    else if (r.unknown())
        promoteSnack(self.data(), moneyOutcomeUnknownText());
    else
        promoteSnack(self.data(), promoteTryAgain());
}

// overlay may be null when the sheet is shown outside a modal layer; submit() allows for that in
// both places where it uses it.
CampaignSheet::CampaignSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), c_(&c), overlay_(overlay) {
    setObjectName(QStringLiteral("merchantCampaignSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->addWidget(promoteLabel(tr2(QStringLiteral("أطلق حملة"), QStringLiteral("Start a campaign")), 18, 900));
    // The product part has its own holder and layout, so rebuild() can clear it while the budget
    // field, and what was typed there, stays untouched.
    auto* holder = new QWidget;
    products_ = new QVBoxLayout(holder);
    products_->setContentsMargins(0, 0, 0, 0);
    col->addWidget(holder);
    col->addWidget(promoteLabel(tr2(QStringLiteral("الميزانية بالجنيه"), QStringLiteral("Budget (EGP)")), 12, 500, kPromoteMuted));
    budget_ = new QLineEdit;
    budget_->setObjectName(QStringLiteral("merchantCampaignBudget"));
    budget_->setAccessibleName(tr2(QStringLiteral("الميزانية بالجنيه"), QStringLiteral("Budget (EGP)")));
    // Limits the characters, not the form: Western digits, a dot and the Arabic decimal separator
    // U+066B. Text such as "1.2.3" can still be typed, so whether it is an amount is decided in
    // submit().
    budget_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\u066B]*")), budget_));
    budget_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    col->addWidget(budget_);
    col->addWidget(promoteLabel(tr2(QStringLiteral("تُخصم من محفظتك فور الإطلاق."), QStringLiteral("Debited from your wallet as soon as it starts.")), 11, 400,
                                kPromoteMuted));
    submit_ = promoteButton(tr2(QStringLiteral("أطلق حملة"), QStringLiteral("Start a campaign")), QStringLiteral("merchantCampaignSubmit"), true);
    col->addWidget(submit_);
    connect(submit_, &QPushButton::clicked, this, [this] { auto t = submit(); });
    start_.useIntents(c_->read(moneyIntentsProvider));
    // While a request is running the button is disabled and shows an ellipsis, which stops a
    // second press from starting another submit. The label comes back when the guard is free
    // again.
    start_.setOnBusyChanged([this] {
        submit_->setEnabled(!start_.busy());
        submit_->setText(start_.busy() ? QStringLiteral("…") : tr2(QStringLiteral("أطلق حملة"), QStringLiteral("Start a campaign")));
    });
    // Captures only the container pointer, so this hook does not depend on the sheet's members.
    start_.setReconcile([c = c_]() -> QCoro::Task<void> {
        c->invalidate(merchantCampaignsProvider);
        co_return;
    });
    di::bindTo<di::AsyncValue<std::vector<MerchantProduct>>>(bindings_, c, merchantProductsProvider, [this](const auto&) { rebuild(); });
}

// Redraws the product chooser for each state of the products provider and carries the current
// choice over. After an early return there is no combo box, which submit() takes as nothing
// chosen.
void CampaignSheet::rebuild() {
    // Must be read before promoteClear() removes the combo box it comes from.
    const QString chosen = product_ ? product_->currentData().toString() : QString();
    promoteClear(products_);
    // Reset straight after the clearing, so the early returns below cannot leave a pointer to a
    // removed widget.
    product_ = nullptr;
    const auto state = c_->read(merchantProductsProvider);
    if (state.hasError()) {
        products_->addWidget(promoteLabel(promoteStoreFailed(), 13, 400, kPromoteMuted));
        return;
    }
    const auto* list = state.valueOrNull();
    if (!list) {
        products_->addWidget(promoteLabel(promoteLoading(), 13, 400, kPromoteMuted));
        return;
    }
    std::vector<MerchantProduct> active;
    for (const MerchantProduct& p : *list)
        if (p.isActive) active.push_back(p);
    // Inactive products are left out, so a merchant who has only those also sees the hint to add
    // one.
    if (active.empty()) {
        products_->addWidget(promoteLabel(tr2(QStringLiteral("أضف منتجًا أولًا لتستطيع الترويج له."), QStringLiteral("Add a product first so you have something to promote.")),
                                          13, 400, kPromoteMuted, QStringLiteral("merchantCampaignNoProducts")));
        return;
    }
    products_->addWidget(promoteLabel(tr2(QStringLiteral("المنتج المُروَّج"), QStringLiteral("Product to promote")), 12, 500, kPromoteMuted));
    product_ = new QComboBox;
    product_->setObjectName(QStringLiteral("merchantCampaignProduct"));
    product_->setAccessibleName(tr2(QStringLiteral("المنتج المُروَّج"), QStringLiteral("Product to promote")));
    product_->addItem(QString(), QString());  // nothing chosen at first
    for (const MerchantProduct& p : active) product_->addItem(p.title, p.id);
    // Index 0 is the blank row and -1 means not found, so only a real match is restored. If the
    // chosen product has become inactive, findData gives -1 and the box falls back to blank
    // instead of to another product.
    if (const int at = product_->findData(chosen); at > 0) product_->setCurrentIndex(at);
    products_->addWidget(product_);
}

// Checks the input, runs the guarded start and reports the result. The sheet closes only on
// success; after a refusal or an unknown outcome it stays open with the entries in place.
QCoro::Task<void> CampaignSheet::submit() {
    const QString typed = budget_->text();
    const auto budget = hundredthsOf(typed, true);
    const QString productId = product_ ? product_->currentData().toString() : QString();
    // A budget that is not above zero, or no chosen product, ends the submit with no message and
    // nothing sent.
    if (!isAboveZero(typed, true) || productId.isEmpty()) co_return;
    QPointer<CampaignSheet> self(this);
    // Messages go to the widget behind the overlay, because the sheet is closed before the success
    // text appears. A QPointer is used since that widget can disappear during the wait as well.
    QPointer<QWidget> snacks = overlay_ ? overlay_->parentWidget() : parentWidget();
    // Under one minor unit is refused here, never sent as a budget of 0.
    if (!budget || *budget == 0) {
        promoteSnack(snacks, campaignStartRefusal(QStringLiteral("BUDGET_BELOW_MINIMUM"), promoteEnglish()));
        co_return;
    }
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    start_.setNewPaymentWords(&campaignNewPaymentWords);
    // Amount and product are copied into the callback, so editing the field during the request
    // does not change what is sent. The intent carries the same two values, so key and request
    // describe one payment.
    auto run = start_.run<bool>({QStringLiteral("campaign.start"), productId, QString::number(*budget), QString()},
                                [c, amount = *budget, productId](QString key) {
                                    return moneyWriteCompleted(c->read(merchantStoreRepositoryProvider)->startCampaignKeyed(amount, productId, key));
                                },
                                promoteOutcome);
    const MoneyWriteResult<bool> r = co_await std::move(run);
    if (r.silent) co_return;
    live.invalidate(merchantCampaignsProvider);
    if (r.done()) {
        // self is tested before overlay_ is read, because overlay_ is a member of a sheet that may
        // already be gone. Closing with true tells the opener that a campaign was started.
        if (self && self->overlay_) self->overlay_->close(QVariant(true));
        promoteSnack(snacks, tr2(QStringLiteral("بدأت حملتك."), QStringLiteral("Your campaign is running.")));
    } else if (r.unknown()) {
        // The money may already have left the wallet, so this does not claim failure and leaves
        // the sheet open.
        promoteSnack(snacks, moneyOutcomeUnknownText());
    } else if (self) {
        promoteSnack(snacks, campaignStartRefusal(promoteCodeOf(r.error), promoteEnglish()));
    }
}

// Shows the figures of one campaign, read only. It takes no overlay, so whoever opens it decides
// how it is framed and closed.
CampaignResultsView::CampaignResultsView(di::ProviderContainer& c, QString campaignId, QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("merchantCampaignResults"));
    column_->setContentsMargins(16, 16, 16, 16);
    // The provider is keyed by campaign id, so the view follows that campaign's results alone.
    // Each new state clears the column and draws it again from the start, which keeps loading,
    // error and data from mixing.
    di::bindTo<di::AsyncValue<CampaignResults>, QString>(bindings_, c, campaignResultsProvider(campaignId), [this](const di::AsyncValue<CampaignResults>& s) {
        promoteClear(column_);
        if (s.hasError()) {
            column_->addWidget(promoteLabel(promoteStoreFailed(), 13, 400, kPromoteMuted));
            return;
        }
        const CampaignResults* r = s.valueOrNull();
        if (!r) {
            column_->addWidget(promoteLabel(promoteLoading(), 13, 400, kPromoteMuted));
            return;
        }
        column_->addWidget(promoteLabel(tr2(QStringLiteral("نتائجها"), QStringLiteral("Results")), 16, 800));
        // Amounts arrive as text in minor units: "12500" stands for 125 pounds. Text that does not
        // parse as a whole number becomes a dash, so a bad value is not mistaken for zero.
        const auto money = [](const QString& minor) {
            const auto m = parseDecimalInteger(minor);
            return m ? formatMinorUnits(*m) + QStringLiteral(" ") + tr2(QStringLiteral("جنيه"), QStringLiteral("EGP")) : QStringLiteral("—");
        };
        // Adds one line with a label and a value; key becomes the value's object name. An invalid
        // QColor() means no special colour is asked for.
        const auto row = [this](const QString& label, const QString& value, QColor color, const QString& key) {
            auto* line = new QHBoxLayout;
            line->addWidget(promoteLabel(label, 13, 400), 1);
            // The value is kept left to right both in its text and in the label's layout, so an
            // amount with an Arabic currency word keeps its order.
            QLabel* v = promoteLabel(moneyLeftToRight(value), 13, 700, color, key);
            v->setLayoutDirection(Qt::LeftToRight);
            line->addWidget(v);
            column_->addLayout(line);
        };
        // Used when the server sends no unit cost at all, which differs from the dash for an
        // amount that cannot be read.
        const QString none = tr2(QStringLiteral("لا بيانات بعد"), QStringLiteral("No data yet"));
        row(tr2(QStringLiteral("ما أنفقته عليها"), QStringLiteral("Spent on them")), money(r->spentMinor), kPromoteOrange, QStringLiteral("campaignSpent"));
        row(tr2(QStringLiteral("الميزانية"), QStringLiteral("Budget")), money(r->budgetMinor), QColor(), QStringLiteral("campaignBudget"));
        row(tr2(QStringLiteral("مرّات الظهور"), QStringLiteral("Impressions")), QString::number(r->impressions), QColor(), QStringLiteral("campaignImpressions"));
        row(tr2(QStringLiteral("النقرات"), QStringLiteral("Clicks")), QString::number(r->clicks), QColor(), QStringLiteral("campaignClicks"));
        row(tr2(QStringLiteral("صفقاتٌ جاءت منها"), QStringLiteral("Deals they brought")), QString::number(r->tradesGenerated), kPromoteTeal,
            QStringLiteral("campaignDeals"));
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        column_->addWidget(divider);
        // Unit costs are optional and taken as sent, not worked out here, so there is no division
        // by zero clicks or deals to guard against. A value of 57 is shown as 0.57 pounds.
        row(tr2(QStringLiteral("كلفة النقرة"), QStringLiteral("Cost per click")), r->costPerClickMinor ? money(*r->costPerClickMinor) : none, QColor(),
            QStringLiteral("campaignPerClick"));
        row(tr2(QStringLiteral("كلفة الصفقة"), QStringLiteral("Cost per deal")), r->costPerTradeMinor ? money(*r->costPerTradeMinor) : none, QColor(),
            QStringLiteral("campaignPerDeal"));
    });
}

}  // namespace promote

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString campaignNewPaymentWords(const MoneyIntent& i, const QDateTime& at) {
    // Both guards are given this one function, so the action name decides the wording, and it must
    // match the string passed to run() in cancel(). Any other action falls through to the text for
    // starting a campaign.
    if (i.action == u"campaign.cancel")
        return newPaymentStepWords(
            tr2(QStringLiteral("إيقاف سابق للحملة مع ردّ المتبقّي"), QStringLiteral("An earlier stop of the campaign with its refund")),
            i.amount, at, tr2(QStringLiteral("هل توقفها مرة أخرى؟"), QStringLiteral("Stop it again?")));
    return newPaymentStepWords(tr2(QStringLiteral("بدء سابق لحملة ترويج بميزانية"), QStringLiteral("An earlier start of a campaign")),
                               i.amount, at, tr2(QStringLiteral("هل تبدؤها مرة أخرى؟"), QStringLiteral("Start it again?")));
}
