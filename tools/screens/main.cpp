// Renders every shared component and every feature module's screens to PNG, in Arabic and
// in English, with the offscreen platform: screens [output-folder] [name-filter]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/qt_translations.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/chat/presentation/thread/chat_message_actions_sheet.h"
#include "app/features/reels/members/data/reel_comments_repository.h"
#include "tools/screens/component_gallery.h"
#include "tools/screens/scene_checks.h"

namespace {
// Feature screens in a "dev" container (mock repositories), one container per language so
// no state of one run shows in the other.
std::vector<GalleryShot> moduleShots(std::shared_ptr<di::ProviderContainer> container) {
    std::vector<GalleryShot> shots;
    for (const ScreenScene& scene : moduleScenes(appModules())) {
        auto build = scene.build;
        shots.push_back({scene.name, scene.width, scene.height,
                         [build, container] {
                             auto* host = new QWidget;
                             // The look the application root gives its window; a page with
                             // a look of its own (a light chat page) applies it itself.
                             applyAppTheme(host, AppThemeMode::dark);
                             di::ProviderScope::attach(host, container.get());
                             QWidget* page = build(*container);
                             page->setParent(host);
                             auto* layout = new QVBoxLayout(host);
                             layout->setContentsMargins(0, 0, 0, 0);
                             layout->addWidget(page);
                             return host;
                         },
                         {}});
    }
    return shots;
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString out = args.size() > 1 ? args[1] : QStringLiteral("screens");
    const QString filter = args.size() > 2 ? args[2] : QString();
    if (!QDir().mkpath(out)) {
        QTextStream(stderr) << "cannot create " << out << "\n";
        return 1;
    }
    rememberDefaultPalette();
    allowContentEmoji(chatQuickReactions());
    allowContentEmoji(MockReelCommentsRepository::sampleEmoji());
    allowContentEmoji({QStringLiteral("\U0001F7E1")});  // the badge the server gives a customer's health
    qt_translations::follow();
    applyApplicationPalette(AppThemeMode::dark);
    if (!symbols::available()) {
        QTextStream(stderr) << "the icon font " << symbols::family() << " is not installed (scripts/deps.sh)\n";
        return 1;
    }
    int written = 0;
    int failed = 0;
    QStringList strays;
    // Pages shown and photographed; a page inside the chat look is taken again in the dark look.
    auto photograph = [&](QWidget* w, const QString& stem) -> bool {
        const QString file = QDir(out).filePath(stem + QStringLiteral(".png"));
        if (!w->grab().save(file)) {
            QTextStream(stderr) << "cannot write " << file << "\n";
            return false;
        }
        ++written;
        const SceneFindings found = checkScene(w);
        for (const QString& m : found.missingGlyphs) QTextStream(stderr) << stem << ": missing glyph " << m << "\n";
        for (const QString& m : found.emojiIcons) strays << stem + QStringLiteral(": emoji ") + m;
        for (const QString& m : found.unstyledWidgets) QTextStream(stderr) << stem << ": default grey " << m << "\n";
        for (const QString& m : found.strayPictographs) strays << stem + QStringLiteral(": ") + m;
        for (const QString& m : found.emojiIcons) QTextStream(stderr) << stem << ": emoji drawn as an icon " << m << "\n";
        for (const QString& m : found.strayPictographs) QTextStream(stderr) << stem << ": pictograph from a text font " << m << "\n";
        if (!found.clean()) ++failed;
        return true;
    };
    for (const QString& lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        RuntimeLocalizations::use(lang);
        QLocale::setDefault(qt_translations::uiLocale(lang));
        QApplication::setLayoutDirection(lang == QStringLiteral("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        const AppConfig config = AppConfig::developmentDefault();
        auto container = std::make_shared<di::ProviderContainer>(composeModules(config, appModules()).overrides);
        std::vector<GalleryShot> shots = componentGallery();
        for (GalleryShot& shot : moduleShots(container)) shots.push_back(std::move(shot));
        for (const GalleryShot& shot : shots) {
            if (!filter.isEmpty() && !shot.name.contains(filter)) continue;
            QWidget* w = shot.build();
            w->setLayoutDirection(QApplication::layoutDirection());
            w->setFixedWidth(shot.width);
            w->resize(shot.width, shot.height > 0 ? shot.height : w->sizeHint().height());
            if (shot.height > 0) w->setFixedHeight(shot.height);
            w->show();
            QApplication::processEvents();
            if (shot.afterShow) {
                shot.afterShow(w);
                QApplication::processEvents();
            }
            const QString stem = shot.name + QLatin1Char('_') + lang;
            if (!photograph(w, stem)) return 1;
            if (w->findChild<QWidget*>(QStringLiteral("chatLook"))) {
                ChatAppColors::setMode(AppThemeMode::dark);
                QApplication::processEvents();
                const bool ok = photograph(w, shot.name + QStringLiteral("_dark_") + lang);
                ChatAppColors::setMode(AppThemeMode::light);
                QApplication::processEvents();
                if (!ok) return 1;
            }
            delete w;
        }
    }
    QTextStream(stdout) << written << " pictures in " << out << "\n";
    const QStringList unknown = symbols::unknownNames();
    if (!unknown.isEmpty()) {
        QTextStream(stderr) << "icons the icon set does not have: " << unknown.join(QStringLiteral(", ")) << "\n";
        ++failed;
    }
    // The list of pictographs drawn from text fonts, kept beside the pictures for reading.
    if (!strays.isEmpty()) QTextStream(stderr) << strays.size() << " pictographs from text fonts, see stray_pictographs.txt\n";
    QFile strayList(QDir(out).filePath(QStringLiteral("stray_pictographs.txt")));
    if (strayList.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        strayList.write(strays.join(QLatin1Char('\n')).toUtf8());
    if (failed) {
        QTextStream(stderr) << failed << " pictures with a missing glyph, a pictograph from a text font or a default grey control\n";
        return 1;
    }
    return 0;
}
