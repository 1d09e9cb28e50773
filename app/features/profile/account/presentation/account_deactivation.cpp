/*
 * Walks the user through deleting the account and builds the card of staging shortcuts. The flow
 * talks to the user only through AccountDeactivationUi; the widget version here holds the page
 * weakly and turns each call into a no-op, or a "no", once the page is gone. In order, it stops on
 * a pending closure, looks into the vault, offers a download, asks for the final yes and sends the
 * request through AccountActionsController. Page checks between the awaits end the flow when the
 * user leaves, and refusal codes are turned into dialogs at the end.
 */
#include "app/features/profile/account/presentation/account_deactivation.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/named_route_pusher.h"
#include "app/features/profile/account/presentation/account_actions_controller.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/presentation/export/vault_export.h"

namespace {

// The dialogs are awaited while the user is free to leave, so each method tests the page before
// using it.
class AccountDeactivationWidgetUi : public AccountDeactivationUi {
public:
    explicit AccountDeactivationWidgetUi(QWidget* page) : page_(page) {}
    bool pageOpen() const override { return !page_.isNull(); }
    // A closed page answers false, which the flow reads as "not confirmed", so leaving can't count
    // as consent.
    QCoro::Task<bool> confirm(AppConfirmDialogOptions options) override {
        if (!page_) co_return false;
        auto ask = showAppConfirmDialog(page_, std::move(options));
        co_return co_await std::move(ask);
    }
    QCoro::Task<> info(QString title, QString message, AccountFeedbackTone tone, std::optional<QString> icon) override {
        if (!page_) co_return;
        auto dialog = showAccountInfoDialog(page_, title, message, tone, icon);
        co_await std::move(dialog);
    }
    void snack(QString message, AccountFeedbackTone tone) override {
        if (page_) showAccountSnack(page_, message, tone);
    }
    QCoro::Task<> exportVault() override {
        if (!page_) co_return;
        auto run = vaultExportAll(page_);
        co_await std::move(run);
    }

private:
    // Becomes null by itself when the page is destroyed; a raw pointer would dangle across the
    // awaits.
    QPointer<QWidget> page_;
};

// Shared by the check at the start and by the server's "closure_already_requested" answer, so both
// say the same. The reference stays valid because the awaiting flow holds the shared_ptr behind
// it.
QCoro::Task<> accountAlreadyRequested(AccountDeactivationUi& ui) {
    auto t = ui.info(tr2(QStringLiteral("الطلب مسجّل بالفعل"), QStringLiteral("Already requested")),
                     tr2(QStringLiteral("طلب حذف حسابك مسجّل بالفعل، وسيُنفَّذ خلال ٢٤ ساعة من تقديمه."),
                         QStringLiteral("Your deletion request is already recorded and runs within 24 hours of asking.")),
                     AccountFeedbackTone::info, std::nullopt);
    co_await std::move(t);
}

// A vault that cannot be read may still hold files, so it is offered all the same.
QCoro::Task<bool> accountVaultMayHoldFiles(std::shared_ptr<VaultRepository> vault) {
    try {
        auto t = vault->home();
        const VaultHome home = co_await std::move(t);
        // Only the recent list is looked at: empty means no offer, one entry is enough for it.
        co_return !home.recent.empty();
    } catch (...) {
        // Swallows the error on purpose: a failed read costs one extra question, while answering
        // false could let files be lost without a warning.
        co_return true;
    }
}

}  // namespace

// The answers are not a plain yes and no: confirming downloads the files, cancelling goes on with
// the deletion. Neither one ends the flow.
AppConfirmDialogOptions accountVaultOfferDialog() {
    AppConfirmDialogOptions o;
    o.accentColor = QColor(0xD4, 0xB0, 0x74);
    o.confirmColor = QColor(0xD4, 0xB0, 0x74);
    o.icon = symbols::icon(u"folder");
    o.title = tr2(QStringLiteral("قبل حذف حسابك"), QStringLiteral("Before you delete your account"));
    o.message = tr2(QStringLiteral("في حافظتك ملفّات. نزّلها إلى هاتفك أوّلًا، فهي تُمسح نهائيًّا بعد ٣٠ يومًا من الحذف."),
                    QStringLiteral("Your vault has files. Download them first — they are erased for good 30 days after the deletion."));
    // This is the cancel side, so a false result means "continue without downloading" and must not
    // be treated as giving up.
    o.cancelLabel = tr2(QStringLiteral("تابع الحذف"), QStringLiteral("Continue"));
    o.confirmLabel = tr2(QStringLiteral("نزّل كلّ ملفّاتي"), QStringLiteral("Download all my files"));
    return o;
}

// Here cancelling really stops: this is the last question before the request is sent, and only a
// true result gets past it.
AppConfirmDialogOptions accountDeleteConfirmDialog() {
    AppConfirmDialogOptions o;
    o.accentColor = QColor(0xE5, 0x9B, 0x47);
    o.confirmColor = QColor(0xE5, 0x9B, 0x47);
    o.icon = symbols::icon(u"cancel_schedule_send");
    o.title = tr2(QStringLiteral("حذف الحساب"), QStringLiteral("Delete account"));
    o.message = tr2(
        QStringLiteral("سيُحذف حسابك وبياناتك الشخصية (رقمك وبريدك وصورتك) بعد ٢٤ ساعة من الطلب، ولن تستطيع الدخول به بعدها. تبقى سجلّات "
                       "العمليات المالية محفوظة كما يوجب القانون، بلا اسمك أو رقمك. لا يمكن الحذف وفي محافظك رصيد أو لديك صفقات جارية."),
        QStringLiteral("Your account and personal data (phone, email, photo) are deleted 24 hours after you ask, and you can't sign in "
                       "with it afterwards. Financial records are kept as the law requires, without your name or number. You can't "
                       "delete an account that still has a balance or a deal in progress."));
    o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral("احذف حسابي"), QStringLiteral("Delete my account"));
    return o;
}

namespace {

// Builds one tappable row: icon, label, chevron. The key becomes the object name, by which the
// card can be found, and the label doubles as the accessible name.
QWidget* stagingToolRow(const QString& key, const QString& icon, const QString& label, const QString& route, QWidget* parent) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppIconView(symbols::icon(icon), 20, QColor(0xA8, 0xB0, 0xC0), body));
    AppTextStyle s;
    s.size = 14;
    // Stretch 1 gives the label the spare width and pushes the chevron to the far edge.
    row->addWidget(new AppText(label, s, body), 1);
    // The arrow points the way reading goes: left in a right-to-left layout, right otherwise. It
    // is picked once, when the row is built, so a later change of direction does not turn it.
    row->addWidget(new AppIconView(symbols::icon(body->layoutDirection() == Qt::RightToLeft ? u"chevron_left" : u"chevron_right"), 18,
                                   QColor(0x8C, 0x95, 0xA7), body));
    AppCardOptions o;
    o.radius = 12;
    o.padding = QMargins(12, 10, 12, 10);
    o.color = QColor(0, 0, 0, 0);
    // The route is copied into the callback, since the reference parameter is gone by the time of
    // a tap.
    o.onTap = [body, route] { pushNamedRoute(body, route); };
    auto* card = new AppCard(body, o, parent);
    card->setObjectName(key);
    card->setAccessibleName(label);
    return card;
}

}  // namespace

std::shared_ptr<AccountDeactivationUi> accountDeactivationWidgetUi(QWidget* page) { return std::make_shared<AccountDeactivationWidgetUi>(page); }

// Takes the UI by shared_ptr and the profile by value so both live as long as the coroutine. The
// container is a plain reference and is read only before the first wait, so later steps don't
// depend on it.
QCoro::Task<> runDeactivateAccountFlow(std::shared_ptr<AccountDeactivationUi> ui, di::ProviderContainer& container, AccountProfile profile) {
    // Uses the status the caller passed in. If that is out of date, the server's refusal further
    // down leads to the same message.
    if (profile.status == AccountStatus::closurePending) {
        auto t = accountAlreadyRequested(*ui);
        co_await std::move(t);
        co_return;
    }
    // Held for the whole flow, so the controller is still there when the user finally confirms.
    std::shared_ptr<AccountActionsController> actions = container.read(accountActionsControllerProvider);
    auto check = accountVaultMayHoldFiles(container.read(vaultRepositoryProvider));
    const bool files = co_await std::move(check);
    // The vault read may take a while, so the page is checked again before a dialog is opened over
    // it.
    if (files && ui->pageOpen()) {
        auto offer = ui->confirm(accountVaultOfferDialog());
        const bool download = co_await std::move(offer);
        // With files present and "Download all my files" chosen, the export is awaited to its end
        // before the final question. It runs outside the try below, so an exception from it leaves
        // the flow before any request is sent.
        if (download && ui->pageOpen()) {
            auto run = ui->exportVault();
            co_await std::move(run);
        }
    }
    // Reached with or without a download. Without this check a closed page would still be asked,
    // though the widget version would then answer false.
    if (!ui->pageOpen()) co_return;
    auto finalAsk = ui->confirm(accountDeleteConfirmDialog());
    if (!co_await std::move(finalAsk)) co_return;
    // Carries the error code out of the handlers, because C++ forbids co_await inside a catch
    // block and the explanations below have to be awaited.
    QString failure;
    try {
        auto request = actions->requestDeactivation();
        co_await std::move(request);
        ui->snack(tr2(QStringLiteral("تم استلام طلب الحذف. سيُحذف حسابك خلال ٢٤ ساعة."),
                      QStringLiteral("Deletion requested. Your account will be deleted within 24 hours.")),
                  AccountFeedbackTone::success);
        // Returning here means the code below runs only after a failure, so failure is not left
        // unset there.
        co_return;
    } catch (const ProfileException& e) {
        failure = e.code();
    } catch (...) {
        // Any other exception gets a code that matches no branch below and so ends in the general
        // "try again" message.
        failure = QStringLiteral("unexpected");
    }
    if (!ui->pageOpen()) co_return;
    // Known refusals get a dialog that says what to do first. For example, a ProfileException with
    // "closure_blocked_balance" opens the wallet dialog, while a network code falls through to the
    // snack in the last branch.
    if (failure == QLatin1String("closure_blocked_balance")) {
        auto t = ui->info(tr2(QStringLiteral("اسحب رصيدك أولاً"), QStringLiteral("Withdraw your balance first")),
                          tr2(QStringLiteral("لا يمكن حذف الحساب وفي محافظك رصيد. اسحب رصيدك أو حوّله أولًا."),
                              QStringLiteral("You can't delete an account that still has money in a wallet. Withdraw or transfer it first.")),
                          AccountFeedbackTone::warning, QStringLiteral("account_balance_wallet"));
        co_await std::move(t);
    } else if (failure == QLatin1String("closure_blocked_active_deals")) {
        auto t = ui->info(tr2(QStringLiteral("أنهِ صفقاتك أولاً"), QStringLiteral("Finish your deals first")),
                          tr2(QStringLiteral("لا يمكن حذف الحساب ولديك صفقات جارية. أكملها أو ألغِها، ثم أعد الطلب."),
                              QStringLiteral("You can't delete an account with deals in progress. Complete or cancel them, then ask again.")),
                          AccountFeedbackTone::warning, QStringLiteral("handshake"));
        co_await std::move(t);
    } else if (failure == QLatin1String("closure_already_requested")) {
        auto t = accountAlreadyRequested(*ui);
        co_await std::move(t);
    } else {
        ui->snack(tr2(QStringLiteral("تعذّر إرسال الطلب. حاول مرة أخرى."), QStringLiteral("Couldn't submit your request. Please try again.")),
                  AccountFeedbackTone::error);
    }
}

// The entry point for real pages: wraps the page in the widget UI and waits for the flow, so an
// exception the flow lets out reaches the caller.
QCoro::Task<> showDeactivateAccountFlow(QWidget* context, di::ProviderContainer& container, AccountProfile profile) {
    auto run = runDeactivateAccountFlow(accountDeactivationWidgetUi(context), container, std::move(profile));
    co_await std::move(run);
}

// Everything is decided here once: the environment is read in the constructor and the container is
// not kept.
StagingToolsCard::StagingToolsCard(di::ProviderContainer& container, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stagingToolsCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // In production the constructor returns before any row exists, so the routes can't be reached
    // from this card. The fixed height of 0 keeps the empty widget from taking room in the page's
    // layout.
    if (container.read(appConfigProvider).env() == AppEnv::prod) {
        setFixedHeight(0);
        return;
    }
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new AppIconView(symbols::icon(u"science"), 20, QColor(0xD4, 0xB0, 0x74), body));
    AppTextStyle ts;
    ts.size = 14.5;
    ts.weight = 800;
    // One title for every build that shows the card, the samples' "dev" included.
    auto* title = new AppText(tr2(QStringLiteral("أدوات الاختبار (staging)"), QStringLiteral("Testing (staging)")), ts, body);
    title->setObjectName(QStringLiteral("stagingToolsTitle"));
    head->addWidget(title, 1);
    col->addLayout(head);
    // Each row names its route as text, so renaming a route means changing it here too.
    col->addWidget(stagingToolRow(QStringLiteral("stagingToolDomains"), QStringLiteral("workspaces"),
                                  tr2(QStringLiteral("المجالات"), QStringLiteral("Domains")), QStringLiteral("my-domains"), body));
    col->addWidget(stagingToolRow(QStringLiteral("stagingToolAgents"), QStringLiteral("storefront"),
                                  tr2(QStringLiteral("أقرب وكيل"), QStringLiteral("Nearest agent")), QStringLiteral("agents-nearby"), body));
    col->addWidget(stagingToolRow(QStringLiteral("stagingToolAgentApplication"), QStringLiteral("badge"),
                                  tr2(QStringLiteral("التسجيل كوكيل"), QStringLiteral("Register as an agent")),
                                  QStringLiteral("agent-application-form"), body));
    col->addWidget(stagingToolRow(QStringLiteral("stagingToolLineTasks"), QStringLiteral("local_shipping"),
                                  tr2(QStringLiteral("مهام تسليم الخطوط"), QStringLiteral("Line delivery tasks")),
                                  QStringLiteral("field-agent-free-line-tasks"), body));
    AppCardOptions o;
    o.radius = 18;
    o.padding = QMargins(14, 12, 14, 12);
    outer->addWidget(new AppCard(body, o, this));
}
