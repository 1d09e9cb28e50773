/*
 * Draws the start page as one centred column of brand chip, title, slogan, failure line, Retry
 * button and spinner, and picks what shows by the auth state. The constructor builds all of it but
 * the chip without a container; attach() later adds the chip, gives Retry its action and binds the
 * auth state, so that new states arrive through apply(). With quietFirst the column starts hidden
 * and is shown by the timer or by a failed restore. Texts are filled by retranslate(), at
 * construction, on attachment and when the language changes.
 */
#include "app/features/auth/presentation/screens/splash_screen.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/window/window_brand_mark.h"
#include "app/core/window/window_title.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/widgets/auth_widgets.h"

namespace {
// The soft gold glow behind the window's mark.
class SplashBrandChip : public QWidget {
public:
    SplashBrandChip(AppWindow window, QWidget* parent) : QWidget(parent) {
        setFixedSize(170, 170);
        auto* mark = new WindowBrandMark(window, 120, this);
        // (170 - 120) / 2 is 25, so the glow stays visible in a 25 pixel band around the mark.
        mark->setGeometry((170 - 120) / 2, (170 - 120) / 2, 120, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The radius is half the width, 85 pixels, so the gold reaches zero opacity at the edge of
        // the ellipse and shows no rim.
        QRadialGradient g(rect().center(), width() / 2.0);
        g.setColorAt(0, withOpacity(BrandColors::gold, 0.28));
        g.setColorAt(1, withOpacity(BrandColors::gold, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(rect());
    }
};
}  // namespace

SplashScreen::SplashScreen(QWidget* parent, Start start) : QWidget(parent) {
    setObjectName(QStringLiteral("splashScreen"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    content_ = new QWidget(this);
    page->addWidget(content_);
    // Only the content is hidden. The screen itself stays visible, so paintEvent() still fills the
    // background during the quiet time.
    if (start == quietFirst) {
        content_->hide();
        // With this screen as its context object, the call is dropped if the screen is destroyed
        // before the time is up.
        QTimer::singleShot(kQuietMs, this, [this] { reveal(); });
    }
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(14);
    // This stretch and the one added last centre the group vertically. It is also item 0 of the
    // column, which attach() counts on.
    column_->addStretch(1);
    AppTextStyle ts;
    ts.size = 26;
    ts.weight = 900;
    ts.color = QColor::fromRgba(BrandColors::gold);
    title_ = new AppText(QString(), ts, content_);
    title_->setObjectName(QStringLiteral("splashTitle"));
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    title_->setMaxLines(2);
    AppTextStyle ss;
    ss.size = 14;
    ss.color = QColor::fromRgba(AppPalette::dark().textSecondary);
    slogan_ = new AppText(QString(), ss, content_);
    slogan_->setObjectName(QStringLiteral("splashSlogan"));
    slogan_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    slogan_->setMaxLines(2);
    slogan_->hide();
    failure_ = new AppText(QString(), ss, content_);
    failure_->setObjectName(QStringLiteral("splashFailure"));
    failure_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    failure_->setMaxLines(3);
    retry_ = new GoldCtaButton(QString(), {}, false, content_);
    retry_->setObjectName(QStringLiteral("splashRetry"));
    retry_->setMaximumWidth(280);
    spinner_ = new AuthSpinner(28, content_);
    column_->addWidget(title_);
    column_->addWidget(slogan_);
    column_->addSpacing(10);
    column_->addWidget(failure_);
    column_->addWidget(retry_, 0, Qt::AlignHCenter);
    column_->addWidget(spinner_, 0, Qt::AlignHCenter);
    column_->addStretch(1);
    retranslate();
    // Gives the failure line, Retry and the spinner matching visibility before any container
    // delivers a state.
    apply(AuthState::initial());
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] { retranslate(); });
    di::ProviderScope::whenAttached(this, [this](di::ProviderContainer& c) { attach(c); });
}

void SplashScreen::attach(di::ProviderContainer& container) {
    container_ = &container;
    const AppWindow window = container.read(appWindowProvider);
    mark_ = new SplashBrandChip(window, content_);
    // Index 1 lies after the leading stretch and before the title; index 0 would put the mark
    // above the stretch, at the top edge.
    column_->insertWidget(1, mark_, 0, Qt::AlignHCenter);
    // Repeated because the window and brand can now be read from the container in place of the
    // defaults.
    retranslate();
    di::ProviderContainer* c = &container;
    retry_->setAction([c] {
        auto controller = c->read(authControllerProvider.notifier);
        startAuthStep(controller->bootstrap());
    });
    di::bindTo<AuthState>(this, container, authControllerProvider, [this](const AuthState& s) { apply(s); });
}

void SplashScreen::retranslate() {
    // Before attach() there is no container, so the title is worked out for the main window and
    // the corvel brand.
    const AppWindow window = container_ ? container_->read(appWindowProvider) : AppWindow(AppWindow::main);
    const AppBrand brand = container_ ? container_->read(appBrandProvider) : AppBrand(AppBrand::corvel);
    title_->setText(::windowTitle(window, brand));
    slogan_->setText(tr2(QStringLiteral("أموالك في أمان مع CorvelPay"), QStringLiteral("Your money is safe with CorvelPay")));
    // The constructor hides the slogan; this line is what shows it, and only in the main window.
    slogan_->setVisible(window == AppWindow::main);
    failure_->setText(tr2(QStringLiteral("تعذّر الاتصال. تحقّق من الإنترنت وأعد المحاولة."),
                          QStringLiteral("Couldn't connect. Check your internet and try again.")));
    retry_->setText(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")));
}

void SplashScreen::reveal() { content_->show(); }

void SplashScreen::apply(const AuthState& state) {
    status_ = state.status;
    const bool failed = state.status == AuthStatus::restoreFailed;
    // A failure must not wait for the timer. If the restore fails after 100 ms the content shows
    // then, and the timer's call at 300 ms finds it already shown.
    if (failed) reveal();
    failure_->setVisible(failed);
    retry_->setVisible(failed);
    spinner_->setVisible(!failed);
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(AppTheme::of(this).palette.background));
}
