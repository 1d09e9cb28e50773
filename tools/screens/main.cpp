// Renders every shared component and every feature module's screens to PNG, in Arabic and
// in English, with the offscreen platform, and checks each picture. Each module scene is drawn
// twice: as the phone-width column (NAME_LANG.png) and as the desktop window at its default
// size, inside the two-pane shell (NAME_desktop_LANG.png).
//   screens [output-folder] [name-filter] [--known FILE] [--write-known FILE] [--planted] [--steady]
// --known fails on a finding the file does not list and reports a listed one that has gone;
// --write-known writes the findings of this run; --planted renders the planted faults,
// each of which must give its own finding and nothing else; --steady makes a picture that
// differs from the one the last run left in the folder a finding (changed_since_last.txt
// lists them in every run, and last/ beside the pictures keeps the earlier picture of each).
#include <algorithm>
#include <utility>

#include <QAbstractAnimation>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QSemaphore>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>

#include "app/app_modules.h"
#include "app/core/bootstrap/app_composition.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/samples/sample_world.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/qt_translations.h"
#include "app/core/l10n/locale_controller.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache_fetches.h"
#include "app/core/storage/qt_keychain_secret_service.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/still_motion.h"
#include "app/features/chat/presentation/thread/chat_message_actions_sheet.h"
#include "app/features/creator_market/presentation/clip_grid.h"
#include "app/features/reels/members/data/reel_comments_repository.h"
#include "app/platform/network_video_player.h"
#include "tools/screens/component_gallery.h"
#include "tools/screens/desktop_frame.h"
#include "tools/screens/fixed_clock.h"
#include "tools/screens/frame_checks.h"
#include "tools/screens/glyph_checks.h"
#include "tools/screens/look_checks.h"
#include "tools/screens/planted_scenes.h"
#include "tools/screens/scene_grounds.h"
#include "tools/screens/scene_checks.h"

namespace {
// Qt maps a PNG's quality 0..100 onto zlib's levels 9..0: 80 is level 1.
constexpr int screensPngQuality = 80;

// Writes the pictures on a thread of its own. Encoding a PNG was a fifth of a render's CPU,
// and a render waits about a third of its time for pages to settle: the writer runs then. A
// few pictures at most wait for it in memory. Its pool is not the global one, which settle()
// waits on for the pages' own work.
class PictureWriter {
public:
    PictureWriter() { pool_.setMaxThreadCount(1); }
    ~PictureWriter() { finish(); }
    void write(const QImage& picture, const QString& file) {
        waiting_.acquire();
        pool_.start([this, picture, file] {
            if (!picture.save(file, "PNG", screensPngQuality)) {
                QMutexLocker lock(&mutex_);
                failed_ << file;
            }
            waiting_.release();
        });
    }
    // Once every picture asked for is on disk (the next pass may read them): those that could
    // not be written.
    QStringList finish() {
        pool_.waitForDone();
        QMutexLocker lock(&mutex_);
        return std::exchange(failed_, {});
    }

private:
    QThreadPool pool_;
    QSemaphore waiting_{8};
    QMutex mutex_;
    QStringList failed_;
};

// Lets a page finish what it started (sample answers, posted rebuilds, deferred deletes)
// before it is photographed, so a picture does not depend on how fast the machine is.
void settle(QWidget* page) {
    // The window is the active one before it is taken: a focused control shows its ring in
    // every run, not only when the platform's activation came in time. The offscreen platform
    // tells of it within the next rounds of the event loop (a 10 ms wait in each was a tenth of
    // a render).
    QWidget* window = page->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QElapsedTimer waited;
        waited.start();
        while (!window->isActiveWindow() && waited.elapsed() < 500) {
            QEventLoop loop;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    // Rounds of the event loop, not a time: what the samples answer comes through posted events
    // and zero timers (what runs off the loop is waited for below). Waiting 15 ms in each round
    // drew the same pictures and left the render idle a third of its time.
    for (int round = 0; round < 3; ++round) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        // A fade or a slide ends where it is going: a picture taken halfway would depend on
        // the moment it was taken.
        for (QAbstractAnimation* a : page->findChildren<QAbstractAnimation*>())
            if (a->state() == QAbstractAnimation::Running && a->totalDuration() >= 0) a->setCurrentTime(a->totalDuration());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // A fade timed by a clock of its own runs a frame timer until it ends: let it end.
    auto fading = [page] {
        for (QTimer* t : page->findChildren<QTimer*>())
            if (t->isActive() && t->interval() > 0 && t->interval() <= 20) return true;
        return false;
    };
    // What the page waits for off the event loop: a picture on its way (each ends by its time
    // limit), a secret asked of the system's store, work on the thread pool, a clip grid's tile on
    // its own worker. Their answers land whenever the machine gets to them, so the picture waits
    // for the answers, not for a time.
    auto waiting = [] {
        return openImageCacheFetches() > 0 || QtKeychainSecretService::pendingRequests() > 0 ||
               QThreadPool::globalInstance()->activeThreadCount() > 0 || clipGridPicturesInFlight() > 0;
    };
    QElapsedTimer waited;
    waited.start();
    while ((fading() && waited.elapsed() < 400) || (waiting() && waited.elapsed() < 30000)) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // An answer that came in is shown: what it posted (a rebuild, a deferred delete) runs first.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// What the scenes started ends before the process does: picture fetches (each within its time
// limit), secret-service requests, samples that wait only while their scene lasts, and what
// waits for the next turn of the event loop (deferred deletes, a scene's container).
void finishOpenWork() {
    QElapsedTimer waited;
    waited.start();
    const auto open = [] { return openImageCacheFetches() > 0 || QtKeychainSecretService::pendingRequests() > 0; };
    while ((open() || waited.elapsed() < 300) && waited.elapsed() < 30000) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// A clip that is one fixed picture: a playing clip would be photographed at whatever frame
// the machine had reached, so the same scene would differ from run to run.
class StillVideoPlayer : public platform::NetworkVideoPlayer {
public:
    void initialize() override {
        QTimer::singleShot(0, this, [this] {
            ready_ = true;
            Q_EMIT initialized();
            if (receiver_) receiver_(still());
        });
    }
    bool isInitialized() const override { return ready_; }
    void play() override { setPlaying(true); }
    void pause() override { setPlaying(false); }
    void seekTo(qint64) override {}
    void setLooping(bool) override {}
    void setVolume(double) override {}
    bool isPlaying() const override { return playing_; }
    qint64 positionMs() const override { return 0; }
    // No length: a length learnt at the next progress tick would change the layout mid-photograph.
    std::optional<qint64> durationMs() const override { return std::nullopt; }
    QString errorDescription() const override { return {}; }
    void setFrameReceiver(std::function<void(const QImage&)> receiver) override {
        receiver_ = std::move(receiver);
        if (ready_ && receiver_) receiver_(still());
    }

private:
    static QImage still() {
        static const QImage image = [] {
            QImage i(360, 640, QImage::Format_RGB32);
            QPainter p(&i);
            QLinearGradient g(0, 0, 0, i.height());
            g.setColorAt(0, QColor(0x3A, 0x4A, 0x5C));
            g.setColorAt(1, QColor(0x14, 0x12, 0x10));
            p.fillRect(i.rect(), g);
            return i;
        }();
        return image;
    }
    void setPlaying(bool on) {
        if (playing_ == on) return;
        playing_ = on;
        Q_EMIT playingChanged(on);
    }
    bool ready_ = false;
    bool playing_ = false;
    std::function<void(const QImage&)> receiver_;
};

struct StillVideoPlayers : platform::NetworkVideoPlayerFactory {
    std::unique_ptr<platform::NetworkVideoPlayer> create(const QUrl&, platform::VideoFormatHint) override {
        return std::make_unique<StillVideoPlayer>();
    }
};

// Feature screens in a "dev" container (mock repositories), one container per language so
// no state of one run shows in the other.
// Each scene is taken as the phone-width column and as the desktop window; a sign-in page
// ("auth_") stands centred there, every other page beside the conversation list.
// The page a lone sheet or dialog of the scene `name` opens from: the scene its row in
// scene_grounds.cpp names.
std::vector<DesktopFrames::Maker> groundsOf(const QString& name, const std::vector<ScreenScene>& scenes,
                                            const std::shared_ptr<di::ProviderContainer>& container) {
    const QString ground = sceneGround(name);
    if (ground.isEmpty()) return {};
    for (const ScreenScene& other : scenes)
        if (other.name == ground) {
            auto build = other.build;
            return {[build, container] { return build(*container); }};
        }
    return {};
}

std::vector<GalleryShot> moduleShots(std::shared_ptr<di::ProviderContainer> container, std::shared_ptr<DesktopFrames> frames) {
    std::vector<GalleryShot> shots;
    const std::vector<ScreenScene> scenes = moduleScenes(appModules());
    for (const ScreenScene& scene : scenes) {
        auto build = scene.build;
        const auto grounds = groundsOf(scene.name, scenes, container);
        const int width = scene.width;
        const bool signedOut = scene.name.startsWith(QStringLiteral("auth_"));
        GalleryShot desktop{scene.name + QStringLiteral("_desktop"), DesktopFrames::windowSize.width(),
                            DesktopFrames::windowSize.height(),
                            [build, container, frames, signedOut, width, grounds] {
                                return frames->frameBuilt([&] { return build(*container); }, !signedOut, width, grounds);
                            },
                            {}};
        desktop.window = true;
        desktop.lookOf = [](QWidget* window) { return DesktopFrames::pageOf(window); };
        desktop.release = [frames](QWidget* window) { frames->release(window); };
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
        shots.push_back(std::move(desktop));
    }
    return shots;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A row reads "Yesterday", a clock time or a countdown by the moment it is drawn: every
    // picture is taken at noon of one fixed day.
    useFixedClock();
    // A spinner stands at its first turn: its angle would be the machine's speed.
    still_motion::set(true);
    // A profile of its own for each run: what a scene sends or stores (a chat message, a chosen
    // section) would otherwise show in the next run's pictures.
    QTemporaryDir profile;
    if (profile.isValid())
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            qputenv(name, QFile::encodeName(profile.filePath(QString::fromLatin1(name))));
    QApplication app(argc, argv);
    // A field with the keyboard shows its cursor in every picture, not by the blink's phase.
    QApplication::setCursorFlashTime(0);
    QStringList args = app.arguments();
    args.removeFirst();
    auto option = [&args](const QString& name) {
        const qsizetype at = args.indexOf(name);
        if (at < 0 || at + 1 >= args.size()) return QString();
        const QString value = args[at + 1];
        args.remove(at, 2);
        return value;
    };
    // --known-report compares with the list and prints the difference without failing.
    const QString reportFile = option(QStringLiteral("--known-report"));
    const bool reportOnly = !reportFile.isEmpty();
    const QString knownFile = reportOnly ? reportFile : option(QStringLiteral("--known"));
    const QString writeKnown = option(QStringLiteral("--write-known"));
    const bool planted = args.removeAll(QStringLiteral("--planted")) > 0;
    const bool steady = args.removeAll(QStringLiteral("--steady")) > 0;
    const QString out = !args.isEmpty() ? args[0] : QStringLiteral("screens");
    const QString filter = args.size() > 1 ? args[1] : QString();
    if (!QDir().mkpath(out)) {
        QTextStream(stderr) << "cannot create " << out << "\n";
        return 1;
    }
    QDir(QDir(out).filePath(QStringLiteral("last"))).removeRecursively();  // the earlier pictures of the run before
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
    allowLatinWords(allowedLatinWords());
    // The samples are dated from their world's start: noon of the tool's fixed day.
    const auto noonWorld = [] {
        return sampleWorldProvider.overrideWithValue(
            std::make_shared<SampleWorld>(QDateTime(QDate::currentDate(), QTime(12, 0)).toUTC()));
    };
    // A workspace's scene stands in a world of its own with that workspace chosen, the rest as
    // the tool's container holds it.
    ScenePage::setDevWorld([] { return composeModules(AppConfig::developmentDefault(), appModules()).overrides; });
    ScenePage::setSharedOverrides([noonWorld] {
        std::vector<di::Override> o;
        o.push_back(platform::networkVideoPlayerFactoryProvider.overrideWithValue(
            std::shared_ptr<platform::NetworkVideoPlayerFactory>(std::make_shared<StillVideoPlayers>())));
        o.push_back(noonWorld());
        o.push_back(DesktopFrames::pushedRouters());
        return o;
    });
    int written = 0;
    int failed = 0;
    QStringList strays;
    // Findings of the look checks, one "scene<TAB>language<TAB>check<TAB>widget" a line.
    QStringList lookFindings;
    QString lang;
    // Pages shown and photographed; a page inside the chat look is taken again in the dark look.
    // Stems already written in this pass: two scenes under one name would overwrite each other.
    QSet<QString> stems;
    bool compareWithLast = false;
    QStringList changed;  // pictures unlike the ones the last run left
    PictureWriter writer;
    const auto allWritten = [&writer] {
        const QStringList failedFiles = writer.finish();
        for (const QString& file : failedFiles) QTextStream(stderr) << "cannot write " << file << "\n";
        return failedFiles.isEmpty();
    };
    auto photograph = [&](QWidget* w, const QString& stem) -> bool {
        const QString scene = stem.left(stem.size() - 3);
        if (stems.contains(stem)) {
            lookFindings << scene + QLatin1Char('\t') + lang + QStringLiteral("\tduplicate\ttwo scenes under one name");
            QTextStream(stderr) << stem << ": a second scene under this name, refused\n";
            if (!planted) ++failed;
            return true;
        }
        stems.insert(stem);
        const QString file = QDir(out).filePath(stem + QStringLiteral(".png"));
        const QImage picture = w->grab().toImage();
        const QImage last(file);
        if (!last.isNull() && last.convertToFormat(picture.format()) != picture) {
            if (!planted) {
                changed << stem;
                // Kept to be set beside the new one: a scene that is not steady shows how.
                QDir(out).mkpath(QStringLiteral("last"));
                last.save(QDir(out).filePath(QStringLiteral("last/") + stem + QStringLiteral(".png")), "PNG", screensPngQuality);
            }
            if (compareWithLast) lookFindings << scene + QLatin1Char('\t') + lang + QStringLiteral("\tunsteady\tunlike the last render");
        }
        // zlib's fastest level: the same pixels, the files a seventh larger, and a full render
        // takes an eighth less CPU (writing PNGs was over a quarter of it at the default level).
        writer.write(picture, file);
        ++written;
        if (qEnvironmentVariableIsSet("LOOK_DEBUG")) qDebug().noquote() << "scene" << stem << int(DesktopFrames::placeOf(w));
        for (const QString& f : checkLook(w, picture, lang == QStringLiteral("ar")))
            lookFindings << scene + QLatin1Char('\t') + lang + QLatin1Char('\t') + f;
        for (const QString& f : checkFrame(w, picture)) lookFindings << scene + QLatin1Char('\t') + lang + QLatin1Char('\t') + f;
        for (const QString& f : checkAccess(w)) lookFindings << scene + QLatin1Char('\t') + lang + QLatin1Char('\t') + f;
        for (const QString& f : checkGlyphSizes(w)) lookFindings << scene + QLatin1Char('\t') + lang + QLatin1Char('\t') + f;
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
    for (const QString& language : {QStringLiteral("ar"), QStringLiteral("en")}) {
        lang = language;
        applyAppLanguage(lang);
        const QLocale locale = QLocale();
        const Qt::LayoutDirection direction = QApplication::layoutDirection();
        // Each language's container shows that language from its first read: a stored
        // choice, or a controller still loading (which reads as Arabic), never switches it.
        const AppConfig config = AppConfig::developmentDefault();
        const auto makeContainer = [&config, &lang] {
            std::vector<di::Override> overrides = composeModules(config, appModules()).overrides;
            for (di::Override& o : fixedLocaleOverrides(lang)) overrides.push_back(std::move(o));
            for (di::Override& o : ScenePage::sharedOverrides()) overrides.push_back(std::move(o));
            return std::make_shared<di::ProviderContainer>(std::move(overrides));
        };
        auto container = makeContainer();
        auto frames = std::make_shared<DesktopFrames>(*container, makeContainer());
        std::vector<GalleryShot> shots;
        if (planted) {
            shots = plantedScenes(container, frames);
        } else {
            shots = componentGallery();
            for (GalleryShot& shot : moduleShots(container, frames)) shots.push_back(std::move(shot));
        }
        // The planted faults are taken twice: the second time each picture must equal the first.
        for (int pass = 0; pass < (planted ? 2 : 1); ++pass) {
        stems.clear();
        compareWithLast = !planted ? steady : pass == 1;
        for (const GalleryShot& shot : shots) {
            if (!filter.isEmpty() && !shot.name.contains(filter)) continue;
            QWidget* w = shot.build();
            w->setLayoutDirection(QApplication::layoutDirection());
            if (!shot.window) {
                w->setFixedWidth(shot.width);
                // A page of wrapping text is as tall as its text needs at the shot's width.
                const int natural = w->hasHeightForWidth() ? qMax(w->sizeHint().height(), w->heightForWidth(shot.width))
                                                           : w->sizeHint().height();
                w->resize(shot.width, shot.height > 0 ? shot.height : natural);
                if (shot.height > 0) w->setFixedHeight(shot.height);
            }
            w->show();
            settle(w);
            if (shot.afterShow) {
                shot.afterShow(w);
                settle(w);
            }
            // A component drawn alone is named as one, not as a window.
            QString name = shot.name;
            if (shot.window && DesktopFrames::placeOf(w) == DesktopFrames::Place::component && name.endsWith(QLatin1String("_desktop")))
                name = name.left(name.size() - 8) + QStringLiteral("_component");
            const QString stem = name + QLatin1Char('_') + lang;
            // A scene must not change the language of the scenes after it.
            if (RuntimeLocalizations::localeCode() != lang || QApplication::layoutDirection() != direction ||
                QLocale() != locale) {
                lookFindings << shot.name + QLatin1Char('\t') + lang + QStringLiteral("\tlanguage-switch\tthe process's language");
                applyAppLanguage(lang);
                w->setLayoutDirection(direction);
                QApplication::processEvents();
            }
            if (!photograph(w, stem)) return 1;
            QWidget* look = shot.lookOf ? shot.lookOf(w) : w;
            if (look && (look->objectName() == QStringLiteral("chatLook") || look->findChild<QWidget*>(QStringLiteral("chatLook")))) {
                ChatAppColors::setMode(AppThemeMode::dark);
                settle(w);
                const bool ok = photograph(w, name + QStringLiteral("_dark_") + lang);
                ChatAppColors::setMode(AppThemeMode::light);
                settle(w);
                if (!ok) return 1;
            }
            if (shot.release) shot.release(w);
            else delete w;
        }
        if (!allWritten()) return 1;
        }
    }
    finishOpenWork();
    if (!planted) {
        QStringList names;
        for (const ScreenScene& scene : moduleScenes(appModules())) names << scene.name;
        for (const QString& row : unknownSceneGrounds(names)) {
            QTextStream(stderr) << "scene_grounds.cpp: " << row << "\n";
            ++failed;
        }
    }
    QTextStream(stdout) << written << " pictures in " << out << "\n";
    lookFindings.removeDuplicates();
    lookFindings.sort();
    if (planted) {
        const QStringList wrong = plantedMismatches(lookFindings);
        for (const QString& m : wrong) QTextStream(stderr) << "planted: " << m << "\n";
        return wrong.isEmpty() ? 0 : 1;
    }
    if (!writeKnown.isEmpty()) {
        QFile file(writeKnown);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return 1;
        file.write((lookFindings.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    QFile lookList(QDir(out).filePath(QStringLiteral("look_findings.txt")));
    if (lookList.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        lookList.write((lookFindings.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!knownFile.isEmpty()) {
        QFile file(knownFile);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream(stderr) << "cannot read " << knownFile << "\n";
            return 1;
        }
        QStringList known;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#'))) known << line;
        const QSet<QString> have(lookFindings.begin(), lookFindings.end());
        const QSet<QString> listed(known.begin(), known.end());
        int fresh = 0;
        for (const QString& f : lookFindings)
            if (!listed.contains(f)) {
                QTextStream(stderr) << "new finding: " << f << "\n";
                ++fresh;
            }
        int gone = 0;
        for (const QString& k : known) {
            // A filtered run only answers for the scenes it rendered.
            if (!filter.isEmpty() && !k.section(QLatin1Char('\t'), 0, 0).contains(filter)) continue;
            if (!have.contains(k)) {
                QTextStream(stderr) << "gone, take it off the list: " << k << "\n";
                ++gone;
            }
        }
        QTextStream(stdout) << lookFindings.size() << " findings, " << fresh << " new, " << gone << " gone\n";
        // A gone finding is a mend: the list is written again at leisure, nothing fails.
        if (fresh && !reportOnly) {
            QTextStream(stderr) << "mend the new findings; once every one listed is one to keep for now, write the list again "
                                   "with: screens <folder> --write-known tools/screens/known_findings.txt\n";
            ++failed;
        }
    } else if (!lookFindings.isEmpty()) {
        for (const QString& f : lookFindings) QTextStream(stderr) << "finding: " << f << "\n";
        ++failed;
    }
    const QStringList unknown = symbols::unknownNames();
    if (!unknown.isEmpty()) {
        QTextStream(stderr) << "icons the icon set does not have: " << unknown.join(QStringLiteral(", ")) << "\n";
        ++failed;
    }
    // What this run drew unlike the last: a change made on purpose, or a scene that is not steady.
    QFile changedList(QDir(out).filePath(QStringLiteral("changed_since_last.txt")));
    if (changedList.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        changedList.write((changed.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!changed.isEmpty()) QTextStream(stdout) << changed.size() << " pictures unlike the last run's, see changed_since_last.txt\n";
    // The list of pictographs drawn from text fonts, kept beside the pictures for reading.
    if (!strays.isEmpty()) QTextStream(stderr) << strays.size() << " pictographs from text fonts, see stray_pictographs.txt\n";
    QFile strayList(QDir(out).filePath(QStringLiteral("stray_pictographs.txt")));
    if (strayList.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        strayList.write(strays.join(QLatin1Char('\n')).toUtf8());
    if (failed) {
        QTextStream(stderr) << failed << " pictures or lists failing their checks\n";
        return 1;
    }
    return 0;
}
