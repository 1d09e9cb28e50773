/*
 * Plugs the profile feature into the app: provider overrides, the account screens, a sign-out step
 * and a set of sample scenes. Except for the name, each hook also forwards to the reputation part,
 * so that part is registered through this module. The page scenes run the real screens in a
 * ScenePage whose providers are overridden with fixed values, while the dialog and viewer scenes
 * open over a plain host widget.
 */
#include "app/features/profile/profile_module.h"

#include <QVBoxLayout>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/screen_registry.h"
#include "app/core/storage/locale_preferences_store.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/auth/data/login_device_key_store.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/presentation/conversation/chat_viewable_photo.h"
#include "app/features/home/data/home_services.h"
#include "app/features/profile/account/data/account_profile_load.h"
#include "app/features/profile/account/data/profile_providers.h"
#include "app/features/profile/account/presentation/account_deactivation.h"
#include "app/features/profile/account/presentation/account_edit_sheet.h"
#include "app/features/profile/account/presentation/account_editable_avatar.h"
#include "app/features/profile/account/presentation/account_email_verification.h"
#include "app/features/profile/account/presentation/account_profile_screen.h"
#include "app/features/profile/account/presentation/account_sessions_screen.h"
#include "app/features/profile/account/presentation/account_sheet_parts.h"
#include "app/features/profile/account/presentation/avatar_viewer.h"
#include "app/features/profile/account/presentation/account_page_slots.h"
#include "app/features/profile/common/account_feedback.h"
#include "app/features/profile/reputation/presentation/reputation_widgets.h"
#include "app/features/profile/reputation/presentation/trust_record_sharing.h"
#include "app/features/profile/reputation/reputation_registration.h"

namespace {

// The sample goes through AccountProfile's own JSON parsing, so a renamed field has to be changed
// here too. Identifiers and dates are fixed, which keeps them the same from run to run; only the
// names follow the active language.
AccountProfile profileSceneAccount() {
    json::Object o{
        {QStringLiteral("id"), QStringLiteral("u-1")},
        {QStringLiteral("public_account_id"), QStringLiteral("KX-Q4Z45W")},
        {QStringLiteral("phone"), QStringLiteral("+201001234567")},
        {QStringLiteral("email"), QStringLiteral("ahmed.mahmoud@example.com")},
        {QStringLiteral("email_verified"), json::Value(false)},
        {QStringLiteral("email_verification_available"), json::Value(true)},
        {QStringLiteral("display_name"), tr2(QStringLiteral("أحمد محمود"), QStringLiteral("Ahmed Mahmoud"))},
        {QStringLiteral("first_name"), tr2(QStringLiteral("أحمد"), QStringLiteral("Ahmed"))},
        {QStringLiteral("last_name"), tr2(QStringLiteral("محمود"), QStringLiteral("Mahmoud"))},
        {QStringLiteral("country"), QStringLiteral("EG")},
        {QStringLiteral("account_type"), QStringLiteral("PREMIUM")},
        {QStringLiteral("account_status"), QStringLiteral("ACTIVE")},
        {QStringLiteral("kyc_level"), json::Value(0)},  // not yet verified, as everywhere in "dev"
        {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00.000Z")},
    };
    return AccountProfile::fromAccountJson(json::Value(std::move(o)));
}

// The own trust score card and the trust-record share of the reputation part.
AccountPageSlots profileReputationSlots() {
    // The slots are callbacks: nothing is built until the account page calls one with its own
    // container and parent.
    AccountPageSlots slots;
    slots.trustScoreCard = [](di::ProviderContainer& c, QWidget* parent) -> QWidget* { return new TrustScoreCard(c, true, std::nullopt, parent); };
    slots.shareTrustRecord = [](QWidget* context, di::ProviderContainer& c, const QString& publicAccountId) {
        // The task is dropped on purpose: the slot returns at once, and a QCoro coroutine keeps
        // running without its Task object.
        auto t = showShareTrustRecordSheet(context, c, publicAccountId);
        Q_UNUSED(t);
    };
    return slots;
}

// The base set for the page scenes. A scene may append further overrides before handing the list
// to ScenePage, as "account_sessions" does.
std::vector<di::Override> profileSceneOverrides(di::AsyncValue<AccountProfile> value) {
    std::vector<di::Override> o;
    o.push_back(accountPageSlotsProvider.overrideWithValue(profileReputationSlots()));
    // Each scene gets its own store in memory, so what it writes through this provider does not
    // reach the device's protected storage.
    o.push_back(protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()));
    // Fixes the profile in the given state, whether data, loading or error, so the scene doesn't
    // depend on loadAccountProfile.
    o.push_back(accountProfileControllerProvider.overrideWithValue(std::move(value)));
    return o;
}

// The language tile applies the stored language: store the one the scene is taken in.
void profileSceneKeepLanguage(di::ProviderContainer& c) {
    // The result of the write is not awaited, as the scene builder is not a coroutine.
    auto t = c.read(localePreferencesStoreProvider)->writeLanguageCode(RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar"));
    Q_UNUSED(t);
}

QWidget* profileScreenScene(di::AsyncValue<AccountProfile> value) {
    return new ScenePage(profileSceneOverrides(std::move(value)), [](di::ProviderContainer& c) {
        // Has to come before the screen is constructed, so that the language tile has the scene's
        // language to apply instead of some other stored one.
        profileSceneKeepLanguage(c);
        // Built inside the callback because the screen needs the container that holds the
        // overrides, which ScenePage passes in here.
        return new AccountProfileScreen(c);
    });
}

// Wraps the content directly in the sheet's panel, with no overlay or opening step, so the scene
// consists of the sheet alone.
QWidget* profileSheetScene(QWidget* content) { return new AppSheetPanel(content, QColor::fromRgba(kAccountSheetBackground), 24); }

// A page with a dialog or viewer open over it.
QWidget* profileOverlayScene(const std::function<void(QWidget* host)>& open) {
    // Created without a parent and returned, so the caller takes ownership.
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("profileOverlayScene"));
    // Sized before open() runs, so that whatever is opened finds the host at its final size.
    host->resize(420, 760);
    // With this set, Qt fills the widget with the palette's Window colour, which is replaced below
    // by the near-black page colour.
    host->setAutoFillBackground(true);
    QPalette pal = host->palette();
    pal.setColor(QPalette::Window, QColor(0x08, 0x09, 0x0F));
    host->setPalette(pal);
    open(host);
    return host;
}

// Holds no state, and its methods are const, so one shared instance is enough. The hooks add to
// the caller's lists and registry and leave what is already there.
class ProfileModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("profile"); }

    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        // The one cached profile the home header, the account pages and the identity checks read.
        out.push_back(accountProfileControllerProvider.overrideWith(di::FutureProvider<AccountProfile>::makeFactory(loadAccountProfile)));
        // A photo in the chat opens the account's full-screen viewer, without actions.
        out.push_back(chatPhotoViewerOpenerProvider.overrideWithValue(
            [](QWidget* context, QString url, std::optional<QString> name, QString heroTag) {
                // The opener receives the address, the name and then the tag, while the viewer
                // wants the tag first. Both ends are QString, so a swapped pair would still
                // compile. With no actions there is no value to wait for, and the task can be
                // dropped.
                auto t = showAvatarViewer(context, std::move(heroTag), std::move(url), std::move(name));
                Q_UNUSED(t);
            }));
        reputationRegistration().addOverrides(config, out);
    }

    void registerScreens(ScreenRegistry& screens) const override {
        // The registry key ends in "Screen" and the page's own name in "Page"; the two are
        // separate strings. The request is ignored, since this page takes no arguments.
        screens.setScreen(QStringLiteral("AccountProfileScreen"), [](const PageRequest&) -> QWidget* {
            // The screen is created by a callback because it needs the container that
            // ContainerScopedPage supplies.
            return new ContainerScopedPage(QStringLiteral("AccountProfilePage"), [](di::ProviderContainer& c) { return new AccountProfileScreen(c); });
        });
        screens.setScreen(QStringLiteral("AccountSessionsScreen"), [](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QStringLiteral("AccountSessionsPage"), [](di::ProviderContainer& c) { return new AccountSessionsScreen(c); });
        });
        reputationRegistration().registerScreens(screens);
    }

    void addMoneyExitRoutes(std::vector<MoneyExitRoute>& routes) const override { reputationRegistration().addMoneyExitRoutes(routes); }

    void addSignOutSteps(std::vector<SignOutStep>& steps) const override {
        steps.push_back({QStringLiteral("profile name edit"), [](di::ProviderContainer& c) -> QCoro::Task<void> {
                             // Clears the stored name edit at sign-out, so that it does not carry
                             // over to the next account in the same container.
                             c.read(mockProfileEditStoreProvider)->clear();
                             // Nothing is awaited, but this statement is what makes the lambda a
                             // coroutine and so lets it return a Task. It captures nothing, so no
                             // captured state can dangle.
                             co_return;
                         }});
        reputationRegistration().addSignOutSteps(steps);
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        reputationRegistration().addScenes(out);
        // An entry holds the scene's name, its width and height, and a builder. The texts are
        // chosen inside the builder, so they follow the language active when the scene is built.
        // This scene and the next two show the same screen and differ mainly in the state of the
        // profile: data, loading and error.
        out.push_back({QStringLiteral("account_page"), 420, 1900, [](di::ProviderContainer&) -> QWidget* {
                           return profileScreenScene(di::AsyncValue<AccountProfile>::data(profileSceneAccount()));
                       }});
        out.push_back({QStringLiteral("account_page_skeleton"), 420, 760, [](di::ProviderContainer&) -> QWidget* {
                           return profileScreenScene(di::AsyncValue<AccountProfile>::loading());
                       }});
        out.push_back({QStringLiteral("account_page_error"), 420, 760, [](di::ProviderContainer&) -> QWidget* {
                           // make_exception_ptr wraps the exception without a throw in this code,
                           // which puts the page straight into its error state.
                           return profileScreenScene(di::AsyncValue<AccountProfile>::error(
                               std::make_exception_ptr(ProfileException(QStringLiteral("profile_network_error"))), QStringLiteral("network")));
                       }});
        out.push_back({QStringLiteral("account_edit_sheet"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                           // The sheet scenes use the container they are given, without
                           // profileSceneOverrides; the sample account reaches them as an
                           // argument.
                           return profileSheetScene(new AccountEditSheet(c, profileSceneAccount(), nullptr));
                       }});
        out.push_back({QStringLiteral("account_email_sheet"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                           return profileSheetScene(new AccountEmailVerificationSheet(c, profileSceneAccount(), nullptr));
                       }});
        out.push_back({QStringLiteral("account_email_sheet_code"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                           AccountProfile p = profileSceneAccount();
                           // The pending address is what sets this scene apart from the previous
                           // one. The change stays local, because profileSceneAccount() builds a
                           // new account on each call.
                           p.pendingEmail = p.email;  // the code goes to the person's own address
                           return profileSheetScene(new AccountEmailVerificationSheet(c, p, nullptr));
                       }});
        out.push_back({QStringLiteral("account_photo_sheet"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                           return profileSheetScene(buildAccountPhotoSheet(nullptr, true));
                       }});
        out.push_back({QStringLiteral("account_avatar_viewer"), 420, 760, [](di::ProviderContainer&) -> QWidget* {
                           return profileOverlayScene([](QWidget* host) {
                               // Constructed directly instead of through showAvatarViewer, so no
                               // coroutine waits for the result. The values 1 and 2 identify the
                               // two actions to whoever receives the result, and only the removal
                               // is marked destructive.
                               auto* viewer = new AvatarViewer(host, AccountEditableAvatar::kHeroTag, QString(), tr2(QStringLiteral("أحمد محمود"), QStringLiteral("Ahmed Mahmoud")),
                                                               {{QStringLiteral("edit"), tr2(QStringLiteral("تعديل"), QStringLiteral("Edit")), 1, false},
                                                                {QStringLiteral("delete_outline"), tr2(QStringLiteral("إزالة الصورة"), QStringLiteral("Remove photo")), 2, true}});
                               // Passing null makes Qt remove and delete an installed effect, so
                               // the viewer is shown without one.
                               viewer->setGraphicsEffect(nullptr);
                           });
                       }});
        out.push_back({QStringLiteral("account_sessions_empty"), 420, 760, [](di::ProviderContainer&) -> QWidget* {
                           // Gives only the shared overrides, so the devices come from the
                           // repository the container provides otherwise; the next scene replaces
                           // it.
                           return new ScenePage(profileSceneOverrides(di::AsyncValue<AccountProfile>::loading()),
                                                [](di::ProviderContainer& c) { return new AccountSessionsScreen(c); });
                       }});
        out.push_back({QStringLiteral("account_sessions"), 420, 760, [](di::ProviderContainer&) -> QWidget* {
                           std::vector<di::Override> o = profileSceneOverrides(di::AsyncValue<AccountProfile>::loading());
                           // The same id has to appear in the device list and in
                           // thisLoginDeviceIdProvider; otherwise no row would match the current
                           // device.
                           const QString self = QString(64, QLatin1Char('a'));
                           // The rows cover a complete record, one without its second date, and
                           // one with nothing but an id, so the fallbacks for missing values show
                           // up as well.
                           std::vector<LoginDevice> devices{
                               {QString(64, QLatin1Char('b')), QStringLiteral("Galaxy S23"), QDateTime(QDate(2026, 1, 4), QTime(9, 0)),
                                QDateTime(QDate(2026, 2, 10), QTime(18, 30))},
                               {self, tr2(QStringLiteral(u"حاسوب لينكس"), QStringLiteral("Linux desktop")), QDateTime(QDate(2026, 1, 1), QTime(8, 0)), std::nullopt},
                               {QString(64, QLatin1Char('c')), std::nullopt, std::nullopt, std::nullopt},
                           };
                           // Appended before the list is moved into ScenePage; an override added
                           // after that move would not reach the page.
                           o.push_back(loginDevicesRepositoryProvider.overrideWithValue(std::make_shared<MockLoginDevicesRepository>(devices)));
                           o.push_back(thisLoginDeviceIdProvider.overrideWithValue(di::AsyncValue<QString>::data(self)));
                           return new ScenePage(std::move(o), [](di::ProviderContainer& c) { return new AccountSessionsScreen(c); });
                       }});
        out.push_back({QStringLiteral("account_delete_vault_offer"), 420, 760, [](di::ProviderContainer&) -> QWidget* {
                           return profileOverlayScene([](QWidget* host) { openAppConfirmDialog(host, accountVaultOfferDialog()); });
                       }});
        out.push_back({QStringLiteral("account_delete_confirm"), 420, 760, [](di::ProviderContainer&) -> QWidget* {
                           return profileOverlayScene([](QWidget* host) { openAppConfirmDialog(host, accountDeleteConfirmDialog()); });
                       }});
        out.push_back({QStringLiteral("account_delete_refused"), 420, 760, [](di::ProviderContainer&) -> QWidget* {
                           return profileOverlayScene([](QWidget* host) {
                               // The coroutine runs up to its first wait during this call, so the
                               // dialog is already open when the builder returns. The "handshake"
                               // icon replaces the tone's own, while the colour stays that of a
                               // warning.
                               auto t = showAccountInfoDialog(host, tr2(QStringLiteral("أنهِ صفقاتك أولاً"), QStringLiteral("Finish your deals first")),
                                                              tr2(QStringLiteral("لا يمكن حذف الحساب ولديك صفقات جارية. أكملها أو ألغِها، ثم أعد الطلب."),
                                                                  QStringLiteral("You can't delete an account with deals in progress. Complete or cancel them, then ask again.")),
                                                              AccountFeedbackTone::warning, QStringLiteral("handshake"));
                               Q_UNUSED(t);
                           });
                       }});
    }
};

}  // namespace

const FeatureModule& profileModule() {
    // Created on the first call, with thread-safe initialization, and kept until the program ends,
    // so callers may hold on to the reference.
    static const ProfileModule module;
    return module;
}
