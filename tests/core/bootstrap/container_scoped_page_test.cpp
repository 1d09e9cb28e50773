/*
 * Checks that a screen built late, inside nested widgets, takes its palette from the nearest
 * themed ancestor and not from the window or the application. The page gets its container through
 * the scope attached to the window, and its builder hands the line edit back through a guarded
 * pointer so that its colours can be read after each change of look.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/theme/app_theme.h"

// The router's order: a screen made once its page joins a window that has the dark look,
// inside a part of the window that has the light look of its own (a chat page).
TEST(ContainerScopedPage, TheScreenTakesTheLookAroundItAndFollowsItsChanges) {
    const QPalette before = QApplication::palette();
    applyApplicationPalette(AppThemeMode::dark);
    // Declared before the window, so it is destroyed after it and outlives the widgets that were
    // built with it.
    di::ProviderContainer container;
    QWidget window;
    applyAppTheme(&window, AppThemeMode::dark);
    di::ProviderScope::attach(&window, &container);
    QPointer<QLineEdit> field;
    auto* page = new ContainerScopedPage(QStringLiteral("page"), [&field](di::ProviderContainer&) {
        auto* screen = new QWidget;
        field = new QLineEdit(screen);
        new QVBoxLayout(screen);
        screen->layout()->addWidget(field);
        return screen;
    });
    // A plain widget without a look of its own, so the look has to reach the page through more
    // than one parent.
    auto* between = new QWidget;
    (new QVBoxLayout(between))->addWidget(page);
    auto* lookFrame = new QWidget;
    (new QVBoxLayout(lookFrame))->addWidget(between);
    applyAppTheme(lookFrame, AppThemeMode::light);
    (new QVBoxLayout(&window))->addWidget(lookFrame);
    window.resize(300, 200);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(field);

    const QColor lightBase = AppTheme::forMode(AppThemeMode::light).toQPalette().color(QPalette::Base);
    const QColor darkBase = AppTheme::forMode(AppThemeMode::dark).toQPalette().color(QPalette::Base);
    // Were the two colours equal, the checks below would pass whatever look the field had.
    ASSERT_NE(lightBase, darkBase);
    EXPECT_EQ(field->palette().color(QPalette::Base), lightBase);
    applyAppTheme(lookFrame, AppThemeMode::dark);
    QApplication::processEvents();
    EXPECT_EQ(field->palette().color(QPalette::Base), darkBase);
    applyAppTheme(lookFrame, AppThemeMode::light);
    QApplication::processEvents();
    EXPECT_EQ(field->palette().color(QPalette::Base), lightBase);
    // The palette belongs to the whole application, so the tests that run later in this process
    // need the old one back.
    QApplication::setPalette(before);
}
