#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "app/core/storage/locale_preferences_store.h"

class QObject;

// A locale here is its language code alone: "ar" or "en".

// Reads the stored language ("ar" when none, unsupported or unreadable), applies it to
// the runtime texts and gives it. Background handlers call it with their own store.
QCoro::Task<QString> initializeRuntimeLocale(std::shared_ptr<LocalePreferencesStore> store);

// The chosen language: loading until the stored one is read, then a language code.
class LocaleController : public di::StateNotifier<di::AsyncValue<QString>> {
public:
    explicit LocaleController(std::shared_ptr<LocalePreferencesStore> store);
    // Settled on `code` from the first read, never reading the store: a container that
    // shows one language whatever was stored (a screenshot scene).
    static std::shared_ptr<LocaleController> settled(const QString& code);

    // Starts reading the stored language; called once by the provider.
    void build();

    // Switches at once (unsupported codes are ignored), then stores the choice; a
    // failed write leaves the language changed for this run.
    QCoro::Task<> setLanguage(QString code);

private:
    static QCoro::Task<> load(std::shared_ptr<LocalePreferencesStore> store, std::weak_ptr<void> alive,
                              LocaleController* self);
    static QCoro::Task<> store(std::shared_ptr<LocalePreferencesStore> store, QString code);

    std::shared_ptr<LocalePreferencesStore> store_;
    // Set by setLanguage, so a slow first read never overrides the user's choice.
    bool chosen_ = false;
};

extern const di::StateNotifierProvider<LocaleController> localeControllerProvider;

// The language in use: the controller's, or "ar" while it loads or when it failed.
// Each computed value is applied to the runtime texts.
QString activeLocaleOf(const di::AsyncValue<QString>& chosen);
extern const di::Provider<QString> activeLocaleProvider;

// Overrides that give a container one language from the start: its controller is settled
// on `code` and the active locale never switches the runtime texts to another language.
std::vector<di::Override> fixedLocaleOverrides(const QString& code);

// Right to left for Arabic, left to right for English.
Qt::LayoutDirection layoutDirectionFor(const QString& code);

// Applies a language to the whole application: runtime texts and layout direction.
void applyAppLanguage(const QString& code);

// The root's one call: applies the active locale now and on every change, for as long
// as `owner` lives.
void followActiveLocale(QObject* owner, di::ProviderContainer& container);
