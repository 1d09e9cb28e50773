/*
 * Shows the landing page of the company workspace. Provider bindings call rebuild(), which reads
 * the membership and balances afresh and makes new content for one of four cases: loading, failed,
 * no membership, or a membership with its figures. Without a membership the page holds a start
 * card, which has its own binding to the set-up state and replaces its panel on each change. Only
 * the quick actions survive a rebuild; they are hidden rather than deleted when no membership is
 * there.
 */
#include "app/features/company/presentation/company_home_screen.h"

#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/presentation/company_frame.h"
#include "app/features/company/presentation/company_texts.h"
#include "app/features/workspaces/presentation/controllers/workspace_controller.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace {

const QColor kHomeAmber(0xE5, 0x9B, 0x47);
const QColor kHomeRed(0xFF, 0x52, 0x52);
const QColor kHomeGreen(0x4D, 0xD2, 0xB5);

QString companyLoadFailedText() { return tr2(QStringLiteral("تعذّر تحميل بيانات الشركة"), QStringLiteral("Could not load the company")); }

// Each figure is optional and is handed to moneyFromMinor as it is, together with the one currency
// of the balances, so a missing amount still gets its row.
QWidget* companyTreasuryPanel(const CompanyBalances& b) {
    auto* panel = new DomainPanel(tr2(QStringLiteral("النظرة العامة"), QStringLiteral("Overview")));
    panel->setObjectName(QStringLiteral("companyTreasuryPanel"));
    QVBoxLayout* l = panel->body();
    // Captures `l` and `b` by reference, which holds only because the lambda is used up before
    // this function returns.
    const auto row = [&](const QString& ar, const QString& en, const std::optional<QString>& v) {
        l->addWidget(new DomainStatRow(tr2(ar, en), moneyFromMinor(v, b.currency)));
    };
    row(QStringLiteral("الرصيد التشغيلي"), QStringLiteral("Operational balance"), b.operational);
    row(QStringLiteral("محجوز في الضمان"), QStringLiteral("Held in escrow"), b.escrowAllocation);
    row(QStringLiteral("حساب الرسوم"), QStringLiteral("Fee account"), b.feeAccount);
    row(QStringLiteral("في طريقه للتسوية"), QStringLiteral("On its way to settlement"), b.settlementHolding);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    l->addWidget(rule);
    row(QStringLiteral("حدّ اليوم"), QStringLiteral("Daily limit"), b.dailyLimitMinor);
    row(QStringLiteral("صُرف اليوم"), QStringLiteral("Spent today"), b.todaySpentMinor);
    return panel;
}

}  // namespace

// A state not listed here comes back unchanged, so a new one such as "PAUSED" is shown as the raw
// word instead of an empty row.
QString companyAccountStateLabel(const QString& state) {
    if (state == u"ACTIVE") return tr2(QStringLiteral("نشط"), QStringLiteral("Active"));
    if (state == u"SUSPENDED") return tr2(QStringLiteral("موقوف"), QStringLiteral("Suspended"));
    if (state == u"UNDER_REVIEW") return tr2(QStringLiteral("قيد المراجعة"), QStringLiteral("Under review"));
    if (state == u"RESTRICTED") return tr2(QStringLiteral("مقيَّد"), QStringLiteral("Restricted"));
    if (state == u"CLOSED") return tr2(QStringLiteral("مغلق"), QStringLiteral("Closed"));
    return state;
}

CompanyStartCard::CompanyStartCard(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("companyStartCard"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    di::bindTo<di::AsyncValue<CompanySetup>>(bindings_, c, companySetupProvider, [this, &c](const di::AsyncValue<CompanySetup>& v) {
        // Loading, failed or without a profile: the status counts as absent.
        std::optional<QString> status;
        std::optional<QString> reason;
        // All of these must hold before the profile is read. An error counts on its own, so a
        // failed reload gives no status even if an older value is still held.
        if (!v.isLoading() && !v.hasError() && v.valueOrNull() && v.valueOrNull()->profile) {
            status = v.valueOrNull()->profile->kycDocsStatus;
            reason = v.valueOrNull()->profile->kycRejectReason;
        }
        const QString intro = tr2(
            QStringLiteral("اشترِ من مورّديك بضمان CorvelPay: المال لا يصل المورّد إلّا بعد أن تستلم. وموظفك يطلب، وأنت توافق، وكلّ جنيه مسجّل. أدخل بيانات شركتك وصوّر سجلّها التجاري وبطاقتها الضريبية، ونراجعها."),
            QStringLiteral("Buy from your suppliers under Corvel Pay's guarantee: the supplier is paid only after you receive. Your staff ask, you approve, and every pound is on record. Enter your company's details and photograph its commercial register and tax card, and we review them."));
        QString text = intro;
        QColor color = domain_look::textSecondary();
        std::optional<QString> button;
        // The status picks text, colour and button together. "DOCS_SUBMITTED" leaves `button`
        // empty, so the card then offers no way into the set-up; "REJECTED" shows the reason, or a
        // dash when none was given; no status and any unlisted status both keep the intro text and
        // differ only in the button's label.
        if (!status) {
            button = tr2(QStringLiteral("أنشئ شركتك"), QStringLiteral("Create your company"));
        } else if (*status == u"DOCS_SUBMITTED") {
            text = tr2(QStringLiteral("مستندات شركتك قيد المراجعة. سنخبرك فور قبولها."),
                       QStringLiteral("Your company papers are under review. We will tell you as soon as they are accepted."));
            color = kHomeAmber;
        } else if (*status == u"REJECTED") {
            text = tr2(QStringLiteral("لم نقبل مستندات شركتك بعد: "), QStringLiteral("We could not accept your company papers yet: ")) +
                   reason.value_or(QStringLiteral("—"));
            color = kHomeRed;
            button = tr2(QStringLiteral("عدّل وأرسل من جديد"), QStringLiteral("Fix and send again"));
        } else {
            button = tr2(QStringLiteral("أكمل بيانات شركتك"), QStringLiteral("Continue your company setup"));
        }
        auto* panel = new DomainPanel(tr2(QStringLiteral("افتح حساب شركتك"), QStringLiteral("Open your company account")));
        QWidget* body = domain_look::text(text, 13, 500, 12, color);
        body->setObjectName(QStringLiteral("companyStartText"));
        panel->body()->addWidget(body);
        if (button) {
            auto* b = new IconLabelButton(QStringLiteral("business"), *button);
            b->setObjectName(QStringLiteral("companyStart"));
            b->setMinimumHeight(40);
            // The panel is the connection's context, so the link goes when the panel is replaced.
            // The container is captured by reference and must outlive the card.
            QObject::connect(b, &QPushButton::clicked, panel, [&c] { workspace_ui::pushNamed(c, QStringLiteral("company-setup")); });
            panel->body()->addWidget(b);
        }
        // The old panel goes before the new one is added, so the layout holds one at a time. On
        // the first call `shown_` is null and the delete does nothing.
        delete shown_;
        shown_ = panel;
        layout_->addWidget(panel);
        workspace_ui::showWithParent(panel);
    });
}

CompanyOverviewScreen::CompanyOverviewScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), container_(&c) {
    setObjectName(QStringLiteral("companyOverviewScreen"));
    // scrollPage hands the page's inner column back through `column_`, so this has to run before
    // the column is used below and before any rebuild().
    QScrollArea* page = workspace_ui::scrollPage(&column_);
    column_->setContentsMargins(16, 12, 16, 24);
    column_->setSpacing(12);
    frameCompanyScreen(this, c,
                       {tr2(QStringLiteral("النظرة العامة"), QStringLiteral("Overview")), page, QStringLiteral("company.home"),
                        QStringLiteral("companyRefresh"), [this] {
                            // Both are dropped because the page shows both: the membership decides
                            // which case applies, and the balances fill the treasury panel.
                            container_->invalidate(myCompaniesProvider);
                            container_->invalidate(companyBalancesProvider);
                        }});

    // The three bindings ignore the value they are given, as rebuild() reads the providers itself.
    // The active workspace is watched for the quick actions, which can be absent at first and are
    // tried again on each rebuild.
    di::bindTo<di::AsyncValue<std::optional<CompanyMembership>>>(bindings_, c, currentCompanyProvider, [this](const auto&) { rebuild(); });
    di::bindTo<di::AsyncValue<std::optional<CompanyBalances>>>(bindings_, c, companyBalancesProvider, [this](const auto&) { rebuild(); });
    di::bindTo<std::optional<DomainWorkspace>>(bindings_, c, activeWorkspaceProvider, [this](const auto&) { rebuild(); });
}

// Builds the whole content off to the side and swaps it in on the last line, so every branch only
// has to add to `l`.
void CompanyOverviewScreen::rebuild() {
    di::ProviderContainer& c = *container_;
    const auto& current = c.read(currentCompanyProvider);
    auto* content = new QWidget;
    auto* l = new QVBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    // There are two levels of absence here. A null pointer means no value has arrived, so an error
    // or a spinner is shown; a pointer to an empty optional means the answer came and the user has
    // no company.
    if (const auto* membership = current.valueOrNull(); !membership) {
        if (current.hasError()) {
            auto* msg = new DomainMessage(companyLoadFailedText(), [&c] { c.invalidate(myCompaniesProvider); }, QStringLiteral("cloud_off"));
            msg->setObjectName(QStringLiteral("companyHomeError"));
            l->addWidget(msg);
        } else {
            l->addWidget(centredSpinner(160, AppSpinner::Look{}));
        }
    } else if (!*membership) {
        l->addWidget(new CompanyStartCard(c));
    } else {
        const CompanyMembership& m = **membership;
        auto* panel = new DomainPanel(m.companyName.value_or(QStringLiteral("—")));
        panel->setObjectName(QStringLiteral("companyPanel"));
        panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("الدور"), QStringLiteral("Role")), companyRoleLabel(m.myRole)));
        if (m.accountState) {
            panel->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("حالة الحساب"), QStringLiteral("Account status")),
                                                       companyAccountStateLabel(*m.accountState),
                                                       *m.accountState == u"ACTIVE" ? kHomeGreen : kHomeAmber));
        }
        l->addWidget(panel);
        const auto& balances = c.read(companyBalancesProvider);
        // The same two levels as for the membership: a value that came back empty adds no panel
        // and no message. A balances failure stays below the company panel, which remains visible,
        // and its retry reloads the balances alone.
        if (const auto* b = balances.valueOrNull()) {
            if (*b) l->addWidget(companyTreasuryPanel(**b));
        } else if (balances.hasError()) {
            auto* msg = new DomainMessage(companyLoadFailedText(), [&c] { c.invalidate(companyBalancesProvider); });
            msg->setObjectName(QStringLiteral("companyBalancesError"));
            l->addWidget(msg);
        } else {
            l->addWidget(centredSpinner(72, AppSpinner::Look{}));
        }
    }
    // Takes up the spare height, so the panels keep to the top.
    l->addStretch(1);
    // Above the content, made once: the content below is new on each reload.
    if (!quickActions_ && current.valueOrNull() && *current.valueOrNull()) {
        // ofActive may give null. The member then stays null and the next rebuild tries again;
        // once made, the widget is kept and not inserted twice.
        quickActions_ = WorkspaceQuickActions::ofActive(c);
        if (quickActions_) column_->insertWidget(0, quickActions_);
    }
    // Follows the membership on every rebuild, so the actions vanish with it and come back as the
    // same widget.
    if (quickActions_) quickActions_->setVisible(current.valueOrNull() && *current.valueOrNull());
    workspace_ui::replaceIn(column_, content_, content);
}
