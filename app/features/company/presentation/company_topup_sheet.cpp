/*
 * Runs a card top-up of the company treasury from typed amount to credited money. start() checks
 * the amount and hands it to runStart, which asks for a checkout order, opens its payment page and
 * starts a timer. Each tick calls check(), and runCheck asks whether the order has been credited,
 * closing the sheet once it has. The flags starting_, waiting_ and closing_ carry the state
 * between these steps, and render() shows the first two. The coroutines can outlive the sheet, so
 * they reach it through a QPointer that is tested after a wait.
 */
#include "app/features/company/presentation/company_topup_sheet.h"
#include "app/features/company/presentation/treasury/settle_sheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_intents.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/presentation/company_texts.h"
#include "app/platform/platform_providers.h"

namespace {


QString topupIntroText(bool waiting) {
    if (waiting)
        return tr2(QStringLiteral("أكمل الدفع في الصفحة التي فُتحت. ننتظر وصول المبلغ إلى الخزينة…"),
                   QStringLiteral("Finish the payment in the page that opened. Waiting for the amount to reach the treasury…"));
    return tr2(QStringLiteral("اكتب المبلغ، وتُفتح صفحة الدفع الآمنة. بعد الدفع يُضاف المبلغ إلى خزينة الشركة تلقائيًا."),
               QStringLiteral("Enter the amount and the secure payment page opens. Once paid, the amount is added to the company treasury automatically."));
}

QString topupPageFailedText() { return tr2(QStringLiteral("تعذّر فتح صفحة الدفع"), QStringLiteral("Could not open the payment page")); }

// Codes by which the server says card top-ups are not offered for this company.
bool topupNotOffered(const QString& code) {
    // Compared exactly, in the mixed case written here. A code in this list gets the server's text
    // or "not available right now" instead of going through companySetupErrorText, whose last
    // resort is a vaguer sentence.
    static const QStringList codes{QStringLiteral("card_unavailable"), QStringLiteral("NOT_IMPLEMENTED"),
                                   QStringLiteral("ROUTE_NOT_FOUND"), QStringLiteral("not_found"),
                                   QStringLiteral("FUNDING_CAPABILITY_UNSUPPORTED"), QStringLiteral("VAULT_SEGMENT_NOT_FOUND")};
    return codes.contains(code);
}

}  // namespace

// Accepts Arabic as well as Latin digits and separators by rewriting them first, since the pattern
// knows only 0-9 and the point. "١٬٢٥٠٫٥" becomes 1250.5 and then 125050. Unlike
// companyDealAmountMinor it takes no sign and refuses a third decimal instead of rounding it.
std::optional<qint64> topupAmountToMinor(const QString& typed) {
    QString t = typed.trimmed();
    t.remove(QLatin1Char(',')).remove(QChar(0x066C));
    t.replace(QChar(0x066B), QLatin1Char('.'));
    for (QChar& ch : t)
        if (ch.unicode() >= 0x0660 && ch.unicode() <= 0x0669) ch = QChar(u'0' + (ch.unicode() - 0x0660));
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,9})(?:\\.([0-9]{1,2}))?$"));
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const qint64 pounds = m.captured(1).toLongLong();
    // Padded on the right, so .5 counts as 50; with no decimals the capture is empty and becomes
    // 00.
    const QString piastres = m.captured(2).leftJustified(2, QLatin1Char('0'));
    return pounds * 100 + piastres.toLongLong();
}

CompanyTopupSheet::CompanyTopupSheet(di::ProviderContainer& c, QString companyId, QWidget* parent)
    : QWidget(parent), container_(&c), companyId_(std::move(companyId)), topup_(c.read(moneyIntentsProvider)) {
    setObjectName(QStringLiteral("companyTopupSheet"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 24);
    l->setSpacing(12);
    l->addWidget(domain_look::text(tr2(QStringLiteral("اشحن الخزينة بالبطاقة"), QStringLiteral("Top up the treasury by card")), 17, 700, 1,
                                   domain_look::textMain()));
    intro_ = domain_look::text(topupIntroText(false), 13, 400, 4, domain_look::textSecondary());
    intro_->setObjectName(QStringLiteral("companyTopupIntro"));
    l->addWidget(intro_);
    spinner_ = centredSpinner(72, AppSpinner::Look{});
    l->addWidget(spinner_);

    form_ = new QWidget;
    auto* f = new QVBoxLayout(form_);
    f->setContentsMargins(0, 0, 0, 0);
    f->setSpacing(10);
    amount_ = new QLineEdit;
    amount_->setObjectName(QStringLiteral("companyTopupAmount"));
    amount_->setPlaceholderText(tr2(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("Amount in EGP")));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amount_->setMinimumHeight(40);
    f->addWidget(amount_);
    start_ = new IconLabelButton(tr2(QStringLiteral("ادفع بالبطاقة"), QStringLiteral("Pay by card")));
    start_->setObjectName(QStringLiteral("companyTopupStart"));
    start_->setMinimumHeight(44);
    styleAsGoldButton(start_);
    symbols::setButtonIcon(start_, QStringLiteral("credit_card"));
    connect(start_, &QPushButton::clicked, this, [this] { start(); });
    connect(amount_, &QLineEdit::returnPressed, this, [this] { start(); });
    f->addWidget(start_);
    l->addWidget(form_);
    l->addStretch(1);

    // A child of the sheet: closing the sheet ends the checks with it.
    timer_ = new QTimer(this);
    timer_->setInterval(kCheckEveryMs);
    connect(timer_, &QTimer::timeout, this, [this] { check(); });
    render();
}

// The one place where the flags reach the widgets, so change a flag first and then call this.
// Starting only disables the button; waiting replaces the form with the spinner.
void CompanyTopupSheet::render() {
    intro_->setText(topupIntroText(waiting_));
    spinner_->setVisible(waiting_);
    form_->setVisible(!waiting_);
    start_->setEnabled(!starting_);
}

void CompanyTopupSheet::start() {
    // Needed besides the disabled button, because Enter in the amount field also leads here while
    // a start is under way.
    if (starting_ || waiting_) return;
    const std::optional<qint64> minor = topupAmountToMinor(amount_->text());
    // An amount that cannot be read says so; the minimum text is for amounts below it.
    if (!minor) {
        showAppSnack(this, companyUnreadableAmountText());
        return;
    }
    // Both bounds are themselves allowed: 1 gives 100 and passes, 0.99 gives 99 and is told the
    // minimum.
    if (*minor < kCompanyTopupMinMinor) {
        showAppSnack(this, companyTopupBelowMinimumText());
        return;
    }
    if (*minor > kCompanyTopupMaxMinor) {
        showAppSnack(this, companyTopupAboveMaximumText());
        return;
    }
    // Set before the call because a QCoro task runs at once up to its first suspension. If
    // runStart failed that early, setting the flag afterwards would undo its reset and leave the
    // button disabled.
    starting_ = true;
    render();
    auto t = runStart(this, window(), container_, companyId_, *minor);
    Q_UNUSED(t);
}

// Static, with all it needs passed in, since the sheet may be closed during either wait. The
// window is passed too, so that a message still has somewhere to appear when the sheet is gone.
QCoro::Task<> CompanyTopupSheet::runStart(QPointer<CompanyTopupSheet> self, QPointer<QWidget> window, di::ProviderContainer* c,
                                          QString companyId, qint64 amountMinor) {
    std::shared_ptr<CompanySetupRepository> repo = c->read(companySetupRepositoryProvider);
    std::shared_ptr<platform::SystemOpener> opener = c->read(platform::systemOpenerProvider);
    const auto say = [&](const QString& text) {
        if (QWidget* where = self ? static_cast<QWidget*>(self) : window.data()) showAppSnack(where, text);
    };
    const auto stopStarting = [&] {
        if (!self) return;
        self->starting_ = false;
        self->render();
    };
    // The checkout is asked for under the top-up's key: a press again, from here or a sheet
    // opened again, while it is under way or after a lost answer asks for the same order.
    self->topup_.setNewPaymentWords(&companyNewPaymentWords);
    // Company and amount are part of what identifies the payment, so another amount is a different
    // top-up. The lambda holds its own copy of the repository pointer, keeping it alive during the
    // request.
    auto run = self->topup_.run<CompanyTopup>({QStringLiteral("company-topup"), companyId, QString::number(amountMinor), QString()},
                                              [repo, companyId, amountMinor](QString key) { return repo->createTopup(companyId, amountMinor, key); });
    const MoneyWriteResult<CompanyTopup> r = co_await std::move(run);
    if (r.silent) co_return;
    CompanyTopup topup = r.value.value_or(CompanyTopup{});
    if (r.unknown()) {
        // The order may exist: the same press again asks for it under the same key.
        say(moneyOutcomeUnknownText());
        stopStarting();
        co_return;
    }
    try {
        // A failure is thrown again so that the handlers can sort it by type; one that carries no
        // exception is treated as network_error.
        if (!r.done()) {
            if (r.error) std::rethrow_exception(r.error);
            throw CompanyException(QStringLiteral("network_error"));
        }
    } catch (const CompanyException& e) {
        const QString code = e.code();
        if (self) {
            if (topupNotOffered(code))
                say(ServerRefusals::forError(e, RuntimeLocalizations::localeCode())
                        .value_or(tr2(QStringLiteral("الدفع بالبطاقة غير متاح الآن"), QStringLiteral("Card payment is not available right now"))));
            else
                say(companySetupErrorText(code));
        }
        stopStarting();
        co_return;
    } catch (...) {
        stopStarting();
        co_return;
    }
    // Only the secure page is opened; any other address is refused as a page that failed to open.
    const QUrl page(topup.checkoutUrl);
    bool opened = false;
    // An empty address, plain http or an https address without a host leaves opened false, and the
    // opener is never called.
    if (page.scheme() == u"https" && !page.host().isEmpty()) {
        auto opening = opener->openLink(page);
        opened = co_await std::move(opening) == platform::OpenOutcome::opened;
    }
    if (!opened) {
        say(topupPageFailedText());
        stopStarting();
        co_return;
    }
    if (!self) co_return;
    // The order id and a zero count must be in place before ticks arrive, as check() reads both.
    // The first check comes one interval after the timer starts.
    self->orderId_ = topup.orderId;
    self->starting_ = false;
    self->waiting_ = true;
    self->checks_ = 0;
    self->timer_->start();
    self->render();
}

void CompanyTopupSheet::check() {
    if (!waiting_ || closing_) return;
    // The cap: a wait makes at most this many checks, even while answers are still out.
    if (checks_ >= kChecksPerWait) {
        timer_->stop();
        return;
    }
    // Counted when sent, not when answered: ticks do not wait for earlier answers, so several
    // checks can be out together.
    ++checks_;
    auto t = runCheck(this, container_, container_->read(companySetupRepositoryProvider), companyId_, orderId_);
    Q_UNUSED(t);
}

QCoro::Task<> CompanyTopupSheet::runCheck(QPointer<CompanyTopupSheet> self, di::ProviderContainer* c,
                                          std::shared_ptr<CompanySetupRepository> repo, QString companyId, QString orderId) {
    bool credited = false;
    try {
        auto task = repo->topupCredited(std::move(companyId), std::move(orderId));
        credited = co_await std::move(task);
    } catch (...) {
        credited = false;  // a failed check is one that saw nothing yet
    }
    if (!self) co_return;
    // Another check has already seen the credit. Leaving here keeps a late answer from showing the
    // message and asking to close a second time.
    if (self->closing_) {
        self->timer_->stop();
        co_return;
    }
    if (credited) {
        self->closing_ = true;
        self->timer_->stop();
        refreshCompanyMoneyViews(*c);
        showAppSnack(self, tr2(QStringLiteral("أُضيف المبلغ إلى خزينة الشركة"), QStringLiteral("The amount was added to the company treasury")));
        Q_EMIT self->closeRequested();
        co_return;
    }
    // Comes after the credited test, so the last answer can still succeed. Once the final check is
    // sent, the first answer without a credit brings the form back; a later one that reports the
    // credit still closes the sheet.
    if (self->waiting_ && self->checks_ >= kChecksPerWait) {
        self->timer_->stop();
        self->waiting_ = false;
        self->render();
    }
}

ModalOverlay* showCompanyTopupSheet(QWidget* context, di::ProviderContainer& c, const QString& companyId) {
    // The builder and the sheet keep this pointer, so the container must outlive them.
    di::ProviderContainer* container = &c;
    return openAppBottomSheet(
        context,
        [container, companyId](ModalOverlay* sheet) -> QWidget* {
            auto* w = new CompanyTopupSheet(*container, companyId);
            QObject::connect(w, &CompanyTopupSheet::closeRequested, sheet, [sheet] { sheet->close(QVariant()); });
            return w;
        },
        std::nullopt, std::nullopt);
}
