#pragma once

// What the journeys through the real root share: finding what the user sees.

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "app/app_root.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"

#include "app/features/wallet/presentation/screens/transactions_screens.h"
#include "app/features/wallet/presentation/widgets/transaction_tile.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "hands.h"
#include "support/run_task.h"

namespace journey {

// The shown list of all transactions once it holds `rows` rows, else null.
inline TransactionListView* shownTransactions(QWidget* root, int rows, int ms = 5000) {
    TransactionListView* list = nullptr;
    test_support::spinUntil([&] {
        list = nullptr;
        for (auto* l : root->findChildren<TransactionListView*>(QStringLiteral("allTransactionsList")))
            if (l->isVisible()) list = l;
        return list && list->rows()->rowCount() == rows;
    }, ms);
    return list && list->rows()->rowCount() == rows ? list : nullptr;
}

// The real root on the "dev" samples, as `scripts/run` starts it, with what a journey needs to
// find and press what the user sees.
class RootJourney : public ::testing::Test {
protected:
    void TearDown() override {
        app.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }

    // A new root on the same profile, as a restart of `scripts/run` with that window.
    void start(AppWindow window) {
        app.reset();
        const AppConfig config(QStringLiteral("https://api.invalid"), AppEnv::dev, false, false, false);
        std::vector<di::Override> extra{
            protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(store)),
            // The desktop's file dialog cannot be clicked offscreen: this one hands over a paper.
            platform::filePickerProvider.overrideWithValue(std::shared_ptr<platform::FilePicker>(picker)),
            // Links the user opens are recorded instead of reaching a browser.
            platform::systemOpenerProvider.overrideWithValue(std::shared_ptr<platform::SystemOpener>(opener)),
        };
        app = std::make_unique<CorvelPayApp>(std::make_unique<di::ProviderContainer>(
            rootOverrides(config, StartArguments{window, AppBrand::ovalo}, std::move(extra))));
        app->resize(hands::kWindowWidth, hands::kWindowHeight);
        app->show();
        hands.setWindow(app.get());
        heard.clear();
        QObject::connect(AppSnackHost::of(app.get()), &AppSnackHost::shown, app.get(),
                         [this](const QString& message) { heard.append(message); });
    }

    // From the sign-in entry to the home, by hand: the phone number typed, the code the
    // development build shows pressed into the field, then "Verify".
    bool signInByHand(const QString& phone = QStringLiteral("01001234567")) {
        if (!hands.click(tr2(QStringLiteral("تسجيل الدخول"), QStringLiteral("Sign in")), 8000)) return false;
        if (!hands.typeInto(QStringLiteral("1XXXXXXXXX"), phone)) return false;
        if (!hands.click(tr2(QStringLiteral("إرسال رمز التحقق"), QStringLiteral("Send verification code")))) return false;
        if (!hands.click(tr2(QStringLiteral("كود الدخول · اضغط ليُكتب وحده"), QStringLiteral("Your sign-in code · tap to fill it in"))))
            return false;
        return hands.click(tr2(QStringLiteral("تأكيد"), QStringLiteral("Verify")));
    }

    // Leaves the page by the back arrow it shows.
    bool backByArrow() {
        for (const QString& name : {QStringLiteral("رجوع"), QStringLiteral("Back"), QStringLiteral("العودة")})
            if (hands.locate(name, false, 300)) return hands.click(name);
        ADD_FAILURE() << "no back arrow on " << app->router()->currentPath().toStdString()
                      << "\nshown: " << hands.shownTexts().join(QStringLiteral(" | ")).toStdString();
        return false;
    }

    bool reaches(const QString& path, int ms = 8000) {
        const bool ok = test_support::spinUntil([&] { return app->router()->currentPath() == path; }, ms);
        if (!ok) ADD_FAILURE() << "stuck at " << app->router()->currentPath().toStdString() << ", wanted " << path.toStdString();
        QCoreApplication::processEvents();
        return ok;
    }

    template <class W>
    W* find(const QString& name, int ms = 5000) {
        W* w = nullptr;
        test_support::spinUntil([&] {
            w = nullptr;
            for (W* c : app->findChildren<W*>(name))
                if (c->isVisible()) w = c;
            return w != nullptr;
        }, ms);
        if (!w) ADD_FAILURE() << "no visible " << name.toStdString();
        return w;
    }
    template <class W>
    W* find(const char* name, int ms = 5000) {
        return find<W>(QString::fromLatin1(name), ms);
    }

    // The first visible label whose text contains `text`.
    QLabel* label(const QString& text, int ms = 5000) {
        QLabel* found = nullptr;
        test_support::spinUntil([&] {
            for (QLabel* l : app->findChildren<QLabel*>())
                if (l->isVisible() && l->text().contains(text)) found = l;
            return found != nullptr;
        }, ms);
        return found;
    }

    void click(const char* name) {
        if (auto* b = find<QAbstractButton>(name)) b->click();
    }

    void signInWithTheShownCode() {
        ASSERT_TRUE(reaches(QStringLiteral("/auth-entry")));
        find<GoldCtaButton>("authEntrySignIn")->click();
        ASSERT_TRUE(reaches(QStringLiteral("/login")));
        QWidget* field = find<QWidget>("loginPhoneField");
        ASSERT_TRUE(field);
        QTest::keyClicks(field->findChild<QLineEdit*>(), QStringLiteral("01001234567"));
        find<GoldCtaButton>("loginSubmit")->click();
        ASSERT_TRUE(reaches(QStringLiteral("/otp")));
        // The code page says where the code went, without the trunk 0 after the prefix.
        EXPECT_TRUE(label(QStringLiteral("+20 1001234567")));
        QWidget* devBox = find<QWidget>("otpDevHelper");
        ASSERT_TRUE(devBox);
        QTest::mouseClick(devBox, Qt::LeftButton);
        auto* verify = find<GoldCtaButton>("otpVerify");
        ASSERT_TRUE(verify);
        EXPECT_TRUE(verify->isEnabled());
        verify->click();
    }

    // Types the PIN into the sheet a money exit opens, as a user does ("dev" takes any PIN).
    void typeThePin() {
        auto* sheet = find<WalletPinSheet>("walletPinSheet", 8000);
        ASSERT_TRUE(sheet);
        QTest::keyClicks(sheet->pinField(), QStringLiteral("123456"));
        QTest::keyClick(sheet->pinField(), Qt::Key_Return);
    }

    // Whether the message bar comes to say `text`.
    bool says(const QString& text, int ms = 3000) {
        return saysOne([&](const QString& m) { return m == text; }, ms);
    }

    // Whether the message bar says, or has said since the last message a journey heard, one
    // that `match` accepts. A bar shows for 2 s; on a loaded machine the road can take longer
    // than that before the journey looks, as a person would still have read it.
    bool saysOne(const std::function<bool(const QString&)>& match, int ms = 3000) {
        return test_support::spinUntil([&] {
            for (qsizetype i = 0; i < heard.size(); ++i) {
                if (!match(heard[i])) continue;
                heard.remove(0, i + 1);
                return true;
            }
            return false;
        }, ms);
    }

    std::shared_ptr<MemoryProtectedStore> store = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<platform::fakes::FakeFilePicker> picker = std::make_shared<platform::fakes::FakeFilePicker>();
    QTemporaryDir openerFiles;
    std::shared_ptr<platform::fakes::FakeSystemOpener> opener = std::make_shared<platform::fakes::FakeSystemOpener>(
        std::make_shared<platform::PrivateFiles>(openerFiles.path() + QStringLiteral("/p")));
    std::unique_ptr<CorvelPayApp> app;
    hands::Hands hands;
    QStringList heard;  // the message bar's texts not yet heard by a journey
};

}  // namespace journey
