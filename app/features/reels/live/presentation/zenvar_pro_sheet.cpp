#include "app/features/reels/live/presentation/zenvar_pro_sheet.h"
#include "app/core/widgets/same_payment_question.h"

#include "app/core/l10n/shown_dates.h"
#include "app/core/theme/app_palette.h"
#include "app/core/money/money_intents.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/l10n/shown_numbers.h"
#include "app/features/reels/live/presentation/live_widgets.h"
#include "app/features/reels/live/presentation/promote_rules.h"

namespace {

const QColor kProGold(0xE0, 0xB0, 0x4A);

shown::Locale proLocale() { return shown::Locale(RuntimeLocalizations::isEnglish() ? QLocale::English : QLocale::Arabic, QLocale::Egypt); }

QWidget* proBenefit(QStringView icon, const QString& text) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* glyph = new QLabel(row);
    symbols::setGlyph(glyph, icon, 20);
    glyph->setStyleSheet(QStringLiteral("color:#E0B04A;"));
    h->addWidget(glyph, 0, Qt::AlignTop);
    h->addWidget(live_ui::label(text, 13, false, row), 1);
    return row;
}

QWidget* proFact(const QString& value, const QString& caption) {
    auto* tile = new QWidget;
    tile->setFixedWidth(140);
    tile->setObjectName(QStringLiteral("zenvarProFact"));
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setStyleSheet(QStringLiteral("#zenvarProFact{background:rgba(224,176,74,0.12);border-radius:12px;}"));
    auto* v = new QVBoxLayout(tile);
    v->setContentsMargins(10, 8, 10, 8);
    v->addWidget(live_ui::label(value, 20, true, tile));
    v->addWidget(live_ui::mutedLabel(caption, 11, tile));
    return tile;
}

}  // namespace

// ---- badge -------------------------------------------------------------------------------

ZenvarProBadge::ZenvarProBadge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("zenvar_pro_badge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont f = font();
    f.setPixelSize(11);
    f.setWeight(QFont::ExtraBold);
    setFont(f);
}

QSize ZenvarProBadge::sizeHint() const {
    const QFontMetrics m(font());
    return {m.horizontalAdvance(tr2(QStringLiteral("محترف"), QStringLiteral("Pro"))) + 14, m.height() + 4};
}

void ZenvarProBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(rect().topLeft(), rect().topRight());
    g.setColorAt(0, QColor(0xE0, 0xB0, 0x4A));
    g.setColorAt(1, QColor(0xC8, 0x89, 0x2B));
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.fillPath(pill, g);
    // Dark ink on gold, as on every gold control.
    p.setPen(QColor::fromRgba(BrandColors::onGold));
    p.drawText(rect(), Qt::AlignCenter, tr2(QStringLiteral("محترف"), QStringLiteral("Pro")));
}

// ---- rules -------------------------------------------------------------------------------

namespace pro_rules {

QString statusLine(const ZenvarProStatus& s) {
    if (s.isPro && s.activeUntil)
        return tr2(QStringLiteral("أنت محترف حتى %1"), QStringLiteral("You are Pro until %1"))
            .arg(shown::day(s.activeUntil->toLocalTime().date()));
    if (s.priceMinor <= 0) return QString();
    return tr2(QStringLiteral("%1 جنيه لكلّ %2 يومًا"), QStringLiteral("EGP %1 per %2 days"))
        .arg(promote_rules::promoteAmount(s.priceMinor))
        .arg(s.periodDays);
}

QString buyLabel(const ZenvarProStatus& s) {
    if (!s.forSale()) return QString();
    const QString price = promote_rules::promoteAmount(s.priceMinor);
    return s.isPro ? tr2(QStringLiteral("جدّد شهرًا بـ %1 جنيه"), QStringLiteral("Renew a month for EGP %1")).arg(price)
                   : tr2(QStringLiteral("اشترك بـ %1 جنيه"), QStringLiteral("Subscribe for EGP %1")).arg(price);
}

QString confirmText(const ZenvarProStatus& s) {
    return tr2(QStringLiteral("سيُخصم %1 جنيه من محفظتك مقابل %2 يومًا من «Zenvar المحترف». هل تريد المتابعة؟"),
               QStringLiteral("EGP %1 will be taken from your wallet for %2 days of Zenvar Pro. Continue?"))
        .arg(promote_rules::promoteAmount(s.priceMinor))
        .arg(s.periodDays);
}

std::vector<double> barHeights(const std::vector<ZenvarProDay>& days) {
    qint64 max = 1;
    for (const auto& d : days) max = std::max(max, d.views);
    std::vector<double> out;
    for (const auto& d : days) out.push_back(double(d.views) * 66.0 / double(max) + 2.0);
    return out;
}

QString bestHourText(std::optional<qint64> hour) {
    if (!hour || *hour < 0 || *hour > 23) return tr2(QStringLiteral("لم تتّضح بعد"), QStringLiteral("Not clear yet"));
    return proLocale().toString(QTime(int(*hour), 0), QLocale::ShortFormat);
}

QString failureText() { return tr2(QStringLiteral("تعذّر ذلك الآن، حاول بعد قليل"), QStringLiteral("Couldn't do that right now, try again shortly")); }

}  // namespace pro_rules

// ---- chart -------------------------------------------------------------------------------

ZenvarProChart::ZenvarProChart(std::vector<ZenvarProDay> days, QWidget* parent)
    : QWidget(parent), heights_(pro_rules::barHeights(days)) {
    setFixedHeight(70);
    setLayoutDirection(Qt::LeftToRight);
}

void ZenvarProChart::paintEvent(QPaintEvent*) {
    if (heights_.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor bar = kProGold;
    bar.setAlphaF(0.8);
    const double slot = double(width()) / double(heights_.size());
    for (std::size_t i = 0; i < heights_.size(); ++i) {
        const QRectF r(slot * double(i) + 1, height() - heights_[i], std::max(1.0, slot - 2), heights_[i]);
        QPainterPath path;
        path.addRoundedRect(r, 2, 2);
        p.fillPath(path, bar);
    }
}

// ---- sheet -------------------------------------------------------------------------------

ZenvarProSheet::ZenvarProSheet(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("zenvarProSheet"));
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(20, 20, 20, 16);
    body_->setSpacing(10);
    pay_.useIntents(container_.read(moneyIntentsProvider));
    pay_.setOnBusyChanged([this] {
        if (!buy_) return;
        buy_->setEnabled(!pay_.busy());
        if (status_) buy_->setText(pay_.busy() ? QStringLiteral("…") : pro_rules::buyLabel(*status_));
    });
    di::bindTo<di::AsyncValue<ZenvarProStatus>>(bindings_, container, zenvarProStatusProvider, [this](const auto& v) { showStatus(v); });
}

void ZenvarProSheet::showStatus(const di::AsyncValue<ZenvarProStatus>& value) {
    const ZenvarProStatus* s = value.valueOrNull();
    // A reload keeps what is shown until the new status arrives.
    if (!s && value.isLoading() && status_) return;
    live_ui::clearLayout(body_);
    buy_ = nullptr;
    insights_ = nullptr;
    if (!s) {
        auto* box = value.hasError() ? static_cast<QWidget*>(live_ui::mutedLabel(pro_rules::failureText(), 14)) : live_ui::spinner();
        box->setObjectName(value.hasError() ? QStringLiteral("zenvarProFailed") : QStringLiteral("zenvarProLoading"));
        if (auto* l = qobject_cast<QLabel*>(box)) l->setAlignment(Qt::AlignCenter);
        box->setMinimumHeight(value.hasError() ? 160 : 6);
        body_->addWidget(box, 0, Qt::AlignCenter);
        return;
    }
    status_ = *s;
    auto* head = new QHBoxLayout;
    head->addWidget(live_ui::label(tr2(QStringLiteral(u"\u200FZenvar المحترف"), QStringLiteral("Zenvar Pro")), 19, true));
    head->addWidget(new ZenvarProBadge);
    head->addStretch();
    body_->addLayout(head);
    const QString line = pro_rules::statusLine(*s);
    if (!line.isEmpty()) {
        auto* status = s->isPro && s->activeUntil ? live_ui::label(line, 13, false) : live_ui::mutedLabel(line, 13);
        if (s->isPro && s->activeUntil) {
            status->setObjectName(QStringLiteral("zenvarProUntil"));
            status->setStyleSheet(QStringLiteral("color:#E0B04A;"));
        } else {
            status->setObjectName(QStringLiteral("zenvarProPrice"));
        }
        body_->addWidget(status);
    }
    body_->addWidget(proBenefit(u"workspace_premium", tr2(QStringLiteral("شارة «محترف» بجانب اسمك في بطاقتك وصفحتك"),
                                                          QStringLiteral("A «Pro» badge next to your name on your card and page"))));
    body_->addWidget(proBenefit(u"push_pin", tr2(QStringLiteral("تثبيت حتى 3 مقاطع أعلى صفحتك بدل مقطع واحد"),
                                                 QStringLiteral("Pin up to 3 clips at the top of your page instead of one"))));
    body_->addWidget(proBenefit(u"insights", tr2(QStringLiteral("أرقام أعمق: كلّ يوم في آخر ٣٠ يومًا، وأفضل ساعة للنشر، وعدد من شاهدك"),
                                                 QStringLiteral("Deeper numbers: each day of the last 30, your best hour to post, and how many people watched you"))));
    body_->addWidget(live_ui::mutedLabel(tr2(QStringLiteral("لا يتجدّد وحده أبدًا. حين يقترب الشهر من نهايته تستطيع شراء شهر آخر إن أردت."),
                                             QStringLiteral("It never renews by itself. Near the end of the month you can buy another one if you want.")),
                                         11));
    if (s->forSale()) {
        buy_ = live_ui::filledButton(this);
        buy_->setObjectName(QStringLiteral("zenvarProBuy"));
        buy_->setText(pay_.busy() ? QStringLiteral("…") : pro_rules::buyLabel(*s));
        buy_->setEnabled(!pay_.busy());
        connect(buy_, &QAbstractButton::clicked, this, [this] { buy(); });
        body_->addWidget(buy_);
    }
    if (s->isPro) {
        body_->addSpacing(18);
        auto* area = new QWidget;
        area->setObjectName(QStringLiteral("zenvarProInsightsArea"));
        insights_ = new QVBoxLayout(area);
        insights_->setContentsMargins(0, 0, 0, 0);
        body_->addWidget(area);
        bindInsights();
    }
    body_->addStretch();
}

void ZenvarProSheet::bindInsights() {
    if (insightsBound_) {
        showInsights(container_.read(zenvarProInsightsProvider));
        return;
    }
    insightsBound_ = true;
    di::bindTo<di::AsyncValue<ZenvarProInsights>>(bindings_, container_, zenvarProInsightsProvider, [this](const auto& v) { showInsights(v); });
}

void ZenvarProSheet::showInsights(const di::AsyncValue<ZenvarProInsights>& value) {
    if (!insights_) return;
    live_ui::clearLayout(insights_);
    const ZenvarProInsights* in = value.valueOrNull();
    if (!in) {
        QWidget* w = value.hasError() ? static_cast<QWidget*>(live_ui::mutedLabel(pro_rules::failureText(), 13)) : live_ui::spinner();
        w->setObjectName(value.hasError() ? QStringLiteral("zenvarProInsightsFailed") : QStringLiteral("zenvarProInsightsLoading"));
        insights_->addWidget(w, 0, Qt::AlignCenter);
        return;
    }
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("zenvarProInsights"));
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(live_ui::label(tr2(QStringLiteral("أرقامك"), QStringLiteral("Your numbers")), 16, true));
    v->addWidget(new ZenvarProChart(in->days));
    v->addWidget(live_ui::mutedLabel(tr2(QStringLiteral("المشاهدات يومًا بيوم في آخر ٣٠ يومًا"), QStringLiteral("Views day by day over the last 30 days")), 11));
    auto* facts = new QGridLayout;
    facts->setSpacing(10);
    const std::pair<QString, QString> tiles[] = {
        {QString::number(in->totalViews()), tr2(QStringLiteral("مشاهدة"), QStringLiteral("views"))},
        {QString::number(in->totalPresses()), tr2(QStringLiteral("ضغطة على الزرّ"), QStringLiteral("button presses"))},
        {QString::number(in->uniqueViewers), tr2(QStringLiteral("شخص شاهدك"), QStringLiteral("people watched you"))},
        {QString::number(in->newFollowers), tr2(QStringLiteral("متابع جديد"), QStringLiteral("new followers"))},
        {pro_rules::bestHourText(in->bestHour), tr2(QStringLiteral("أفضل ساعة للنشر"), QStringLiteral("Best hour to post"))},
    };
    int i = 0;
    for (const auto& [value, caption] : tiles) {
        facts->addWidget(proFact(value, caption), i / 2, i % 2, Qt::AlignLeading);
        ++i;
    }
    v->addLayout(facts);
    insights_->addWidget(column);
}

QCoro::Task<> ZenvarProSheet::buy() { return runBuy(QPointer<ZenvarProSheet>(this), &container_); }

QCoro::Task<> ZenvarProSheet::runBuy(QPointer<ZenvarProSheet> self, di::ProviderContainer* container) {
    const di::LiveContainer live(container);
    if (!self || !self->status_ || !self->status_->forSale() || self->pay_.busy()) co_return;
    const ZenvarProStatus plan = *self->status_;
    AppConfirmDialogOptions ask;
    ask.message = pro_rules::confirmText(plan);
    ask.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    ask.confirmLabel = tr2(QStringLiteral("اشترك"), QStringLiteral("Subscribe"));
    const bool yes = co_await live_ui::confirm(QPointer<QWidget>(self.data()), ask, QStringLiteral("zenvarProConfirmBuy"));
    if (!yes || !self) co_return;
    auto repository = container->read(zenvarProRepositoryProvider);
    const MoneyIntent intent{QStringLiteral("ZENVAR_PRO_PAY"), QStringLiteral("self"), QString::number(plan.priceMinor),
                             QString::number(plan.periodDays)};
    self->pay_.setNewPaymentWords(&zenvarProNewPaymentWords);
    auto task = self->pay_.run<bool>(intent, [repository](QString key) { return moneyWriteCompleted(repository->subscribe(key)); });
    const MoneyWriteResult<bool> r = co_await std::move(task);
    if (r.silent) co_return;
    if (r.done()) {
        live.invalidate(zenvarProStatusProvider);
        live.invalidate(zenvarProInsightsProvider);
        if (self) showAppSnack(self, tr2(QStringLiteral("صرت محترفًا. شارتك ظاهرة الآن"), QStringLiteral("You are Pro now. Your badge is showing")));
        co_return;
    }
    if (!self) co_return;
    if (r.unknown()) {
        container->invalidate(zenvarProStatusProvider);
        showAppSnack(self, moneyOutcomeUnknownText());
        co_return;
    }
    if (!r.error) co_return;
    try {
        std::rethrow_exception(r.error);
    } catch (const ZenvarProException& e) {
        if (e.cancelled()) co_return;
        showAppSnack(self, ServerRefusals::forError(e, RuntimeLocalizations::localeCode()).value_or(pro_rules::failureText()));
    } catch (...) {
        showAppSnack(self, pro_rules::failureText());
    }
}

QCoro::Task<> showZenvarProSheet(QPointer<QWidget> context, di::ProviderContainer* container) {
    if (!context || !container) co_return;
    auto builder = [container](ModalOverlay*) -> QWidget* { return new ZenvarProSheet(*container); };
    co_await showAppBottomSheet(context, builder);
}

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString zenvarProNewPaymentWords(const MoneyIntent& i, const QDateTime& at) {
    return newPaymentStepWords(tr2(QStringLiteral("اشتراك سابق في زنفار برو"), QStringLiteral("An earlier Zenvar Pro subscription")),
                               i.amount, at, tr2(QStringLiteral("هل تشترك مرة أخرى؟"), QStringLiteral("Subscribe again?")));
}
