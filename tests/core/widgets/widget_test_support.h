/*
 * Puts one dark-themed page and the shared locale into a chosen language for the life of one
 * object, so widgets built on that page are tested in its texts and reading direction.
 */
#pragma once

#include <QApplication>
#include <QWidget>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_theme.h"

// A shown page in the application's look and one language; puts the language back after.
class LanguagePage {
public:
    // previous_ is filled in the initialiser list, so it holds the locale from before use(lang)
    // replaces it.
    explicit LanguagePage(const QString& lang, QSize size = QSize(420, 600)) : previous_(RuntimeLocalizations::localeCode()) {
        RuntimeLocalizations::use(lang);
        page_.setLayoutDirection(lang == QStringLiteral("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        applyAppTheme(&page_, AppThemeMode::dark);
        page_.resize(size);
    }
    ~LanguagePage() { RuntimeLocalizations::use(previous_); }
    QWidget* operator->() { return &page_; }
    QWidget* get() { return &page_; }
    void show() {
        page_.show();
        QApplication::processEvents();
    }

private:
    QString previous_;
    QWidget page_;
};
