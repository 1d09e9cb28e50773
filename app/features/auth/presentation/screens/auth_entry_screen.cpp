/*
 * Shows the first page of a signed-out user, with a title, a tagline and buttons leading to login
 * and registration. The page is built in two stages: the constructor lays out the column before
 * the window and brand are known, and attach later puts in the brand mark and, for a waiting deal
 * link, a note. Texts are set in retranslate, which runs after both stages and on each language
 * change, so the labels are created empty.
 */
#include "app/features/auth/presentation/screens/auth_entry_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/pending_links.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/window/window_brand_mark.h"
#include "app/core/window/window_title.h"
#include "app/features/auth/presentation/widgets/auth_widgets.h"

// The brand matters just for the chat window: chat with ovalo gets the line about the app, chat
// with another brand gets the one about knights. A number that matches no window gives an empty
// tagline.
QString authEntryTagline(int window, int brand) {
    switch (AppWindow::Value(window)) {
        case AppWindow::main:
            return tr2(QStringLiteral("بِع واشترِ بأمان: يبقى المال محفوظًا عندنا حتى تستلم ما اتفقتما عليه"),
                       QStringLiteral("Buy and sell safely: the money waits with us until you receive what you agreed on"));
        case AppWindow::zenvar:
            return tr2(QStringLiteral("سجّل لتشاهد Zenvar الفرسان وتنشر Zenvarك"),
                       QStringLiteral("Sign up to watch knights' Zenvar and post your own"));
        case AppWindow::chat:
            if (AppBrand::Value(brand) == AppBrand::ovalo)
                return tr2(QStringLiteral("تطبيق محادثة من CorvelPay"), QStringLiteral("A chat app from CorvelPay"));
            return tr2(QStringLiteral("سجّل لتتحدّث مع الفرسان"), QStringLiteral("Sign up to chat with knights"));
        case AppWindow::dravel:
            return tr2(QStringLiteral("سوق فيديوهات المبدعين بضمان Corvel"),
                       QStringLiteral("The creators’ video market, guarded by Corvel"));
    }
    return QString();
}

namespace {
// A handshake drawn as two joined hands: two rounded strokes meeting in the middle.
class AuthEntryHandshakeIcon : public QWidget {
public:
    explicit AuthEntryHandshakeIcon(QWidget* parent) : QWidget(parent) { setFixedSize(26, 26); }

protected:
    // The two strokes mirror each other around x = 13, the middle of the 26-pixel widget: 3 pairs
    // with 23 and 10 with 16. The rounded box runs from x = 8 to 18, so it is centred on the same
    // axis and covers the inner ends of both strokes.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(BrandColors::gold), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(3, 10), QPointF(10, 16));
        p.drawLine(QPointF(23, 10), QPointF(16, 16));
        p.drawRoundedRect(QRectF(8, 12, 10, 7), 3, 3);
    }
};
}  // namespace

AuthEntryScreen::AuthEntryScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("authEntryScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new AuthPageFrame(56, this);
    outer->addWidget(frame);
    column_ = frame->column();
    frame->setCornerWidget(new LanguageToggleButton);

    AppTextStyle ts;
    ts.size = 26;
    ts.weight = 900;
    title_ = new AppText(QString(), ts, frame);
    title_->setObjectName(QStringLiteral("authEntryTitle"));
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    title_->setMaxLines(3);
    AppTextStyle gs;
    gs.size = 13;
    gs.lineHeight = 1.4;
    gs.color = QColor::fromRgba(AppPalette::dark().textSecondary);
    tagline_ = new AppText(QString(), gs, frame);
    tagline_->setObjectName(QStringLiteral("authEntryTagline"));
    tagline_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    tagline_->setMaxLines(3);
    signIn_ = new GoldCtaButton(QString(), {}, false, frame);
    signIn_->setObjectName(QStringLiteral("authEntrySignIn"));
    // The container is null until attach has run, so a click before then does nothing. The router
    // is looked up at the click, not stored.
    create_ = new OutlinedAuthButton(QString(), [this] {
        if (container_) container_->read(goRouterProvider)->go(QStringLiteral("/register"));
    }, frame);
    create_->setObjectName(QStringLiteral("authEntryCreateAccount"));
    signIn_->setAction([this] {
        if (container_) container_->read(goRouterProvider)->go(QStringLiteral("/login"));
    });

    // Holds the place of the 104-pixel mark and the 20-pixel gap below it, 124 in all, so the
    // texts do not move when the mark arrives. attach removes the item at index 0, so nothing may
    // be put ahead of this spacing.
    column_->addSpacing(104 + 20);  // the mark goes here once the window is known
    column_->addWidget(title_);
    column_->addSpacing(10);
    column_->addWidget(tagline_);
    column_->addSpacing(28);
    column_->addWidget(signIn_);
    column_->addSpacing(12);
    column_->addWidget(create_);
    column_->addStretch(1);

    retranslate();
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, [this] { retranslate(); });
    di::ProviderScope::whenAttached(this, [this](di::ProviderContainer& c) { attach(c); });
}

// Meant to run once, since it takes the first column item to be the placeholder. The container is
// stored first because the closing retranslate call and the button actions depend on it.
void AuthEntryScreen::attach(di::ProviderContainer& container) {
    container_ = &container;
    const AppWindow window = container.read(appWindowProvider);
    auto* mark = new WindowBrandMark(window, 104, this);
    mark->setObjectName(QStringLiteral("authEntryMark"));
    // takeAt hands the layout item over to the caller, so it has to be deleted here or it would
    // leak.
    delete column_->takeAt(0);
    column_->insertWidget(0, mark, 0, Qt::AlignHCenter);
    column_->insertSpacing(1, 20);
    // Read once: the note shows the pending link as it was when the page was built.
    const auto pending = container.read(pendingReelLinkProvider);
    // Both the holder and its location may be empty. The trailing slash is part of the test:
    // "/deal/42" brings up the note, while "/deals" does not.
    if (pending && pending->location && pending->location->startsWith(QStringLiteral("/deal/"))) {
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(new AuthEntryHandshakeIcon(content), 0, Qt::AlignTop);
        AppTextStyle ns;
        ns.size = 13;
        ns.weight = 600;
        ns.lineHeight = 1.4;
        dealText_ = new AppText(QString(), ns, content);
        dealText_->setMaxLines(4);
        row->addWidget(dealText_, 1);
        AppCardOptions o;
        o.padding = QMargins(14, 12, 14, 12);
        o.color = withOpacity(BrandColors::gold, 0.10);
        o.borderColor = withOpacity(BrandColors::gold, 0.4);
        o.radius = 14;
        dealNote_ = new AppCard(content, o, this);
        dealNote_->setObjectName(QStringLiteral("authEntryDealWaiting"));
        // Looked up after the mark went in, because that shifted the positions. In a column that
        // held nothing else, mark, gap, title, gap and tagline take 0 to 4, so the new gap lands
        // at 5 and the note at 6, above the space before the sign-in button.
        const int at = column_->indexOf(tagline_);
        column_->insertSpacing(at + 1, 16);
        column_->insertWidget(at + 2, dealNote_);
    }
    retranslate();
}

// Before attach there is no container, so the main window and the corvel brand stand in; attach
// calls this again with the real ones. The deal text exists just when attach built the note, hence
// the null check.
void AuthEntryScreen::retranslate() {
    const AppWindow window = container_ ? container_->read(appWindowProvider) : AppWindow(AppWindow::main);
    const AppBrand brand = container_ ? container_->read(appBrandProvider) : AppBrand(AppBrand::corvel);
    // The leading :: is needed because QWidget has its own windowTitle(), which would hide the
    // free function taking a window and a brand.
    title_->setText(window == AppWindow::main
                        ? tr2(QStringLiteral("أهلًا بك بين فرسان CorvelPay"), QStringLiteral("Welcome among the Knights of Corvel Pay"))
                        : ::windowTitle(window, brand));
    tagline_->setText(authEntryTagline(window, brand));
    if (dealText_)
        dealText_->setText(tr2(QStringLiteral("وصلتك دعوة صفقة. ادخل أو أنشئ حسابك، وتفتح الصفقة مباشرة بعدها."),
                               QStringLiteral("You have a deal invitation. Sign in or create your account and the deal "
                                              "opens right after.")));
    signIn_->setText(tr2(QStringLiteral("تسجيل الدخول"), QStringLiteral("Sign in")));
    create_->setText(tr2(QStringLiteral("إنشاء حساب جديد"), QStringLiteral("Create a new account")));
    create_->update();
}
