#pragma once

// What the journeys through the real root share: finding what the user sees.

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QPointer>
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
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"

#include "app/features/wallet/presentation/screens/transactions_screens.h"
#include "app/features/wallet/presentation/widgets/transaction_tile.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "hands.h"
#include "hands_more.h"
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

    // The build's temporary ids switch, which `scripts/run` turns on.
    bool tempIdsOn = false;

    // A new root on the same profile, as a restart of `scripts/run` with that window.
    void start(AppWindow window) {
        app.reset();
        // The program's look and style, as its entry point installs them before the root: the
        // style names the controls and lets Enter press a focused button.
        applyApplicationPalette(AppThemeMode::dark);
        const AppConfig config(QStringLiteral("https://api.invalid"), AppEnv::dev, false, tempIdsOn, false);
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

    // The last shown widget of type W for which `ready` holds, waited for up to `ms`; null when none.
    template <class W, class Ready>
    W* shownWhen(Ready ready, int ms = 5000) {
        W* w = nullptr;
        test_support::spinUntil([&] {
            w = nullptr;
            for (W* c : app->findChildren<W*>())
                if (c->isVisible()) w = c;
            return w && ready(w);
        }, ms);
        return w;
    }

    // Whether a control named `name` comes to show within `ms`, without failing when it does not.
    bool comesUp(const char* name, int ms) {
        return test_support::spinUntil([&] {
            for (QWidget* c : app->findChildren<QWidget*>(QString::fromLatin1(name)))
                if (c->isVisible()) return true;
            return false;
        }, ms);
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

    // Clicks the visible control named `key` where a person would, for a text the page shows
    // twice (a heading and its button); refused like any press when it is hidden or covered.
    bool press(const char* key) {
        // Held by a guarded pointer: a page that rebuilds the control meanwhile frees the one
        // found first, and the press then goes to the control that now carries the name.
        QPointer<QWidget> w = find<QWidget>(key);
        if (w) hands::scrollWidgetIntoView(app.get(), w);
        if (w) waitForTheMessageToPass(w);
        if (!w) w = find<QWidget>(key);
        return w && hands.clickWidget(w);
    }
    // The same press for a journey's named step: refused (and failing) like any other.
    void click(const char* key) { EXPECT_TRUE(press(key)) << key; }
    // Clicks into the visible field named `key` where it is drawn and types `text` there.
    bool typeIn(const char* key, const QString& text) { return typeInto(find<QWidget>(key), text); }
    // Clicks into the field a journey already holds and types there.
    bool typeInto(QWidget* box, const QString& text) {
        if (!clickIntoField(box)) return false;
        QTest::keyClicks(box, text);
        QCoreApplication::processEvents();
        return true;
    }
    // Clicks into the field and commits `text` as an input method does (Arabic letters have no
    // key codes of their own to press).
    bool commitInto(QWidget* box, const QString& text) {
        if (!clickIntoField(box)) return false;
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        QCoreApplication::processEvents();
        return true;
    }
    // Brings a field into view and clicks into it where it is drawn, as a person does before typing.
    bool clickIntoField(QWidget* box) {
        if (!box) return false;
        hands::scrollWidgetIntoView(app.get(), box);
        return hands.clickWidget(box);
    }
    // Clicks a row of a list where it is drawn.
    bool clickRow(QAbstractItemView* view, int row, int column = 0) {
        if (!view) return false;
        hands::scrollRowIntoView(app.get(), view, view->model()->index(row, column));
        const QRect r = view->visualRect(view->model()->index(row, column));
        return hands::clickPoint(hands, view->viewport(), r.center());
    }
    // A person waits for a message bar lying over what they want to press to go away.
    void waitForTheMessageToPass(QWidget* control) {
        QPointer<QWidget> w(control);
        test_support::spinUntil([&] { return !w || (!hands::whyUnreachable(w, app.get()).startsWith(QStringLiteral("covered by AppText")) &&
                                              !hands::whyUnreachable(w, app.get()).startsWith(QStringLiteral("covered by AppSnack"))); }, 8000);
    }


    // Presses the confirming button of the open question (its text often repeats the title).
    bool confirm(const char* key = "appConfirmConfirm") {
        QWidget* yes = find<QWidget>(key);
        return yes && hands.clickWidget(yes);
    }

    // Whether no sheet or dialog is open over the window.
    bool noSheet(int ms = 3000) {
        return test_support::spinUntil([&] { return ModalOverlay::topmostOver(app.get()) == nullptr; }, ms);
    }

    // The sign-in by hand from the entry page, checking on the way that the code page says where
    // the code went (without the trunk 0 after the prefix).
    void signInWithTheShownCode() {
        ASSERT_TRUE(reaches(QStringLiteral("/auth-entry")));
        ASSERT_TRUE(hands.click(tr2(QStringLiteral("تسجيل الدخول"), QStringLiteral("Sign in")), 8000));
        ASSERT_TRUE(reaches(QStringLiteral("/login")));
        ASSERT_TRUE(hands.typeInto(QStringLiteral("1XXXXXXXXX"), QStringLiteral("01001234567")));
        ASSERT_TRUE(hands.click(tr2(QStringLiteral("إرسال رمز التحقق"), QStringLiteral("Send verification code"))));
        ASSERT_TRUE(reaches(QStringLiteral("/otp")));
        EXPECT_TRUE(label(QStringLiteral("+20 1001234567")));
        ASSERT_TRUE(hands.click(tr2(QStringLiteral("كود الدخول · اضغط ليُكتب وحده"), QStringLiteral("Your sign-in code · tap to fill it in"))));
        ASSERT_TRUE(hands.click(tr2(QStringLiteral("تأكيد"), QStringLiteral("Verify"))));
    }

    // Types the PIN into the sheet a money exit opens, as a user does ("dev" takes any PIN).
    void typeThePin() {
        auto* sheet = find<WalletPinSheet>("walletPinSheet", 8000);
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(typeInto(sheet->pinField(), QStringLiteral("123456")));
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
