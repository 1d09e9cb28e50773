/*
 * Connects the wallet feature to the application: it supplies a provider override, registers the
 * wallet's screens by name, adds its money exit routes and describes sample scenes of its screens
 * and sheets. What it hands over is mostly functions, so a screen is built when its function is
 * called and with the container given to it then. Registered screens go through a scoped page that
 * waits for the container of the tree it joins. Scenes receive a container directly, and some wrap
 * it in a ScenePage to replace a repository or the signed-in user. The module keeps no state of
 * its own.
 */
#include "app/features/wallet/wallet_module.h"

#include "app/core/bootstrap/container_scoped_page.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/core/bootstrap/scene_page.h"
#include "app/core/di/provider_scope.h"

#include "app/core/router/screen_registry.h"
#include "app/core/samples/sample_world.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/wallet/domain/money_exit_table.h"
#include "app/features/wallet/presentation/controllers/wallet_lock.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/features/wallet/presentation/screens/bills_screen.h"
#include "app/features/wallet/presentation/screens/deal_wallet_screen.h"
#include "app/features/wallet/presentation/screens/earnings_screens.h"
#include "app/features/wallet/presentation/screens/loyalty_screen.h"
#include "app/features/wallet/presentation/screens/forgot_pin_screen.h"
#include "app/features/wallet/presentation/screens/send_money_screen.h"
#include "app/features/wallet/presentation/screens/wallet_dialogs.h"
#include "app/features/wallet/presentation/screens/transactions_screens.h"
#include "app/features/wallet/presentation/screens/wallet_home_screen.h"
#include "app/features/auth/domain/user_context.h"
#include "app/features/wallet/presentation/screens/wallet_scene_samples.h"
#include "app/features/wallet/presentation/widgets/wallet_receive_sheet.h"
#include "app/features/wallet/presentation/widgets/wallet_lock_gate.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/l10n/shown_dates.h"

namespace {
// The registry builds pages before they join the window; this one builds its screen once
// it can see the container of the tree it was put into.
using WalletScopedPage = ContainerScopedPage;

// Registers a screen whose construction is put off until a container is known. The registry's
// builder returns a scoped page at once, and the inner function makes the real screen later. For
// "BillsScreen" the scoped page is given the name "BillsScreenPage".
void walletAddScreen(ScreenRegistry& screens, const char* page, std::function<QWidget*(di::ProviderContainer&, const PageRequest&)> build) {
    const QString name = QString::fromLatin1(page);
    // Name and builder are captured by value, since this function has long returned when a page is
    // requested.
    screens.setScreen(name, [name, build](const PageRequest& request) -> QWidget* {
        // The request is copied into the inner function too: the screen is built after the
        // registry's call has ended, when a reference to the request might no longer be valid.
        return new WalletScopedPage(name + QStringLiteral("Page"),
                                    [build, request](di::ProviderContainer& c) { return build(c, request); });
    });
}

// Scenes draw on the page background of the application's look.
QWidget* walletScenePage(QWidget* content) {
    // Created without a parent, so the caller takes over the page, and the content goes with it
    // through the layout.
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(content);
    applyAppTheme(page, AppThemeMode::dark);
    // A plain QWidget used as a child does not paint its own background, so without this the
    // themed colour could be missing behind the content.
    page->setAutoFillBackground(true);
    return page;
}

// A dialog stands at its own size in the middle of the window, as it opens there.
QWidget* walletDialogScene(QWidget* panel) {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    // Equal stretches above and below centre the panel vertically, while the horizontal alignment
    // keeps it from being stretched to the full width.
    l->addStretch();
    l->addWidget(panel, 0, Qt::AlignHCenter);
    l->addStretch();
    applyAppTheme(page, AppThemeMode::dark);
    page->setAutoFillBackground(true);
    return page;
}

// Shows the passcode sheet on its own. With no overlay there is nothing to close, so submitting a
// valid code just clears the fields and finishes the sheet.
QWidget* walletPinScene(WalletPinMode mode) {
    auto* sheet = new WalletPinSheet(mode, std::nullopt, std::nullopt, nullptr);
    const AppTheme theme = AppTheme::current();
    // The theme may leave the sheet background unset; the palette's surface colour is used then.
    // The other sheet scenes below choose their ground the same way.
    return new AppSheetPanel(sheet, theme.bottomSheetBackground.value_or(QColor::fromRgba(theme.palette.surface)), 24);
}

// The methods are const and there are no fields, so one shared instance can serve all callers.
class WalletModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("wallet"); }

    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        // The factory runs when the provider is built, not here. The refresher gets the address of
        // the container that built it, together with that build's token, so it stays tied to that
        // container.
        out.push_back(moneyViewsRefresherProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<MoneyViewsRefresher> {
            return std::make_shared<WalletMoneyViewsRefresher>(&ref.container(), ref.buildToken());
        }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        // The gate is registered as a wrapper under its name: it receives the finished child
        // widget and builds no screen itself. A route that names this wrapper depends on the exact
        // string.
        screens.setWrapper(QStringLiteral("WalletLockGate"),
                           [](QWidget* child, const PageRequest&) -> QWidget* { return new WalletLockGate(child); });
        walletAddScreen(screens, "WalletHomeScreen",
                        [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new WalletHomeScreen(c); });
        walletAddScreen(screens, "SendMoneyScreen", [](di::ProviderContainer& c, const PageRequest& r) -> QWidget* {
            // The phone argument is optional. An invalid variant becomes nullopt, so the screen
            // can tell "no number given" from a number that was passed, even an empty one.
            const QVariant phone = r.arg(QStringLiteral("phone"));
            return new SendMoneyScreen(c, phone.isValid() ? std::optional<QString>(phone.toString()) : std::nullopt);
        });
        walletAddScreen(screens, "DealWalletScreen",
                        [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new DealWalletScreen(c); });
        walletAddScreen(screens, "BillsScreen",
                        [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new BillsScreen(c); });
        walletAddScreen(screens, "LoyaltyScreen",
                        [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new LoyaltyScreen(c); });
        walletAddScreen(screens, "EarningsScreen",
                        [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new EarningsScreen(c); });
        walletAddScreen(screens, "EarningDetailScreen", [](di::ProviderContainer& c, const PageRequest& r) -> QWidget* {
            // A missing id turns into an empty string here, because an invalid QVariant converts
            // to one. The screen is still opened, so it has to cope with an id that matches
            // nothing. The transaction detail below works alike.
            return new EarningDetailScreen(c, r.arg(QStringLiteral("id")).toString());
        });
        walletAddScreen(screens, "AllTransactionsScreen",
                        [](di::ProviderContainer& c, const PageRequest&) -> QWidget* { return new AllTransactionsScreen(c); });
        walletAddScreen(screens, "TransactionDetailScreen", [](di::ProviderContainer& c, const PageRequest& r) -> QWidget* {
            return new TransactionDetailScreen(c, r.arg(QStringLiteral("id")).toString());
        });
    }

    // Appends after the rows already in the list, so the routes other modules have added are kept
    // and the table's own order is preserved.
    void addMoneyExitRoutes(std::vector<MoneyExitRoute>& out) const override {
        const auto& rows = walletMoneyExitRoutes();
        out.insert(out.end(), rows.begin(), rows.end());
    }

    // Each entry pairs a scene name with a function that builds its widget; adding the entries
    // creates no widgets. Scenes are told apart by name, so a new one needs a name of its own.
    void addScenes(std::vector<ScreenScene>& out) const override {
        out.push_back({QStringLiteral("wallet_pin_sheet_create"), 420, 0,
                       [](di::ProviderContainer&) { return walletPinScene(WalletPinMode::create); }});
        out.push_back({QStringLiteral("wallet_pin_sheet_enter"), 420, 0,
                       [](di::ProviderContainer&) { return walletPinScene(WalletPinMode::enter); }});
        out.push_back({QStringLiteral("wallet_lock_card"), 420, 560, [](di::ProviderContainer& c) -> QWidget* {
                           // The lock on with the wallet locked: the card instead of the page.
                           c.read(walletLockEnabledProvider.notifier)->set(true);
                           // The container is passed directly, unlike in the registered wrapper,
                           // and an empty widget takes the place of the protected page.
                           return walletScenePage(new WalletLockGate(c, new QWidget));
                       }});
        // Turns a plain screen builder into a scene builder that adds the themed page. The builder
        // is captured by value, because the helper's parameter is gone once it has returned.
        const auto page = [](std::function<QWidget*(di::ProviderContainer&)> build) {
            return [build](di::ProviderContainer& c) -> QWidget* { return walletScenePage(build(c)); };
        };
        out.push_back({QStringLiteral("wallet_home"), 420, 1500,
                       page([](di::ProviderContainer& c) -> QWidget* { return new WalletHomeScreen(c); })});
        out.push_back({QStringLiteral("wallet_send_money"), 420, 820, page([](di::ProviderContainer& c) -> QWidget* {
                           auto* s = new SendMoneyScreen(c, QStringLiteral("01001234567"));
                           // The number goes in through the constructor, but the amount is set on
                           // the field afterwards, so the scene shows a form that is already
                           // filled in.
                           s->amountField()->setText(QStringLiteral("150.50"));
                           return s;
                       })});
        out.push_back({QStringLiteral("wallet_send_confirm"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                           return walletDialogScene(wallet_ui::walletDialogPanel(
                               sendMoneyConfirmContent(QStringLiteral("01001234567"), QStringLiteral("150.50"), std::nullopt), nullptr));
                       }});
        out.push_back({QStringLiteral("wallet_send_receipt"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                           // The sample figures have to agree when one is changed: 15050 plus 150
                           // gives 15200, and 15050 is a hundred times the 150.50 of the
                           // confirmation scene. The fields are set by position, so their order
                           // matters too.
                           WalletSendResult r{QStringLiteral("TX-2291-0042"), QStringLiteral("15050"), QStringLiteral("150"),
                                              QStringLiteral("15050"), QStringLiteral("15200"), QStringLiteral("EGP")};
                           return walletDialogScene(wallet_ui::walletDialogPanel(sendMoneyReceiptContent(r), nullptr));
                       }});
        out.push_back({QStringLiteral("wallet_transactions"), 420, 900,
                       page([](di::ProviderContainer& c) -> QWidget* { return new AllTransactionsScreen(c); })});
        // a row the samples' wallet lists (its escrow row stands for the held deals, one row each)
        out.push_back({QStringLiteral("wallet_transaction_detail"), 420, 640, page([](di::ProviderContainer& c) -> QWidget* {
                           return new TransactionDetailScreen(c, QStringLiteral("tx_001"));
                       })});
        // The activity's sheet for a transfer the person sent: the number on the rows' end.
        out.push_back({QStringLiteral("wallet_transaction_sheet"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                           TxItem t;
                           t.id = QStringLiteral("CP-261227114500-0001");
                           t.title = tr2(QStringLiteral("تحويل إلى 01000000678"), QStringLiteral("Transfer to 01000000678"));
                           const QDate day(2026, 12, 27);
                           // Both times are fixed values, 11:45 and 12:00 on the same sample day,
                           // instead of the clock. The wording therefore does not change with the
                           // day the scene is drawn.
                           t.subtitle = tr2(QStringLiteral("مرسَل · "), QStringLiteral("Sent · ")) +
                                        shown::dayAndTime(QDateTime(day, QTime(11, 45)), QDateTime(day, QTime(12, 0)));
                           t.amountText = QStringLiteral("150.00");
                           t.counterpartyPhone = QStringLiteral("01000000678");
                           const AppTheme theme = AppTheme::current();
                           return new AppSheetPanel(new TransactionDetailContent(c, t, true),
                                                    theme.bottomSheetBackground.value_or(QColor::fromRgba(theme.palette.surface)), 24);
                       }});
        out.push_back({QStringLiteral("wallet_deal_wallet"), 420, 1100,
                       page([](di::ProviderContainer& c) -> QWidget* { return new DealWalletScreen(c); })});
        out.push_back({QStringLiteral("wallet_deal_wallet_send_sheet"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                           // The amounts are in minor units and fit together: the balance of
                           // 150000 less the fee of 500 leaves the net 149500, well above the
                           // minimum of 5000. Change one and the others need to follow.
                           DealWalletSendQuote q;
                           q.available = true;
                           q.balanceMinor = 150000;
                           q.minMinor = 5000;
                           q.feeMinor = 500;
                           q.netMinor = 149500;
                           q.maskedRef = QStringLiteral("EG•• 4821");
                           q.accountName = tr2(QStringLiteral("أحمد محمود"), QStringLiteral("Ahmed Mahmoud"));
                           auto* sheet = new DealWalletSendSheet(c, q, nullptr);
                           const AppTheme theme = AppTheme::current();
                           return new AppSheetPanel(sheet, theme.bottomSheetBackground.value_or(QColor::fromRgba(theme.palette.surface)), 24);
                       }});
        out.push_back({QStringLiteral("wallet_earnings"), 420, 1000,
                       page([](di::ProviderContainer& c) -> QWidget* { return new EarningsScreen(c); })});
        out.push_back({QStringLiteral("wallet_earning_detail"), 420, 900, page([](di::ProviderContainer& c) -> QWidget* {
                           return new EarningDetailScreen(c, QStringLiteral("ERN-1005"));
                       })});
        out.push_back({QStringLiteral("wallet_bills"), 420, 700, [](di::ProviderContainer&) -> QWidget* {
                           // The sample bills replace the repository in the ScenePage's own
                           // container. The screen must be built with the container handed to the
                           // inner function, as the scene's outer one does not have the override;
                           // that is why the outer parameter is left unnamed.
                           return new ScenePage({billsRepositoryProvider.overrideWithValue(walletSceneBills())},
                                                [](di::ProviderContainer& c) { return walletScenePage(new BillsScreen(c)); });
                       }});
        out.push_back({QStringLiteral("wallet_loyalty"), 420, 1700, [](di::ProviderContainer&) -> QWidget* {
                           // Same arrangement as the bills scene, with sample loyalty data.
                           return new ScenePage({loyaltyRepositoryProvider.overrideWithValue(walletSceneLoyalty())},
                                                [](di::ProviderContainer& c) { return walletScenePage(new LoyaltyScreen(c)); });
                       }});
        out.push_back({QStringLiteral("wallet_receive_sheet"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                           // The sheet is opened by a signed-in person: it shows the sample person's number.
                           AuthState signedIn;
                           signedIn.status = AuthStatus::authenticated;
                           AuthUser me;
                           // Without a sample world the user keeps its default fields but is still
                           // set below, so the sheet opens for a signed-in person who may have no
                           // number. In that case its copy and share buttons are disabled.
                           if (const auto world = c.read(sampleWorldProvider)) {
                               me.userId = world->me().id;
                               me.phoneNumber = world->me().phone;
                           }
                           signedIn.user = me;
                           // The sheet reads the signed-in user in its constructor, so the
                           // override must be in place before it is built. Building it inside the
                           // ScenePage, from that page's container, ensures this order.
                           auto* sheet = new ScenePage({currentAuthStateProvider.overrideWithValue(signedIn)},
                                                       [](di::ProviderContainer& own) { return new WalletReceiveSheet(own); });
                           sheet->setAutoFillBackground(false);  // the sheet's own ground and corners show
                           const AppTheme theme = AppTheme::current();
                           return new AppSheetPanel(sheet, theme.bottomSheetBackground.value_or(QColor::fromRgba(theme.palette.surface)), 24);
                       }});
        out.push_back({QStringLiteral("wallet_forgot_pin"), 420, 520, [](di::ProviderContainer& c) -> QWidget* {
                           // The screen takes its network client from the scene's container
                           // instead of creating one, so an override of dioProvider there applies
                           // to it.
                           return walletScenePage(new ForgotPinScreen(c.read(dioProvider), true));
                       }});
    }
};
}  // namespace

// The module is created on the first call and lives until the program ends, so callers may keep
// the reference. C++ guarantees that this first creation happens once, even if several threads
// call at the same time.
const FeatureModule& walletModule() {
    static const WalletModule module;
    return module;
}
