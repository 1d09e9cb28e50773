#include "app/features/reels/live/presentation/promote_sheet.h"
#include "app/core/money/display_formats.h"

#include "app/core/money/money_intents.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/lost_answer_view.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/same_payment_question.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/live/presentation/live_widgets.h"
#include "app/features/reels/live/presentation/promote_rules.h"
#include "app/features/reels/presentation/sheets/reel_interests_sheet.h"
#include "app/platform/platform_providers.h"

using namespace promote_rules;

PromoteSheet::PromoteSheet(di::ProviderContainer& container, QString reelId, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(container), reelId_(std::move(reelId)), overlay_(overlay),
      repository_(container.read(promotionRepositoryProvider)) {
    setObjectName(QStringLiteral("promoteSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(10);
    column->addWidget(live_ui::label(tr2(QStringLiteral("روّج هذا المقطع"), QStringLiteral("Promote this clip")), 19, true, this));
    column->addWidget(live_ui::mutedLabel(
        tr2(QStringLiteral("يظهر مقطعك لعدد أكبر في «لك». تدفع الميزانية الآن من محفظتك، وما لا يُصرف منها يعود إليك حين توقف الترويج."),
            QStringLiteral("Your clip is shown to more people in «For you». The budget is paid now from your wallet; whatever is not spent "
                           "comes back when you stop.")),
        13, this));
    waiting_ = live_ui::spinner(this);
    column->addWidget(waiting_, 0, Qt::AlignHCenter);

    form_ = new QWidget(this);
    auto* f = new QVBoxLayout(form_);
    f->setContentsMargins(0, 0, 0, 0);
    f->setSpacing(10);
    auto* pricing = new QWidget(form_);
    pricing->setObjectName(QStringLiteral("promotePricing"));
    auto* pr = new QHBoxLayout(pricing);
    pr->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(pricing);
    byView_ = live_ui::segment(u"visibility", pricing);
    byPress_ = live_ui::segment(u"touch_app", pricing);
    byView_->setObjectName(QStringLiteral("promotePricingView"));
    byPress_->setObjectName(QStringLiteral("promotePricingPress"));
    group->addButton(byView_);
    group->addButton(byPress_);
    byView_->setChecked(true);
    pr->addWidget(byView_, 1);
    pr->addWidget(byPress_, 1);
    connect(byView_, &QAbstractButton::clicked, this, [this] { setByClick(false); });
    connect(byPress_, &QAbstractButton::clicked, this, [this] { setByClick(true); });
    f->addWidget(pricing);

    f->addWidget(live_ui::mutedLabel(tr2(QStringLiteral("الميزانية"), QStringLiteral("Budget")), 12, form_));
    auto* budgetRow = new QHBoxLayout;
    budget_ = new QLineEdit(form_);
    budget_->setObjectName(QStringLiteral("promoteBudget"));
    budget_->setAccessibleName(tr2(QStringLiteral("الميزانية"), QStringLiteral("Budget")));
    budget_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    budget_->setLayoutDirection(Qt::LeftToRight);
    connect(budget_, &QLineEdit::textChanged, this, [this] { refresh(); });
    budgetRow->addWidget(budget_, 1);
    budgetRow->addWidget(live_ui::label(tr2(QStringLiteral("ج.م"), QStringLiteral("EGP")), 13, false, form_));
    f->addLayout(budgetRow);
    minimum_ = live_ui::mutedLabel(QString(), 12, form_);
    f->addWidget(minimum_);

    place_ = new QComboBox(form_);
    place_->setObjectName(QStringLiteral("promotePlace"));
    place_->setAccessibleName(tr2(QStringLiteral("المكان"), QStringLiteral("Place")));
    connect(place_, &QComboBox::activated, this, [this](int i) {
        const QVariant v = place_->itemData(i);
        targetPlace_ = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
    });
    f->addWidget(live_ui::mutedLabel(tr2(QStringLiteral("المكان"), QStringLiteral("Place")), 12, form_));
    f->addWidget(place_);
    category_ = new QComboBox(form_);
    category_->setObjectName(QStringLiteral("promoteCategory"));
    category_->setAccessibleName(tr2(QStringLiteral("المجال"), QStringLiteral("Field")));
    category_->addItem(tr2(QStringLiteral("كلّ المجالات"), QStringLiteral("All fields")));
    for (const QString& code : reelCategoryCodes()) category_->addItem(reelCategoryLabel(code), code);
    connect(category_, &QComboBox::activated, this, [this](int i) {
        const QVariant v = category_->itemData(i);
        targetCategory_ = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
    });
    f->addWidget(live_ui::mutedLabel(tr2(QStringLiteral("المجال"), QStringLiteral("Field")), 12, form_));
    f->addWidget(category_);

    reach_ = live_ui::label(QString(), 14, true, form_);
    reach_->setObjectName(QStringLiteral("promoteReach"));
    f->addWidget(reach_);
    f->addWidget(live_ui::mutedLabel(tr2(QStringLiteral("لا يُحسب على الشخص الواحد إلّا مرّة، ولا تُحسب مشاهدتك أنت. تتوقّف الحملة وحدها حين تنفد الميزانية."),
                                         QStringLiteral("Each person counts once, and your own views never count. The campaign stops by "
                                                        "itself when the budget runs out.")),
                                     12, form_));
    start_ = live_ui::filledButton(form_);
    start_->setObjectName(QStringLiteral("promoteStart"));
    connect(start_, &QAbstractButton::clicked, this, [this] { start(); });
    f->addWidget(new LostAnswerView(&lost_));
    f->addWidget(start_);
    column->addWidget(form_);
    form_->hide();
    pay_.useIntents(container_.read(moneyIntentsProvider));
    pay_.setNewPaymentWords([self = QPointer<PromoteSheet>(this)](const MoneyIntent& i, const QDateTime& at) {
        return reelPromotionNewPaymentWords(self ? self->reelTitle_ : QString(), i, at);
    });
    pay_.setOnBusyChanged([this] { refresh(); });
    loadQuote(QPointer<PromoteSheet>(this), repository_, container.read(zenvarRepositoryProvider));
}

QCoro::Task<> PromoteSheet::loadQuote(QPointer<PromoteSheet> self, std::shared_ptr<PromotionRepository> promotions,
                                      std::shared_ptr<ZenvarRepository> zenvar) {
    try {
        const PromoteQuote quote = co_await promotions->quote();
        if (!self) co_return;
        self->quote_ = quote;
        self->showForm();
    } catch (...) {
        if (!self) co_return;
        // A quote that cannot be had is said, not left spinning; closing and reopening asks again.
        self->waiting_->hide();
        auto* failed = live_ui::mutedLabel(genericFailure(), 14, self);
        failed->setObjectName(QStringLiteral("promoteQuoteFailed"));
        failed->setAlignment(Qt::AlignCenter);
        static_cast<QVBoxLayout*>(self->layout())->insertWidget(2, failed);
    }
    try {
        const ReelPlaces places = co_await zenvar->fetchPlaces();
        if (!self) co_return;
        self->places_ = places.places;
        self->showForm();
    } catch (...) {
    }
}

void PromoteSheet::showForm() {
    if (!quote_) return;
    const bool first = form_->isHidden();
    waiting_->hide();
    form_->show();
    byView_->setText(tr2(QStringLiteral("بالمشاهدة · %1 ج.م لكلّ ألف"), QStringLiteral("Per view · EGP %1 per 1,000"))
                         .arg(promoteAmount(quote_->viewPricePer1000Minor)));
    byPress_->setText(tr2(QStringLiteral("بالضغطة · %1 ج.م"), QStringLiteral("Per press · EGP %1")).arg(promoteAmount(quote_->clickPriceMinor)));
    minimum_->setText(tr2(QStringLiteral("الحدّ الأدنى %1 ج.م"), QStringLiteral("Minimum EGP %1")).arg(promoteAmount(quote_->minBudgetMinor)));
    place_->clear();
    place_->addItem(tr2(QStringLiteral("كلّ الأماكن"), QStringLiteral("Everywhere")));
    for (const ReelPlace& p : places_)
        place_->addItem(RuntimeLocalizations::isEnglish() ? p.nameEn : p.nameAr, p.code);
    if (targetPlace_) place_->setCurrentIndex(std::max(0, place_->findData(*targetPlace_)));
    if (first) budget_->setText(promoteMoney(quote_->minBudgetMinor));
    refresh();
}

void PromoteSheet::setBudgetText(const QString& text) { budget_->setText(text); }

void PromoteSheet::setByClick(bool byClick) {
    byClick_ = byClick;
    (byClick ? byPress_ : byView_)->setChecked(true);
    refresh();
}

void PromoteSheet::setTargetPlace(std::optional<QString> code) { targetPlace_ = std::move(code); }
void PromoteSheet::setTargetCategory(std::optional<QString> code) { targetCategory_ = std::move(code); }

void PromoteSheet::refresh() {
    const std::optional<qint64> budget = budgetMinor(budget_->text());
    const std::optional<qint64> n = quote_ && budget ? reach(*quote_, *budget, byClick_) : std::nullopt;
    reach_->setVisible(n.has_value());
    if (n) reach_->setText(reachText(*n, byClick_));
    start_->setEnabled(!paid_ && !pay_.busy() && budget.has_value());
    start_->setText(startLabel(budget));
    symbols::setButtonIcon(start_, pay_.busy() ? u"hourglass_top" : u"rocket_launch");
}

void PromoteSheet::say(const QString& text) {
    QWidget* where = overlay_ ? overlay_->parentWidget() : window();
    if (where) showAppSnack(where, text);
}

QCoro::Task<> PromoteSheet::start() { return runStart(QPointer<PromoteSheet>(this)); }

QCoro::Task<> PromoteSheet::runStart(QPointer<PromoteSheet> self) {
    if (!self || !self->quote_ || self->pay_.busy() || self->paid_) co_return;
    const std::optional<qint64> budget = budgetMinor(self->budget_->text());
    if (!budget) co_return;
    const PromoteQuote quote = *self->quote_;
    if (*budget < quote.minBudgetMinor) {
        self->say(tr2(QStringLiteral("أقلّ ميزانية %1 ج.م."), QStringLiteral("The lowest budget is EGP %1.")).arg(promoteAmount(quote.minBudgetMinor)));
        co_return;
    }
    self->container_.read(platform::hapticsProvider)->selectionClick();
    PromoteStart request{self->reelId_, *budget, self->byClick_, self->targetCategory_, self->targetPlace_};
    const MoneyIntent intent{QStringLiteral("REEL_PROMOTE_PAY"), moneyIntentId(request.reelId), QString::number(request.budgetMinor),
                             QStringList{request.byClick ? QStringLiteral("CLICK") : QStringLiteral("VIEW"),
                                         request.targetPlace.value_or(QString()), request.targetCategory.value_or(QString())}
                                 .join(u'|')};
    auto pay = runPay(self, request, intent);
    co_await std::move(pay);
}

QCoro::Task<> PromoteSheet::runPay(QPointer<PromoteSheet> self, PromoteStart request, MoneyIntent intent) {
    di::ProviderContainer* container = &self->container_;
    const di::LiveContainer live(container);
    const PromoteQuote quote = *self->quote_;
    QPointer<QWidget> below = self->overlay_ ? self->overlay_->parentWidget() : self->window();
    auto repository = self->repository_;
    auto task = self->pay_.run<QString>(intent, [repository, request](QString key) { return repository->start(request, key); });
    const MoneyWriteResult<QString> r = co_await std::move(task);
    if (self)
        self->lost_.after(self->pay_, r, [self, request, intent]() -> QCoro::Task<> {
            if (self && !self->pay_.busy()) {
                auto pay = runPay(self, request, intent);
                co_await std::move(pay);
            }
        });
    if (r.silent) co_return;
    // Also the end of a press that waited for another sheet's write of this promotion.
    if (r.done()) {
        live.invalidate(myCampaignsProvider);
        if (self) {
            // Paid: this sheet starts nothing more; another promotion is another sheet.
            self->paid_ = true;
            self->refresh();
            // An earlier promotion's lost answer still told here keeps the sheet open with it.
            if (self->overlay_ && self->lost_.shows() == LostAnswer::Shows::nothing) self->overlay_->close(QVariant(true));
        }
        if (below)
            showAppSnack(below, tr2(QStringLiteral("بدأ الترويج. تابعه من «ترويجاتي»."), QStringLiteral("Promotion started. Follow it in «My promotions».")));
        co_return;
    }
    if (!self) co_return;
    if (r.unknown()) {
        // The payment may have gone through: the sheet says so and offers to send it again under
        // its kept key; the list shows the truth.
        container->invalidate(myCampaignsProvider);
        co_return;
    }
    if (r.sentNothing && moneyExitPromptCancelled(r.error)) co_return;
    if (!r.error) {
        self->say(genericFailure());
        co_return;
    }
    try {
        std::rethrow_exception(r.error);
    } catch (const PromoteException& e) {
        if (const auto text = refusalText(e, quote)) self->say(*text);
    } catch (...) {
        self->say(genericFailure());
    }
}

QString reelPromotionNewPaymentWords(const QString& reelTitle, const MoneyIntent& intent, const QDateTime& at) {
    const QString title = newPaymentQuoted(reelTitle);
    const QString money = newPaymentMoneyText(intent.amount);
    QString earlier = title.isEmpty() ? tr2(QStringLiteral("ترويج سابق لمقطعك"), QStringLiteral("An earlier promotion of your clip"))
                                      : tr2(QStringLiteral("ترويج سابق للمقطع %1"), QStringLiteral("An earlier promotion of %1")).arg(title);
    if (!money.isEmpty()) earlier += tr2(QStringLiteral(" بميزانية %1"), QStringLiteral(" for %1")).arg(money);
    const QString again = money.isEmpty() ? tr2(QStringLiteral("هل تبدأ ترويجًا جديدًا؟"), QStringLiteral("Start a new promotion?"))
                                          : tr2(QStringLiteral("هل تبدأ ترويجًا جديدًا بميزانية %1؟"), QStringLiteral("Start a new promotion for %1?")).arg(money);
    return newPaymentWordsOf(earlier, at, again);
}

QCoro::Task<bool> showPromoteSheet(QPointer<QWidget> context, di::ProviderContainer* container, QString reelId, QString reelTitle) {
    if (!context || !container) co_return false;
    auto builder = [container, reelId, reelTitle](ModalOverlay* overlay) -> QWidget* {
        auto* sheet = new PromoteSheet(*container, reelId, overlay);
        sheet->setReelTitle(reelTitle);
        return sheet;
    };
    const std::optional<QVariant> result = co_await showAppBottomSheet(context, builder);
    co_return result && result->toBool();
}

// ---- my promotions ---------------------------------------------------------------------

MyCampaignsList::MyCampaignsList(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("myCampaignsList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    message_ = live_ui::mutedLabel(QString(), 14, this);
    message_->setAlignment(Qt::AlignCenter);
    message_->setContentsMargins(24, 24, 24, 24);
    column->addWidget(message_);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    rows_ = new QVBoxLayout(body);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    rows_->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    di::bindTo<di::AsyncValue<std::vector<KnightCampaign>>>(bindings_, container, myCampaignsProvider,
                                                            [this](const auto& v) { showCampaigns(v); });
}

void MyCampaignsList::refresh() { container_.invalidate(myCampaignsProvider); }

void MyCampaignsList::showCampaigns(const di::AsyncValue<std::vector<KnightCampaign>>& value) {
    live_ui::clearLayout(rows_, 1);
    const std::vector<KnightCampaign>* list = value.valueOrNull();
    message_->setVisible(!list || list->empty());
    if (!list) {
        if (value.hasError()) {
            message_->setText(genericFailure());
            message_->setObjectName(QStringLiteral("myCampaignsFailed"));
        } else {
            message_->setText(tr2(QStringLiteral("جارٍ التحميل…"), QStringLiteral("Loading…")));
        }
        return;
    }
    if (list->empty())
        message_->setText(tr2(QStringLiteral("لم تروّج أيّ مقطع بعد. اختر «روّج هذا المقطع» من قائمة أيّ مقطع من مقاطعك."),
                              QStringLiteral("You haven't promoted a clip yet. Pick «Promote this clip» from any of your clips' menu.")));
    shown_ = *list;
    int at = 0;
    for (const KnightCampaign& c : *list) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("campaign_") + c.id);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(16, 10, 16, 10);
        auto* text = new QVBoxLayout;
        auto* title = live_ui::label(c.reelTitle.value_or(QStringLiteral("—")), 14, true, row);
        title->setWordWrap(false);
        title->setTextInteractionFlags(Qt::NoTextInteraction);
        text->addWidget(title);
        auto* bar = new QProgressBar(row);
        bar->setRange(0, 1000);
        bar->setValue(spentPermille(c));
        bar->setTextVisible(false);
        bar->setMaximumHeight(6);
        text->addWidget(bar);
        auto* line = live_ui::mutedLabel(campaignLine(c), 12, row);
        line->setObjectName(QStringLiteral("campaignLine_") + c.id);
        text->addWidget(line);
        h->addLayout(text, 1);
        if (c.running()) {
            auto* stop = new QPushButton(tr2(QStringLiteral("أوقف"), QStringLiteral("Stop")), row);
            stop->setObjectName(QStringLiteral("campaignStop_") + c.id);
            stop->setFlat(true);
            const QString id = c.id;
            connect(stop, &QAbstractButton::clicked, this, [this, id] { this->stop(id); });
            h->addWidget(stop);
        }
        rows_->insertWidget(at++, row);
        rows_->insertWidget(at++, live_ui::divider());
    }
}

QCoro::Task<> MyCampaignsList::stop(QString campaignId) { return runStop(QPointer<MyCampaignsList>(this), &container_, campaignId); }

QCoro::Task<> MyCampaignsList::runStop(QPointer<MyCampaignsList> self, di::ProviderContainer* container, QString campaignId) {
    const di::LiveContainer live(container);
    const auto listed = std::find_if(self->shown_.begin(), self->shown_.end(), [&](const KnightCampaign& k) { return k.id == campaignId; });
    if (listed == self->shown_.end()) co_return;
    const KnightCampaign c = *listed;
    AppConfirmDialogOptions ask;
    ask.title = tr2(QStringLiteral("إيقاف الترويج؟"), QStringLiteral("Stop the promotion?"));
    ask.message = tr2(QStringLiteral("يعود إلى محفظتك الآن ما لم يُصرف: %1 ج.م."), QStringLiteral("What was not spent returns to your wallet now: EGP %1."))
                      .arg(promoteAmount(c.budgetMinor - c.spentMinor));
    ask.confirmLabel = tr2(QStringLiteral("أوقف"), QStringLiteral("Stop"));
    ask.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    const bool yes = co_await live_ui::confirm(QPointer<QWidget>(self.data()), ask, QStringLiteral("promoteStopConfirm"));
    if (!yes || !self) co_return;
    auto repository = container->read(promotionRepositoryProvider);
    try {
        const qint64 refunded = co_await repository->stop(c.id);
        live.invalidate(myCampaignsProvider);
        if (self)
            showAppSnack(self, tr2(QStringLiteral("توقّف الترويج، وعاد إلى محفظتك %1 ج.م."), QStringLiteral("Promotion stopped; EGP %1 returned to your wallet."))
                                   .arg(promoteAmount(refunded)));
    } catch (...) {
        if (self) showAppSnack(self, genericFailure());
    }
}
