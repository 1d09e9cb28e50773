/*
 * Ties the platform services into the application: it overrides providers, adds a sign-out step
 * and offers two contact picker scenes. In dev the address book is a sample one that asks for the
 * signed-in number at each reading and leaves that number out. Private files are cleared in two
 * ways, through the container at sign-out and without one in removeAllPrivateCopies.
 */
#include "app/platform/platform_module.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/config/app_config.h"
#include "app/core/desktop/desktop_file_drag_source.h"
#include "app/core/di/provider_container.h"
#include "app/core/money/money_write.h"
#include "app/core/session/sign_in_status.h"
#include "app/core/window/web_link_opener.h"
#include "app/platform/contact_picker_sheet.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"
#include "app/platform/system_opener.h"

namespace platform {

// The two removals have a try block each, so a failure in the first does not keep the drag-out
// copies from being removed. Catching everything also means that the awaited task brings no
// exception from them into the sign-out.
QCoro::Task<void> removePrivateFilesAtSignOut(di::ProviderContainer& container) {
    try {
        container.read(privateFilesProvider)->clear();
    } catch (...) {
        // Clean-up is best effort; sign-out goes on.
    }
    try {
        DesktopFileDragSource::removeCopies();
    } catch (...) {
    }
    co_return;
}

// Makes a PrivateFiles of its own instead of reading the provider, so it can run where there is no
// container.
void removeAllPrivateCopies() {
    try {
        PrivateFiles().clear();
    } catch (...) {
    }
    try {
        DesktopFileDragSource::removeCopies();
    } catch (...) {
    }
}

namespace {

// The dev address book: its sample names in the language shown when it is read. Whatever
// number the person signed in with, it is theirs and nobody else's: a sample number that is the
// same is left out, and a contact left with none with it.
class SampleAddressBook : public AddressBook {
public:
    explicit SampleAddressBook(std::function<QString()> ownPhone) : ownPhone_(std::move(ownPhone)) {}
    QCoro::Task<ContactsAccess> requestReadAccess() override { co_return ContactsAccess::granted; }
    QCoro::Task<QList<DeviceContact>> contacts() override {
        QList<DeviceContact> book{
            {tr2(QStringLiteral("عمر حسن"), QStringLiteral("Omar Hassan")), {QStringLiteral("0100 765 4321"), QStringLiteral("+20 122 555 0101")}},
            {tr2(QStringLiteral("منى عادل"), QStringLiteral("Mona Adel")), {QStringLiteral("01112223334")}},
            {tr2(QStringLiteral("خالد (الرياض)"), QStringLiteral("Khaled (Riyadh)")), {QStringLiteral("+966 50 123 4567")}},
            {QString(), {QStringLiteral("01009998887")}},
        };
        // Both numbers go through moneyIntentPhone, so its results are compared and not the
        // spellings. Without a callback, or with an empty result, the book stays whole.
        const QString own = ownPhone_ ? moneyIntentPhone(ownPhone_()) : QString();
        if (!own.isEmpty()) {
            // Numbers go first, then the contacts left with none. If the person's own number
            // matches 01112223334, Mona Adel loses her only number and drops out; a match with one
            // of Omar Hassan's two leaves him with the other.
            for (DeviceContact& c : book) c.phones.removeIf([&](const QString& p) { return moneyIntentPhone(p) == own; });
            book.removeIf([](const DeviceContact& c) { return c.phones.isEmpty(); });
        }
        co_return book;
    }

private:
    std::function<QString()> ownPhone_;
};

// The window bars' web links open through the system opener (https only).
class SystemWebLinkOpener : public WebLinkOpener {
public:
    explicit SystemWebLinkOpener(std::shared_ptr<SystemOpener> opener) : opener_(std::move(opener)) {}
    QCoro::Task<bool> openWebLink(QUrl url) override {
        // The local copy keeps the opener alive during the wait, even if this object is destroyed
        // meanwhile. Any outcome but opened comes back as false.
        auto opener = opener_;
        co_return co_await opener->openLink(std::move(url)) == OpenOutcome::opened;
    }

private:
    std::shared_ptr<SystemOpener> opener_;
};

// Holds no state: the add methods only append to the caller's lists, so entries already there
// stay.
class PlatformModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("platform"); }
    // The window bars open web links with the system; "dev" also stands in a small address
    // book for the pickers and the contact names.
    void addOverrides(const AppConfig& config, std::vector<di::Override>& out) const override {
        out.push_back(webLinkOpenerProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<WebLinkOpener> {
            return std::make_shared<SystemWebLinkOpener>(ref.watch(systemOpenerProvider));
        }));
        // In other environments this module leaves addressBookProvider as it is.
        if (config.env() != AppEnv::dev) return;
        out.push_back(addressBookProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<AddressBook> {
            // The number is read at each call and not stored, so a later sign-in counts without a
            // new book. The container is held by a plain pointer, so the token is checked first;
            // once it has expired, the answer is an empty string and the container is not touched.
            return std::make_shared<SampleAddressBook>([container = &ref.container(), alive = ref.buildToken()] {
                return alive.expired() ? QString() : container->read(signedInPhoneProvider);
            });
        }));
    }
    void addSignOutSteps(std::vector<SignOutStep>& steps) const override {
        steps.push_back(SignOutStep{QStringLiteral("privateFiles"), &removePrivateFilesAtSignOut});
    }
    void addScenes(std::vector<ScreenScene>& scenes) const override {
        // Takes the desktop address book directly and not through addressBookProvider, so the dev
        // sample contacts do not turn up in this scene.
        scenes.push_back(ScreenScene{QStringLiteral("contact_picker_no_contacts"), 420, 520, [](di::ProviderContainer&) {
                                         return static_cast<QWidget*>(new ContactPickerSheet(
                                             createContactsDirectory(createDesktopAddressBook()), nullptr));
                                     }});
        // Uses fixed entries in a fake book, so the list does not depend on who is signed in, as
        // the dev book's does. The names take their language when the scene is built.
        scenes.push_back(ScreenScene{QStringLiteral("contact_picker_list"), 420, 520, [](di::ProviderContainer&) {
                                         auto book = std::make_shared<fakes::FakeAddressBook>();
                                         book->entries = {
                                             {tr2(QStringLiteral("عمر حسن"), QStringLiteral("Omar Hassan")), {QStringLiteral("01001234567")}},
                                             {tr2(QStringLiteral("منى السيد"), QStringLiteral("Mona El Sayed")), {QStringLiteral("01112223334")}},
                                             {tr2(QStringLiteral("أمل"), QStringLiteral("Amal")), {QStringLiteral("+20 122 555 0101")}},
                                         };
                                         return static_cast<QWidget*>(
                                             new ContactPickerSheet(createContactsDirectory(book), nullptr));
                                     }});
    }
};

}  // namespace

// Built at the first call and kept until the process ends, so callers may hold on to the
// reference.
const FeatureModule& platformModule() {
    static const PlatformModule module;
    return module;
}

}  // namespace platform
