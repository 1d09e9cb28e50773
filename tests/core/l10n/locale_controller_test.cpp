/*
 * Checks how the language is found at start, switched and stored, with a fake store that can be
 * slow or fail. One road is initializeRuntimeLocale, awaited to its end; the other is App, where a
 * container loads the language while the application already runs in Arabic. The tests compare
 * three things that must move together: the active locale, the runtime texts and the application's
 * direction. The last two are process globals, so the fixture resets them around each of its
 * tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QObject>

#include "app/core/l10n/locale_controller.h"
#include "fake_locale_store.h"

namespace {

using l10n_test::FakeLocaleStore;
using l10n_test::LanguageTest;
using l10n_test::spinUntil;

// Runs the coroutine to its end in a nested event loop, so a test gets the language as a plain
// value.
QString runInit(std::shared_ptr<LocalePreferencesStore> store) {
    return QCoro::waitFor(initializeRuntimeLocale(std::move(store)));
}

TEST_F(LanguageTest, InitializeRuntimeLocaleReadsAndApplies) {
    struct Case {
        std::optional<QString> stored;
        bool failRead;
        const char* expected;
    };
    // A failed read counts as nothing stored: the last row holds en and still ends at ar.
    const Case cases[] = {
        {std::nullopt, false, "ar"},
        {QStringLiteral("en"), false, "en"},
        {QStringLiteral("ar"), false, "ar"},
        {QStringLiteral("fr"), false, "ar"},
        {QStringLiteral("en_US"), false, "ar"},  // the store gives bare codes; anything else is Arabic
        {QStringLiteral("en"), true, "ar"},
    };
    for (const Case& c : cases) {
        // Start from the other language, so applying is seen.
        RuntimeLocalizations::use(QString::fromLatin1(c.expected) == QStringLiteral("en") ? QStringLiteral("ar")
                                                                                        : QStringLiteral("en"));
        auto store = std::make_shared<FakeLocaleStore>();
        store->stored = c.stored;
        store->failRead = c.failRead;
        EXPECT_EQ(runInit(store), QString::fromLatin1(c.expected)) << c.stored.value_or(QStringLiteral("-")).toStdString();
        EXPECT_EQ(RuntimeLocalizations::localeCode(), QString::fromLatin1(c.expected));
    }
}

// The read at start hands the stored text over without touching the store's own copy: a
// miscompiled await once released it one time too many (a freed text at the next use).
TEST_F(LanguageTest, StartReadKeepsTheStoredTextIntact) {
    const QString held = QString::fromLatin1("en");  // shared, not a literal: its count is seen
    auto store = std::make_shared<FakeLocaleStore>();
    store->stored = held;
    EXPECT_EQ(runInit(store), QStringLiteral("en"));
    // Here held and store->stored share one text, so held is not detached. One release too many
    // would leave a count of one, and held would look like the sole owner.
    EXPECT_FALSE(held.isDetached()) << "the store's copy was released by the read";
    store->stored.reset();
    // With the store's copy gone held must be alone, which also shows that the read left no extra
    // reference behind.
    EXPECT_TRUE(held.isDetached());
}

// A small application: store, container and the object that follows the locale. The member order
// matters. The container is built from the member store, since s has been moved from, and
// destruction runs backwards, so root goes before the container it was bound to.
struct App {
    explicit App(std::shared_ptr<FakeLocaleStore> s)
        : store(std::move(s)), container({localePreferencesStoreProvider.overrideWithValue(store)}) {
        followActiveLocale(&root, container);
    }
    std::shared_ptr<LocaleController> controller() { return container.read(localeControllerProvider.notifier); }
    QString active() { return container.read(activeLocaleProvider); }

    std::shared_ptr<FakeLocaleStore> store;
    di::ProviderContainer container;
    QObject root;
};

// Arabic is the value both during the load and after an empty read, so the checks need no wait.
TEST_F(LanguageTest, NothingStoredStartsArabicRightToLeft) {
    App app(std::make_shared<FakeLocaleStore>());
    EXPECT_EQ(app.active(), QStringLiteral("ar"));
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(RuntimeLocalizations::localeCode(), QStringLiteral("ar"));
}

TEST_F(LanguageTest, ArabicWhileLoadingThenStoredLanguageAndDirection) {
    auto store = std::make_shared<FakeLocaleStore>();
    store->stored = QStringLiteral("en");
    store->readDelayMs = 30;
    App app(store);
    EXPECT_TRUE(app.controller()->state().isLoading());
    EXPECT_EQ(app.active(), QStringLiteral("ar"));
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);

    ASSERT_TRUE(spinUntil([&] { return app.active() == QStringLiteral("en"); }));
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(RuntimeLocalizations::isEnglish());
}

TEST_F(LanguageTest, FailedReadGivesArabic) {
    auto store = std::make_shared<FakeLocaleStore>();
    // English is stored, so Arabic at the end can come only from the failure and not from the
    // value.
    store->stored = QStringLiteral("en");
    store->failRead = true;
    App app(store);
    // Waits for the end of loading and not for ar, which is already active during the load and
    // would end the wait too early.
    ASSERT_TRUE(spinUntil([&] { return !app.controller()->state().isLoading(); }));
    EXPECT_EQ(app.active(), QStringLiteral("ar"));
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
}

TEST_F(LanguageTest, SetLanguageSwitchesAtOnceStoresAndSurvivesRestart) {
    auto store = std::make_shared<FakeLocaleStore>();
    {
        App app(store);
        ASSERT_EQ(app.active(), QStringLiteral("ar"));
        // A QCoro task starts running at the call, so holding it without waiting lets the test
        // look at the state before the write is known to have ended.
        auto task = app.controller()->setLanguage(QStringLiteral("en"));
        // Switched before the write is awaited.
        EXPECT_EQ(app.active(), QStringLiteral("en"));
        EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
        EXPECT_TRUE(RuntimeLocalizations::isEnglish());
        QCoro::waitFor(std::move(task));
        EXPECT_EQ(store->writes, QStringList{QStringLiteral("en")});

        QCoro::waitFor(app.controller()->setLanguage(QStringLiteral("ar")));
        EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
        QCoro::waitFor(app.controller()->setLanguage(QStringLiteral("en")));
    }
    // Puts the global texts and direction back, so the English seen by the next App must come from
    // the store and not from what the first one left.
    reset();
    App next(store);
    ASSERT_TRUE(spinUntil([&] { return next.active() == QStringLiteral("en"); }));
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
}

TEST_F(LanguageTest, UnsupportedCodeIsIgnoredAndFailedWriteKeepsTheSwitch) {
    auto store = std::make_shared<FakeLocaleStore>();
    store->failWrite = true;
    App app(store);
    QCoro::waitFor(app.controller()->setLanguage(QStringLiteral("fr")));
    QCoro::waitFor(app.controller()->setLanguage(QStringLiteral("en_US")));
    EXPECT_TRUE(store->writes.isEmpty());
    EXPECT_EQ(app.active(), QStringLiteral("ar"));

    // An exception that got out of setLanguage would reach the test here, so this also shows that
    // the failed write is handled inside.
    QCoro::waitFor(app.controller()->setLanguage(QStringLiteral("en")));
    // The fake notes the code before it throws, so the attempt is seen although nothing was
    // stored.
    EXPECT_EQ(store->writes, QStringList{QStringLiteral("en")});
    EXPECT_EQ(app.active(), QStringLiteral("en"));
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
}

TEST_F(LanguageTest, ChoiceMadeWhileLoadingIsNotOverwrittenByTheStoredValue) {
    auto store = std::make_shared<FakeLocaleStore>();
    store->stored = QStringLiteral("ar");
    // The slow read carries the Arabic noted at its start, so its answer is older than the English
    // choice and must lose to it.
    store->readDelayMs = 40;
    App app(store);
    QCoro::waitFor(app.controller()->setLanguage(QStringLiteral("en")));
    EXPECT_EQ(app.active(), QStringLiteral("en"));
    QTest::qWait(80);  // the slow read has finished by now
    EXPECT_EQ(app.active(), QStringLiteral("en"));
    EXPECT_TRUE(RuntimeLocalizations::isEnglish());
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
}

TEST_F(LanguageTest, ControllerGoneBeforeReadFinishesIsSafe) {
    auto store = std::make_shared<FakeLocaleStore>();
    store->stored = QStringLiteral("en");
    store->readDelayMs = 20;
    {
        di::ProviderContainer container({localePreferencesStoreProvider.overrideWithValue(
            std::static_pointer_cast<LocalePreferencesStore>(store))});
        EXPECT_EQ(container.read(activeLocaleProvider), QStringLiteral("ar"));
    }
    // The 20 ms read comes due during this wait, after its container is gone. The test passes by
    // getting through it without a crash.
    QTest::qWait(50);
    SUCCEED();
}

TEST(LayoutDirectionFor, ArabicRightToLeftEnglishLeftToRight) {
    EXPECT_EQ(layoutDirectionFor(QStringLiteral("ar")), Qt::RightToLeft);
    EXPECT_EQ(layoutDirectionFor(QStringLiteral("en")), Qt::LeftToRight);
    // Only the direction is asked here: a code that setLanguage ignores still gets one.
    EXPECT_EQ(layoutDirectionFor(QStringLiteral("en_US")), Qt::LeftToRight);
}

}  // namespace
