#include "app/core/l10n/locale_controller.h"

#include <QApplication>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/qt_translations.h"
#include "app/core/l10n/runtime_localizations.h"

QCoro::Task<QString> initializeRuntimeLocale(std::shared_ptr<LocalePreferencesStore> store) {
    QString code = QStringLiteral("ar");
    try {
        // The store absorbs its own failures; a throwing one still gives Arabic. The read is a
        // local task, awaited in a statement of its own: GCC 12 destroys a task awaited inside
        // a conditional expression twice, which freed the stored text still in use.
        std::optional<QString> stored;
        if (store) {
            auto read = store->readLanguageCode();
            stored = co_await std::move(read);
        }
        if (stored && AppLanguage::isSupported(*stored)) code = *stored;
    } catch (...) {
    }
    RuntimeLocalizations::use(code);
    co_return code;
}

LocaleController::LocaleController(std::shared_ptr<LocalePreferencesStore> store)
    : di::StateNotifier<di::AsyncValue<QString>>(di::AsyncValue<QString>::loading()), store_(std::move(store)) {}

std::shared_ptr<LocaleController> LocaleController::settled(const QString& code) {
    auto controller = std::make_shared<LocaleController>(nullptr);
    controller->chosen_ = true;
    controller->setState(di::AsyncValue<QString>::data(AppLanguage::isSupported(code) ? code : QStringLiteral("ar")));
    return controller;
}

void LocaleController::build() { load(store_, aliveToken(), this); }

QCoro::Task<> LocaleController::load(std::shared_ptr<LocalePreferencesStore> store, std::weak_ptr<void> alive,
                                     LocaleController* self) {
    QString code;
    try {
        code = co_await initializeRuntimeLocale(std::move(store));
    } catch (...) {
        code = QStringLiteral("ar");
    }
    if (alive.expired()) co_return;
    if (self->chosen_) {
        // The user chose while the stored value was read: keep the choice.
        RuntimeLocalizations::use(*self->state().data());
        co_return;
    }
    self->setState(di::AsyncValue<QString>::data(code));
}

QCoro::Task<> LocaleController::setLanguage(QString code) {
    if (!AppLanguage::isSupported(code)) co_return;
    chosen_ = true;
    if (!(state().hasData() && !state().isLoading() && *state().data() == code))
        setState(di::AsyncValue<QString>::data(code));
    // Keeps the store alive for the write even if the controller goes meanwhile.
    co_await store(store_, code);
}

QCoro::Task<> LocaleController::store(std::shared_ptr<LocalePreferencesStore> store, QString code) {
    if (!store) co_return;
    try {
        co_await store->writeLanguageCode(std::move(code));
    } catch (...) {
        // The language has already changed for this run.
    }
}

QString activeLocaleOf(const di::AsyncValue<QString>& chosen) {
    QString code = QStringLiteral("ar");
    if (chosen.hasData() && !chosen.isLoading() && !chosen.hasError()) code = *chosen.data();
    RuntimeLocalizations::use(code);
    return code;
}

Qt::LayoutDirection layoutDirectionFor(const QString& code) {
    return AppLanguage::languageOf(code) == QLatin1String(AppLanguage::kEnglish) ? Qt::LeftToRight
                                                                                 : Qt::RightToLeft;
}

void applyAppLanguage(const QString& code) {
    RuntimeLocalizations::use(code);
    QApplication::setLayoutDirection(layoutDirectionFor(RuntimeLocalizations::localeCode()));
    // Month and day names of Qt's calendars and dialogs.
    QLocale::setDefault(qt_translations::uiLocale(RuntimeLocalizations::localeCode()));
}

void followActiveLocale(QObject* owner, di::ProviderContainer& container) {
    di::bindTo<QString>(owner, container, activeLocaleProvider, [](const QString& code) { applyAppLanguage(code); });
}

const di::StateNotifierProvider<LocaleController> localeControllerProvider{
    "localeControllerProvider", [](di::Ref& ref) {
        auto controller = std::make_shared<LocaleController>(ref.watch(localePreferencesStoreProvider));
        controller->build();
        return controller;
    }};

const di::Provider<QString> activeLocaleProvider{
    "activeLocaleProvider", [](di::Ref& ref) { return activeLocaleOf(ref.watch(localeControllerProvider)); }};

std::vector<di::Override> fixedLocaleOverrides(const QString& code) {
    const QString fixed = AppLanguage::isSupported(code) ? code : QStringLiteral("ar");
    std::vector<di::Override> o;
    o.push_back(localeControllerProvider.overrideWithNotifier(
        [fixed](di::Ref&) { return LocaleController::settled(fixed); }));
    o.push_back(activeLocaleProvider.overrideWithValue(fixed));
    return o;
}
