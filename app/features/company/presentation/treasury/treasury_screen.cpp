/*
 * Shows the company's treasury as one scrolling column: figures on top, then reports, integration
 * keys and the external withdrawal. The figures follow the membership and balances providers and
 * are rebuilt whole when either changes, while the panels below are built once and keep their
 * state. The reports panel runs its own request: generate() takes the company and the period,
 * marks itself busy and starts a coroutine, which stores a result or an error and calls render().
 * The sheets open over the screen with the same container.
 */
#include "app/features/company/presentation/treasury/treasury_screen.h"
#include "app/core/money/display_formats.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/treasury_providers.h"
#include "app/features/company/domain/treasury_rules.h"
#include "app/features/company/presentation/company_frame.h"
#include "app/features/company/presentation/company_topup_sheet.h"
#include "app/features/company/presentation/treasury/api_key_sheet.h"
#include "app/features/company/presentation/treasury/settle_sheet.h"
#include "app/features/company/presentation/treasury/treasury_look.h"
#include "app/features/company/presentation/treasury/treasury_texts.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace {

// The chips appear in this order. Each code serves as the report type sent to the repository, the
// key of its label and the end of the chip's object name, as in reportType_FEES.
const char* const kTreasuryReportTypes[] = {"DAILY_BALANCE", "MONTHLY_STATEMENT", "TRANSACTIONS", "DISPUTES", "FEES", "SETTLEMENTS"};

// Amounts arrive as text in minor units, and the currency is fixed to EGP for the whole screen.
QString treasuryMoney(const QString& minor) { return moneyFromMinor(minor, QStringLiteral("EGP")); }

QWidget* treasuryGap() {
    auto* gap = new QWidget;
    gap->setFixedHeight(8);
    return gap;
}

// One segment's name, its last movement if it has one, and its total. The names take the stretch,
// which pushes the total to the far end.
QWidget* treasurySegmentRow(const VaultSegment& s) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("treasurySegment_") + s.segment);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 2, 0, 2);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(domain_look::text(companySegmentLabel(s.segment), 12, 500, 2, domain_look::textSecondary()));
    if (const auto moved = companySegmentMovementLabel(s.lastReason)) names->addWidget(domain_look::text(*moved, 11, 400, 2, domain_look::textMuted()));
    h->addLayout(names, 1);
    // The amount is kept left to right in both its text and its widget, so an Arabic layout does
    // not reorder its sign, digits and currency.
    AppText* total = domain_look::text(moneyLeftToRight(treasuryMoney(s.totalMinor)), 13, 700, 1, domain_look::textMain());
    total->setLayoutDirection(Qt::LeftToRight);
    h->addWidget(total);
    return row;
}

}  // namespace

TreasuryReportsPanel::TreasuryReportsPanel(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("treasuryReportsPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new DomainPanel(tr2(QStringLiteral("التقارير"), QStringLiteral("Reports")));
    outer->addWidget(panel);
    panel->body()->addWidget(treasury_look::note(tr2(QStringLiteral("يُصدَر التقرير عن آخر ثلاثين يومًا."), QStringLiteral("The report covers the last thirty days.")),
                                                 domain_look::textSecondary()));
    auto* strip = new QWidget;
    auto* chips = new QHBoxLayout(strip);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(6);
    for (const char* t : kTreasuryReportTypes) {
        const QString type = QString::fromLatin1(t);
        QPushButton* chip = treasury_look::chip(reportTypeLabel(type), QStringLiteral("reportType_") + type);
        // The type is captured by value, since the loop's variable is gone by the time of a click.
        connect(chip, &QPushButton::clicked, this, [this, type] { chooseType(type); });
        chips->addWidget(chip);
        chips_[type] = chip;
    }
    chips->addStretch(1);
    auto* scroller = new QScrollArea;
    scroller->setWidget(strip);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    // A strip: it scrolls across by the wheel and by the keyboard's focus, with no bar under it.
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Measured after the chips are in, as the hint depends on them. Chips are at least 34 high, so
    // the strip gets 38 or more.
    scroller->setFixedHeight(strip->sizeHint().height() + 4);
    panel->body()->addWidget(scroller);
    errorText_ = treasury_look::note(QString(), treasury_look::red());
    errorText_->setObjectName(QStringLiteral("reportError"));
    panel->body()->addWidget(errorText_);
    resultText_ = treasury_look::note(QString(), treasury_look::teal());
    resultText_->setObjectName(QStringLiteral("reportResult"));
    panel->body()->addWidget(resultText_);
    generate_ = treasury_look::button(tr2(QStringLiteral("أصدر التقرير"), QStringLiteral("Generate the report")), QStringLiteral("assessment"),
                                      QStringLiteral("generateReport"));
    generate_->setFlat(true);
    connect(generate_, &QPushButton::clicked, this, [this] { generate(); });
    panel->body()->addWidget(generate_);
    // Must come last: render() touches the chips, both texts and the button, and those pointers
    // have no value before the lines above set them.
    render();
}

// A shown result belongs to the type it was made for, so choosing a type clears it.
void TreasuryReportsPanel::chooseType(const QString& type) {
    type_ = type;
    result_.reset();
    render();
}

// Puts the panel's fields on screen and changes none of them. Whoever changes type_, result_,
// error_ or generating_ calls it afterwards.
void TreasuryReportsPanel::render() {
    // All chips are marked again, so one stays chosen. Clicking the chosen chip unchecks it in Qt,
    // and this checks it again.
    for (const auto& [type, chip] : chips_) treasury_look::markChip(chip, type == type_);
    errorText_->setText(error_.value_or(QString()));
    errorText_->setVisible(error_.has_value());
    if (result_) resultText_->setText(tr2(QStringLiteral("صدر التقرير: "), QStringLiteral("Report generated: ")) + *result_);
    resultText_->setVisible(result_.has_value());
    generate_->setEnabled(!generating_);
    treasury_look::setButtonBusy(generate_, generating_, tr2(QStringLiteral("أصدر التقرير"), QStringLiteral("Generate the report")));
}

// Starts one report at a time: a call during a running one returns at once. Without a known
// company it also returns, before any state changes, so the panel looks as it did.
void TreasuryReportsPanel::generate() {
    if (generating_) return;
    const std::optional<QString> company = treasury_look::currentCompanyId(*container_);
    if (!company) return;
    // The provider holds a function, not a time, hence the second pair of brackets. Both ends of
    // the period come from this single reading.
    const QDateTime now = container_->read(companyTreasuryClockProvider)();
    // Thirty days of 86,400 seconds make 2,592,000. From 2026-12-16T10:00Z this gives
    // 2026-11-16T10:00Z.
    const QDateTime from = now.addSecs(-2'592'000);
    // Busy is set and the old outcome cleared before the coroutine starts. A QCoro task runs at
    // once up to its first wait and could even finish inside the call, so setting these afterwards
    // could overwrite its outcome and leave the button busy.
    generating_ = true;
    error_.reset();
    result_.reset();
    render();
    auto t = runGenerate(this, container_, *company, treasury::isoDay(from, false), treasury::isoDay(now, true), type_);
    // Dropping the task does not stop it: the coroutine runs on to its end by itself.
    Q_UNUSED(t);
}

// Static, with its arguments taken by value, because the panel may be destroyed while the answer
// is awaited. The copies live in the coroutine, and the panel is reached through a QPointer that
// turns null when it goes.
QCoro::Task<> TreasuryReportsPanel::runGenerate(QPointer<TreasuryReportsPanel> self, di::ProviderContainer* c, QString companyId, QString from,
                                                QString to, QString type) {
    // Holding the shared pointer keeps the repository alive across the wait, whatever becomes of
    // the provider. The container is used here, before the wait, and not after it.
    std::shared_ptr<CompanyTreasuryRepository> repo = c->read(companyTreasuryRepositoryProvider);
    std::optional<CompanyReport> report;
    try {
        // The call itself is inside the try as well as the wait, so an exception thrown before any
        // task exists ends the same way. In both cases report stays empty, which is how failure is
        // told below.
        auto task = repo->generateReport(companyId, from, to, type);
        report = co_await std::move(task);
    } catch (...) {
        // One fixed text, whatever the failure.
    }
    // The panel may have closed during the wait; its members must not be touched before this
    // check.
    if (!self) co_return;
    self->generating_ = false;
    if (report) self->result_ = reportSummary(*report);
    else self->error_ = companyLoadFailedTreasuryText();
    self->render();
}

CompanyTreasuryScreen::CompanyTreasuryScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("companyTreasuryScreen"));
    QVBoxLayout* column = nullptr;
    QScrollArea* page = workspace_ui::scrollPage(&column);
    column->setContentsMargins(16, 12, 16, 24);
    column->setSpacing(12);
    // A place of its own for the figures, so a rebuild swaps this part and leaves the reports
    // panel below with its chosen type and any running request.
    figuresLayout_ = new QVBoxLayout;
    figuresLayout_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(figuresLayout_);
    column->addWidget(new TreasuryReportsPanel(c));

    auto* keys = new DomainPanel(tr2(QStringLiteral("مفاتيح الربط"), QStringLiteral("Integration keys")));
    keys->setObjectName(QStringLiteral("treasuryKeysPanel"));
    keys->body()->addWidget(treasury_look::note(tr2(QStringLiteral("مفتاحٌ يربط أنظمة شركتك بCorvel مباشرةً."),
                                                    QStringLiteral("A key that connects your company's systems to Corvel directly.")),
                                                domain_look::textSecondary()));
    QPushButton* openKey = treasury_look::button(tr2(QStringLiteral("مفتاحٌ جديد"), QStringLiteral("New key")), QStringLiteral("key"), QStringLiteral("openApiKey"));
    openKey->setFlat(true);
    connect(openKey, &QPushButton::clicked, this, [this] { openApiKeySheet(); });
    keys->body()->addWidget(openKey);
    column->addWidget(keys);

    auto* settle = new DomainPanel(tr2(QStringLiteral("السحب الخارجي"), QStringLiteral("External withdrawal")));
    settle->setObjectName(QStringLiteral("treasurySettlePanel"));
    settle->body()->addWidget(treasury_look::note(tr2(QStringLiteral("يخرج المال من خزينة الشركة إلى حسابٍ خارجي. للمالك وللمسؤول المالي فقط."),
                                                      QStringLiteral("Money leaves the company treasury for an outside account. Owner and finance only.")),
                                                  domain_look::textSecondary()));
    QPushButton* openSettle = treasury_look::button(tr2(QStringLiteral("اسحب"), QStringLiteral("Withdraw")), QStringLiteral("call_made"), QStringLiteral("openSettle"));
    styleAsGoldOutlineButton(openSettle);
    connect(openSettle, &QPushButton::clicked, this, [this] { openSettleSheet(); });
    settle->body()->addWidget(openSettle);
    column->addWidget(settle);
    column->addStretch(1);

    frameCompanyScreen(this, c, {tr2(QStringLiteral("الخزينة"), QStringLiteral("Treasury")), page, QStringLiteral("company.treasury"),
                                 QStringLiteral("companyTreasuryRefresh"), [this] { refresh(); }});
    // The membership decides whether the top-up button is there, and the balances fill the panels,
    // so either change rebuilds the block. The bindings come after figuresLayout_ is set, because
    // rebuildFigures() puts its content there.
    di::bindTo<di::AsyncValue<std::optional<CompanyMembership>>>(bindings_, c, currentCompanyProvider, [this](const auto&) { rebuildFigures(); });
    di::bindTo<di::AsyncValue<std::optional<DetailedBalances>>>(bindings_, c, companyDetailedBalancesProvider,
                                                                [this](const auto&) { rebuildFigures(); });
}

// Asks for the balances again and leaves the membership as it is. The new value reaches the screen
// through the binding above.
void CompanyTreasuryScreen::refresh() { container_->invalidate(companyDetailedBalancesProvider); }

// Builds a complete new block from what the two providers hold now, then swaps it for the old one.
// Nothing is updated in place, so no row of an earlier state can remain.
void CompanyTreasuryScreen::rebuildFigures() {
    di::ProviderContainer& c = *container_;
    auto* content = new QWidget;
    auto* l = new QVBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    const auto& value = c.read(companyDetailedBalancesProvider);
    // Three cases follow from this pointer. Null means loading or failed, and an error counts as
    // null even if a value is still held. A pointer to an empty optional means loaded with no
    // balances, which adds neither panels nor gaps. Otherwise the balances are there.
    const std::optional<DetailedBalances>* detail = value.hasError() ? nullptr : value.valueOrNull();
    const std::optional<QString> company = treasury_look::currentCompanyId(c);
    if (detail && *detail) {
        const DetailedBalances& d = **detail;
        auto* breakdown = new DomainPanel(tr2(QStringLiteral("أين مال الشركة"), QStringLiteral("Where the company's money is")));
        breakdown->setObjectName(QStringLiteral("treasuryBreakdown"));
        breakdown->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("المتاح للسحب"), QStringLiteral("Available to withdraw")), treasuryMoney(d.available),
                                                       treasury_look::teal()));
        breakdown->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("محجوز"), QStringLiteral("Held")), treasuryMoney(d.held), treasury_look::amber()));
        breakdown->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("قيد التسوية"), QStringLiteral("Pending settlement")), treasuryMoney(d.pending)));
        breakdown->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("رسوم"), QStringLiteral("Fees")), treasuryMoney(d.fees)));
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        breakdown->body()->addWidget(line);
        // The total is the record's own figure, not a sum of the rows above.
        breakdown->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("الإجمالي"), QStringLiteral("Total")), treasuryMoney(d.totalMinor)));
        l->addWidget(breakdown);
    } else if (!(detail && !*detail)) {
        l->addWidget(treasuryGap());  // loading or failed: a small gap, no message
    }
    // Depends on the company alone, so the top-up stays available while the balances load or after
    // they fail.
    if (company) {
        QPushButton* topup = treasury_look::button(tr2(QStringLiteral("اشحن الخزينة بالبطاقة"), QStringLiteral("Top up the treasury by card")),
                                                   QStringLiteral("credit_card"), QStringLiteral("treasuryTopup"));
        styleAsGoldButton(topup);
        connect(topup, &QPushButton::clicked, this, [this] { openTopupSheet(); });
        l->addWidget(topup);
    }
    if (detail && *detail && !(*detail)->segments.empty()) {
        auto* segments = new DomainPanel(tr2(QStringLiteral("أقسام الخزينة"), QStringLiteral("Treasury segments")));
        segments->setObjectName(QStringLiteral("treasurySegments"));
        for (const VaultSegment& s : (*detail)->segments) segments->body()->addWidget(treasurySegmentRow(s));
        l->addWidget(segments);
    } else if (!(detail && !*detail) && !(detail && *detail)) {
        // Reached when detail is null; balances with an empty segment list add nothing here.
        // Without a company, loading therefore shows two gaps of 8 with 12 between them, 28 in
        // all.
        l->addWidget(treasuryGap());
    }
    workspace_ui::replaceIn(figuresLayout_, figures_, content);
}

void CompanyTreasuryScreen::openSettleSheet() { showSettleSheet(this, *container_); }

void CompanyTreasuryScreen::openApiKeySheet() { showApiKeySheet(this, *container_); }

// The company is read again at the click, as it may have changed since the button was built. If
// there is none by then, no sheet opens.
void CompanyTreasuryScreen::openTopupSheet() {
    if (const auto company = treasury_look::currentCompanyId(*container_)) showCompanyTopupSheet(this, *container_, *company);
}
