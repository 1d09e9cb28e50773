/*
 * Drives a LanguageSettingsTile with mouse clicks over an in-memory store and checks that a click
 * changes the label, the checked choice, the application's direction and the stored code together.
 * followActiveLocale is bound before the tile is built, so the direction is already right-to-left
 * at the first checks. The steps share one tile and build on each other: Arabic, Arabic again,
 * English, back to Arabic.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "app/core/l10n/language_settings_tile.h"
#include "app/core/l10n/locale_controller.h"
#include "fake_locale_store.h"

namespace {

using l10n_test::FakeLocaleStore;
using l10n_test::LanguageTest;
using l10n_test::spinUntil;

// Finds a choice by object name, for example language_choice_en; null when there is no such
// button, so the caller asserts before use.
QAbstractButton* choice(QWidget& tile, const char* code) {
    return tile.findChild<QAbstractButton*>(QStringLiteral("language_choice_") + QLatin1String(code));
}

bool hasLabel(QWidget& w, const QString& text) {
    for (auto* l : w.findChildren<QLabel*>())
        if (l->text() == text) return true;
    return false;
}

TEST_F(LanguageTest, TileShowsChoicesAndSwitchesTheApplication) {
    auto store = std::make_shared<FakeLocaleStore>();
    di::ProviderContainer container({localePreferencesStoreProvider.overrideWithValue(store)});
    QObject root;
    followActiveLocale(&root, container);
    LanguageSettingsTile tile(container);
    tile.resize(360, 120);
    tile.show();

    QAbstractButton* ar = choice(tile, "ar");
    QAbstractButton* en = choice(tile, "en");
    ASSERT_TRUE(ar && en);
    EXPECT_EQ(ar->text(), QStringLiteral("العربية"));
    EXPECT_EQ(en->text(), QStringLiteral("English"));
    EXPECT_EQ(ar->accessibleName(), QStringLiteral("العربية"));
    EXPECT_EQ(ar->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(en->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(ar->isChecked());
    EXPECT_FALSE(en->isChecked());
    EXPECT_TRUE(hasLabel(tile, QStringLiteral("لغة التطبيق")));
    // Arabic comes first in reading order: on the right in a right-to-left window.
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_GT(ar->geometry().x(), en->geometry().x());

    // The selected choice does nothing.
    QTest::mouseClick(ar, Qt::LeftButton);
    EXPECT_TRUE(ar->isChecked());
    EXPECT_TRUE(store->writes.isEmpty());

    QTest::mouseClick(en, Qt::LeftButton);
    EXPECT_TRUE(en->isChecked());
    EXPECT_FALSE(ar->isChecked());
    EXPECT_TRUE(hasLabel(tile, QStringLiteral("App language")));
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(RuntimeLocalizations::isEnglish());
    // The texts and direction are checked straight after the click; the write may land later, so
    // it is waited for.
    ASSERT_TRUE(spinUntil([&] { return store->writes == QStringList{QStringLiteral("en")}; }));
    // The row is mirrored when its layout runs again, which needs a turn of the event loop before
    // positions are compared.
    QTest::qWait(10);
    EXPECT_LT(ar->geometry().x(), en->geometry().x());

    QTest::mouseClick(ar, Qt::LeftButton);
    EXPECT_TRUE(ar->isChecked());
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(hasLabel(tile, QStringLiteral("لغة التطبيق")));
}

}  // namespace
