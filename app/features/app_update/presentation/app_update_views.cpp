/*
 * Shows the update state in three places: a gate that swaps the whole application for a blocking
 * page, a banner for softer updates, and a settings tile. Each waits for its provider container,
 * binds to appUpdateControllerProvider and redraws itself from every state it receives. Their
 * download buttons all go through launchAppUpdateDownload, which filters the address before
 * handing it to a replaceable opener. The banner's "Later" goes back to the controller, and the
 * new state then hides the banner.
 */
#include "app/features/app_update/presentation/app_update_views.h"

#include <QLabel>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/app_update/presentation/app_update_controller.h"
#include "app/features/auth/presentation/widgets/auth_widgets.h"
#include "app/core/widgets/app_symbols.h"

namespace {
// Returned by reference so that setAppUpdateUrlOpener can replace the one shared opener. It is
// called without a check, so it must hold a callable.
std::function<bool(const QUrl&)>& appUpdateOpener() {
    static std::function<bool(const QUrl&)> opener = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
    return opener;
}
}  // namespace

void setAppUpdateUrlOpener(std::function<bool(const QUrl&)> opener) { appUpdateOpener() = std::move(opener); }

bool launchAppUpdateDownload(const QString& url) {
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    // An address from a published file: only a real https link leaves for the browser.
    if (!u.isValid() || u.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 || u.host().isEmpty())
        return false;
    appUpdateOpener()(u);
    return true;
}

ForcedUpdateScreen::ForcedUpdateScreen(QString downloadUrl, std::optional<QString> notes, QWidget* parent)
    : QWidget(parent), url_(std::move(downloadUrl)), notes_(std::move(notes)) {
    setObjectName(QStringLiteral("forcedUpdateScreen"));
    // Lets the page take keyboard focus, which it needs for keyPressEvent to see the keys.
    setFocusPolicy(Qt::StrongFocus);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(28, 28, 28, 28);
    col->setSpacing(16);
    // This stretch and the equal one at the end keep the content centred vertically.
    col->addStretch(1);
    auto* glyph = new QLabel(this);
    symbols::setGlyph(glyph, u"system_update", 64);
    glyph->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(BrandColors::gold).name()));
    glyph->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    AppTextStyle ts;
    ts.size = 22;
    ts.weight = 900;
    // The texts start empty here and below; retranslate fills them, both at the end of the
    // constructor and on each language change.
    title_ = new AppText(QString(), ts, this);
    title_->setObjectName(QStringLiteral("forcedUpdateTitle"));
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    title_->setMaxLines(3);
    AppTextStyle bs;
    bs.size = 14;
    bs.lineHeight = 1.5;
    bs.color = QColor::fromRgba(AppPalette::dark().textSecondary);
    body_ = new AppText(QString(), bs, this);
    body_->setObjectName(QStringLiteral("forcedUpdateNotes"));
    body_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    body_->setMaxLines(8);
    button_ = new GoldCtaButton(QString(), [this] { launchAppUpdateDownload(url_); }, false, this);
    button_->setObjectName(QStringLiteral("forcedUpdateButton"));
    col->addWidget(glyph);
    col->addWidget(title_);
    col->addWidget(body_);
    col->addSpacing(8);
    col->addWidget(button_);
    col->addStretch(1);
    retranslate();
    // With this as the context object, Qt drops the connection when the page is destroyed.
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] { retranslate(); });
}

void ForcedUpdateScreen::retranslate() {
    title_->setText(tr2(QStringLiteral("هذه النسخة لم تعد مدعومة"), QStringLiteral("This version is no longer supported")));
    // Published notes replace the default sentence and are shown as they came, in whatever
    // language they were written. tryParse never stores empty notes, so the body is not blank.
    body_->setText(notes_ ? *notes_ : tr2(QStringLiteral("يجب تحديث التطبيق للمتابعة."), QStringLiteral("You must update the app to continue.")));
    button_->setText(tr2(QStringLiteral("تحديث الآن"), QStringLiteral("Update now")));
}

void ForcedUpdateScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The theme is looked up on each paint, so the next repaint after a theme change uses the new
    // background.
    p.fillRect(rect(), QColor::fromRgba(AppTheme::of(this).palette.background));
}

void ForcedUpdateScreen::keyPressEvent(QKeyEvent* e) {
    // No way back from here.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        // Accepting the event stops it from travelling to the parent widgets, where it could be
        // taken as a request to go back. Other keys take the default path.
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

ForcedUpdateGate::ForcedUpdateGate(QWidget* child, QWidget* parent) : QStackedWidget(parent), child_(child) {
    setObjectName(QStringLiteral("forcedUpdateGate"));
    // The first widget added to a QStackedWidget becomes the current one, so the application is
    // visible while the check is still running.
    addWidget(child_);
    di::ProviderScope::whenAttached(this, [this](di::ProviderContainer& c) {
        di::bindTo<di::AsyncValue<AppUpdateState>>(this, c, appUpdateControllerProvider,
                                                   [this](const di::AsyncValue<AppUpdateState>& v) {
                                                       // An error counts as no state, so a failed check
                                                       // shows the application and does not lock the user
                                                       // out.
                                                       const AppUpdateState* s = v.hasError() ? nullptr : v.valueOrNull();
                                                       const bool forced = s && s->level == UpdateLevel::forced && s->manifest;
                                                       if (!forced) {
                                                           setCurrentWidget(child_);
                                                           return;
                                                       }
                                                       // The page is built at the first forced state and
                                                       // kept, owned by the gate; later forced states raise
                                                       // the same page.
                                                       if (!screen_) {
                                                           screen_ = new ForcedUpdateScreen(s->manifest->downloadUrlFor(),
                                                                                            s->manifest->notes, this);
                                                           addWidget(screen_);
                                                       }
                                                       setCurrentWidget(screen_);
                                                   });
    });
}

namespace {
AppText* appUpdateText(qreal size, int weight, QWidget* parent, int lines = 1) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    auto* t = new AppText(QString(), s, parent);
    t->setMaxLines(lines);
    return t;
}
}  // namespace

AppUpdateBanner::AppUpdateBanner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appUpdateBanner"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    title_ = appUpdateText(14, 800, this);
    notes_ = appUpdateText(12, 400, this, 2);
    download_ = new GoldCtaButton(QString(), [this] { launchAppUpdateDownload(url_); }, false, this);
    download_->setObjectName(QStringLiteral("appUpdateBannerDownload"));
    // Created without an action because dismissing needs the container, which is known only once
    // the banner is attached.
    later_ = new AuthLinkButton(QString(), {}, this);
    later_->setObjectName(QStringLiteral("appUpdateBannerLater"));
    col->addWidget(title_);
    col->addWidget(notes_);
    col->addWidget(download_);
    col->addWidget(later_, 0, Qt::AlignHCenter);
    // Stays hidden until a state calls for it, so nothing flashes during loading.
    hide();
    di::ProviderScope::whenAttached(this, [this](di::ProviderContainer& c) {
        di::ProviderContainer* container = &c;
        later_->setAction([container] {
            // The dropped task keeps running: it stores the code, then publishes a dismissed
            // state, and the binding below hides the banner through apply.
            auto task = container->read(appUpdateControllerProvider.notifier)->dismissOptional();
            Q_UNUSED(task);
        });
        di::bindTo<di::AsyncValue<AppUpdateState>>(this, c, appUpdateControllerProvider,
                                                   [this](const di::AsyncValue<AppUpdateState>& v) { apply(v.valueOrNull()); });
    });
}

// Shows the banner for an important update, or for an optional one not put off. A forced level is
// left to ForcedUpdateGate, and a null state, as while loading, hides the banner.
void AppUpdateBanner::apply(const AppUpdateState* s) {
    const bool show = s && s->manifest &&
                      (s->level == UpdateLevel::important || (s->level == UpdateLevel::optional && !s->dismissed));
    setVisible(show);
    // The old texts and address may remain, since they are set again before the banner is next
    // shown.
    if (!show) return;
    const bool important = s->level == UpdateLevel::important;
    accent_ = important ? QColor::fromRgba(0xFFE5A23D) : QColor::fromRgba(0xFFAF8B3A);
    title_->setText(important ? tr2(QStringLiteral("ننصح بتحديث التطبيق"), QStringLiteral("Please update the app"))
                              : tr2(QStringLiteral("تحديث جديد متاح"), QStringLiteral("A new update is available")));
    notes_->setText(s->manifest->notes.value_or(QString()));
    notes_->setVisible(s->manifest->notes.has_value());
    download_->setText(tr2(QStringLiteral("حمّل الآن"), QStringLiteral("Download now")));
    later_->setText(tr2(QStringLiteral("لاحقًا"), QStringLiteral("Later")));
    // An important update cannot be put off; dismissOptional ignores that level as well.
    later_->setVisible(!important);
    // The download button reads url_ when pressed, so updating the field is enough.
    url_ = s->manifest->downloadUrlFor();
    // The accent is used only in paintEvent, so changing it does not schedule a repaint by itself.
    update();
}

void AppUpdateBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = accent_;
    fill.setAlphaF(0.12);
    QColor border = accent_;
    border.setAlphaF(0.45);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    // A one-pixel pen is centred on its path, so the half-pixel inset keeps the border inside the
    // widget: at width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

AppUpdateSettingsTile::AppUpdateSettingsTile(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appUpdateSettingsTile"));
    auto* col = new QVBoxLayout(this);
    auto* title = appUpdateText(15, 800, this);
    title->setText(tr2(QStringLiteral("تحديث التطبيق"), QStringLiteral("App update")));
    version_ = appUpdateText(13, 400, this);
    version_->setObjectName(QStringLiteral("appUpdateTileVersion"));
    notes_ = appUpdateText(12, 400, this, 3);
    download_ = new GoldCtaButton(tr2(QStringLiteral("تحميل آخر إصدار"), QStringLiteral("Download latest version")),
                                  [this] { launchAppUpdateDownload(url_); }, false, this);
    latest_ = appUpdateText(13, 600, this);
    latest_->setObjectName(QStringLiteral("appUpdateTileLatest"));
    latest_->setText(tr2(QStringLiteral("أنت على آخر إصدار"), QStringLiteral("You're on the latest version")));
    col->addWidget(title);
    col->addWidget(version_);
    col->addWidget(notes_);
    col->addWidget(download_);
    col->addWidget(latest_);
    // Gives the tile a complete look before the first state arrives, with a dash in place of the
    // version.
    apply(nullptr);
    di::ProviderScope::whenAttached(this, [this](di::ProviderContainer& c) {
        di::bindTo<di::AsyncValue<AppUpdateState>>(this, c, appUpdateControllerProvider,
                                                   [this](const di::AsyncValue<AppUpdateState>& v) { apply(v.valueOrNull()); });
    });
}

// Fills the version line and shows either the download button or the latest-version line, never
// both. The dismissed flag is not consulted, so an update put off in the banner can still be
// downloaded here.
void AppUpdateSettingsTile::apply(const AppUpdateState* s) {
    const QString prefix = tr2(QStringLiteral("الإصدار الحالي: "), QStringLiteral("Current version: "));
    if (s)
        version_->setText(prefix + s->current.versionName + QStringLiteral(" (") +
                          (s->current.versionCode ? QString::number(*s->current.versionCode) : QStringLiteral("—")) +
                          QStringLiteral(")"));
    else
        version_->setText(prefix + QStringLiteral("—"));
    // The controller sets a manifest only when the level is not none, so its presence means there
    // is an update to offer.
    const bool hasManifest = s && s->manifest;
    notes_->setVisible(hasManifest && s->manifest->notes);
    if (hasManifest && s->manifest->notes) notes_->setText(*s->manifest->notes);
    download_->setVisible(hasManifest);
    latest_->setVisible(!hasManifest);
    // Cleared without a manifest, so no earlier address lingers; launchAppUpdateDownload refuses
    // an empty one.
    url_ = hasManifest ? s->manifest->downloadUrlFor() : QString();
}
