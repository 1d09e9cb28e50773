/*
 * Builds the home's cards and keeps them in step with the providers. The country banner, the
 * overview and the reel sections are blocks: a provider binding calls back, the callback builds a
 * new widget tree, and setContent swaps it in or hides the block when there is nothing to show.
 * The suggested steps are built once from a flag instead. Taps lead to two push helpers that
 * swallow failures. Callbacks hold the container's raw address, so it has to outlive the widgets.
 */
#include "app/features/home/presentation/home_cards.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_badge.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/money_text.h"
#include "app/core/widgets/state_pill.h"
#include "app/features/home/data/home_preferences_store.h"
#include "app/features/home/domain/home_rules.h"
#include "app/core/widgets/home_icons.h"
#include "app/features/wallet/presentation/controllers/wallet_lock.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/platform/platform_providers.h"
#include "app/features/home/presentation/home_text.h"

namespace {

// A horizontal strip of fixed-size cards that scrolls sideways instead of widening the page.
QWidget* homeStrip(QHBoxLayout* row, int height) {
    // The row must not belong to another widget yet: inner takes it over here, and the scroll area
    // then takes inner.
    auto* inner = new QWidget;
    inner->setLayout(row);
    row->setContentsMargins(0, 0, 0, 0);
    auto* strip = new QScrollArea;
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without bars the full height is left for the cards, so the caller passes exactly the card
    // height. Anything taller would be cut off with no bar to reach it.
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFixedHeight(height);
    strip->setMinimumWidth(0);
    // The child selectors, with Qt's own name for the viewport, reach only the strip's inner
    // widget, so the cards in it keep their backgrounds.
    strip->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
    strip->setWidget(inner);
    return strip;
}

const QColor kHomeGold(0xAF, 0x8B, 0x3A);
const QColor kHomeTeal(0x4D, 0xD2, 0xB5);

// A round button painting one icon; its tooltip and accessible name are the label.
class HomeRoundIconButton : public QPushButton {
public:
    HomeRoundIconButton(const QIcon& icon, int size, const QString& label, QWidget* parent)
        : QPushButton(parent), icon_(icon), size_(size) {
        setFixedSize(size, size);
        setToolTip(label);
        // The button has no text of its own, so without this name a screen reader would have
        // nothing to say for it.
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 30), 1));
        p.setBrush(QColor(255, 255, 255, underMouse() ? 26 : 14));
        // The half-pixel inset keeps the one-pixel outline inside the widget: a 46-pixel button
        // gets a circle from 0.5 to 45.5, and a pen centred on the very edge would lose its outer
        // half.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        // The icon takes 48 percent of the button and is centred: at size 46 it is 22.08 wide and
        // starts at 11.96.
        const qreal px = size_ * 0.48;
        paintTintedIcon(p, icon_, QRectF((width() - px) / 2, (height() - px) / 2, px, px), QColor(0xE8, 0xE2, 0xD0));
    }

private:
    QIcon icon_;
    int size_;
};

// The diagonal dark cover with a gold play badge.
class HomeCoverFallback : public QWidget {
public:
    explicit HomeCoverFallback(QWidget* parent) : QWidget(parent) { setFixedHeight(94); }
    void setCover(QImage cover) {
        cover_ = std::move(cover);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!cover_.isNull()) {
            QPainterPath round;
            round.addRoundedRect(QRectF(rect()), 14, 14);
            // The clip has to be set before the image is drawn, as it is what rounds the cover's
            // corners.
            p.setClipPath(round);
            // The cover is scaled to fill the box and its overflow is cropped evenly. A 300 by 300
            // image in a 156 by 94 box becomes 156 by 156, starts at y = -31 and loses 31 pixels
            // at the top and at the bottom.
            const QSize scaled = cover_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled), cover_);
            return;
        }
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor(0x1A, 0x17, 0x10));
        g.setColorAt(1, QColor(0x0B, 0x0C, 0x12));
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 14, 14);
        p.fillPath(clip, g);
        const QRectF badge(width() / 2.0 - 21, height() / 2.0 - 21, 42, 42);
        p.setPen(Qt::NoPen);
        p.setBrush(kHomeGold);
        p.drawEllipse(badge);
        QPainterPath tri;
        // The triangle reaches further right than left, but its corners average an x of (-6 - 6 +
        // 10) / 3, about -0.7, so its weight sits near the badge's centre.
        tri.moveTo(badge.center() + QPointF(-6, -9));
        tri.lineTo(badge.center() + QPointF(10, 0));
        tri.lineTo(badge.center() + QPointF(-6, 9));
        tri.closeSubpath();
        p.fillPath(tri, QColor(0x08, 0x09, 0x0F));
    }

private:
    QImage cover_;
};

// The one picture cache of the core; the fallback shows until (and unless) the cover arrives.
QCoro::Task<> homeLoadCover(QPointer<HomeCoverFallback> target, std::shared_ptr<ImageCache> cache, QString url) {
    // The card may be destroyed while this waits, for instance when the sections are rebuilt. The
    // guarded pointer is then null, which is why it is tested after the wait and not before. All
    // arguments are taken by value so that they last across the suspension.
    auto image = co_await cache->load(url);
    if (target && image) target->setCover(*image);
}

// A null section gives the loading placeholder: the same card size, a grey bar for the title, no
// cover to load and no tap. The pointer is used only during the call, so it may point into a list
// that is replaced later.
QWidget* homeSectionCard(di::ProviderContainer* c, const HomeSection* section, QWidget* parent) {
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* cover = new HomeCoverFallback(body);
    // A blank address counts as no cover. The task is dropped on purpose; a QCoro coroutine keeps
    // running without it and fills the cover in when the image arrives.
    if (c && section && section->coverImageUrl && !section->coverImageUrl->trimmed().isEmpty())
        homeLoadCover(QPointer<HomeCoverFallback>(cover), c->read(imageCacheProvider), section->coverImageUrl->trimmed());
    col->addWidget(cover);
    auto* titleBox = new QWidget(body);
    auto* tl = new QVBoxLayout(titleBox);
    tl->setContentsMargins(10, 10, 10, 10);
    if (section) {
        auto* sectionTitle = homeText(section->title, 12.5, 600, 2, titleBox);
        // Of the card's 170 pixels the cover takes 94 and the margins 20, which leaves 56 for the
        // title. The minimum of 38 gives one-line and two-line titles the same space.
        sectionTitle->setMinimumHeight(38);
        tl->addWidget(sectionTitle);
    } else {
        auto* block = new QWidget(titleBox);
        block->setFixedHeight(14);
        block->setStyleSheet(QStringLiteral("background:#1C1E27;border-radius:6px;"));
        tl->addWidget(block);
    }
    tl->addStretch();
    col->addWidget(titleBox, 1);
    AppCardOptions o;
    o.padding = QMargins(0, 0, 0, 0);
    o.radius = 14;
    QColor border = kHomeGold;
    border.setAlphaF(0.32);
    o.borderColor = border;
    if (section) {
        // The slug is copied because the section belongs to the provider's list, which a refresh
        // may have replaced by the time of the tap.
        const QString slug = section->slug;
        o.onTap = [c, slug] { homePushNamed(*c, QStringLiteral("home-reel-section"), {{QStringLiteral("slug"), slug}}); };
    }
    auto* card = new AppCard(body, o, parent);
    card->setObjectName(section ? QStringLiteral("homeSection_") + section->slug : QStringLiteral("homeSectionSkeleton"));
    // The height has to match the one given to homeStrip for the sections, and the fixed width
    // stops the row from squeezing the cards.
    card->setFixedSize(156, 170);
    return card;
}

}  // namespace

void homePushNamed(di::ProviderContainer& c, const QString& name, const QHash<QString, QString>& params) {
    // Reading the router is inside the try as well, so if either the lookup or the push throws,
    // the tap simply does nothing.
    try {
        c.read(goRouterProvider)->pushNamed(name, params);
    } catch (...) {
    }
}

// Takes a full path instead of a route name, which is the form homeSuggestedSteps delivers.
void homePushPath(di::ProviderContainer& c, const QString& path) {
    try {
        c.read(goRouterProvider)->push(path);
    } catch (...) {
    }
}

HomeSectionHeader::HomeSectionHeader(const QString& title, std::function<void()> seeAll, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* bar = new QWidget(this);
    bar->setFixedSize(4, 18);
    bar->setStyleSheet(QStringLiteral("background:#AF8B3A;border-radius:2px;"));
    row->addWidget(bar);
    row->addWidget(homeText(title, 15.5, 800, 1, this), 1);
    // An empty function means no button, as for the suggested steps and the loading sections.
    if (seeAll) {
        auto* button = new QPushButton(tr2(QStringLiteral("عرض الكل"), QStringLiteral("See all")), this);
        button->setObjectName(QStringLiteral("homeSeeAll"));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("color:#D4B074;font-size:12.5px;border:none;"));
        // The function is copied into the handler, since the parameter is gone once the
        // constructor returns.
        connect(button, &QPushButton::clicked, this, [seeAll] { seeAll(); });
        row->addWidget(button);
    }
}

HomeBlock::HomeBlock(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    // Starts the block hidden, so it takes no room in the parent's layout until there is content.
    setContent(nullptr);
}

// The argument has to be a new widget or null: passing the one already held would schedule it for
// deletion and then add it again.
void HomeBlock::setContent(QWidget* content) {
    if (content_) {
        content_->hide();
        // Deletion waits for the event loop because the swap can be set off by a click inside the
        // old content, as with the banner's close button, whose handler is still running. Hiding
        // it first keeps the old and new content from showing together.
        content_->deleteLater();
    }
    content_ = content;
    if (content_) layout_->addWidget(content_);
    setVisible(content_ != nullptr);
}

HomeCountryBanner::HomeCountryBanner(di::ProviderContainer& c, QWidget* parent) : HomeBlock(parent), container_(&c) {
    setObjectName(QStringLiteral("homeCountryBanner"));
    di::bindTo<di::AsyncValue<bool>>(bindings_, c, countryBannerDismissedProvider, [this](const di::AsyncValue<bool>& v) {
        // Only a value that is present and true removes the banner; with no value yet, it shows.
        if (v.valueOrNull() && *v.valueOrNull()) {
            setContent(nullptr);
            return;
        }
        // A banner already on screen is left alone, so going from loading to false does not build
        // it a second time.
        if (content()) return;
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new AppIconBadge(homeIcon(HomeIcon::globe), 42, kHomeTeal, body), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(6);
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(8);
        // The Arabic text starts with a Latin name. The right-to-left mark in front makes the
        // line's first strong character a right-to-left one, so it is not laid out as an English
        // line.
        AppText* launchTitle = homeText(tr2(QStringLiteral(u"\u200FCorvelPay الآن في مصر"), QStringLiteral("CorvelPay is now in Egypt")),
                                        14, 700, 2, body);
        titleRow->addWidget(launchTitle, 1);
        auto* beta = new StatePill(tr2(QStringLiteral("تجريبي"), QStringLiteral("Beta")), kHomeTeal, QIcon(), body);
        beta->setAccessibleName(beta->shownLabel());
        a11y::hearWith(launchTitle, beta);
        titleRow->addWidget(beta);
        texts->addLayout(titleRow);
        auto* sub = homeText(tr2(QStringLiteral("قريبًا في السعودية والإمارات"),
                                     QStringLiteral("Coming soon to Saudi Arabia and the UAE")),
                                 12.5, 400, 2, body);
        sub->setFallbackColor(AppText::ColorRole::textSecondary);
        texts->addWidget(sub);
        row->addLayout(texts, 1);
        auto* close = new HomeRoundIconButton(homeIcon(HomeIcon::close), 30, tr2(QStringLiteral("إخفاء"), QStringLiteral("Dismiss")), body);
        close->setObjectName(QStringLiteral("home_country_banner_dismiss"));
        di::ProviderContainer* cc = container_;
        connect(close, &QPushButton::clicked, this, [cc] {
            // The click feedback has its own try, so a failure there does not keep the banner from
            // being dismissed.
            try {
                cc->read(platform::hapticsProvider)->selectionClick();
            } catch (...) {
            }
            // The handler does not touch the content itself: the controller's new state comes back
            // through the binding above, which removes it. The task is not awaited, as a click
            // handler cannot suspend.
            auto t = cc->read(countryBannerDismissedProvider.notifier)->dismiss();
            Q_UNUSED(t);
        });
        row->addWidget(close, 0, Qt::AlignTop);
        AppCardOptions o;
        o.radius = 20;
        o.borderColor = kHomeTeal;
        o.padding = QMargins(14, 14, 14, 14);
        setContent(new AppCard(body, o));
    });
}

HomeOverviewCard::HomeOverviewCard(di::ProviderContainer& c, QWidget* parent) : HomeBlock(parent), container_(&c) {
    setObjectName(QStringLiteral("homeOverviewCard"));
    // Both bindings ignore the value they are given and call rebuild, which reads the wallet and
    // the visibility itself. Whichever changes, the card is drawn from the current pair.
    di::bindTo<di::AsyncValue<WalletSnapshot>>(bindings_, c, walletControllerProvider, [this](const di::AsyncValue<WalletSnapshot>&) { rebuild(); });
    di::bindTo<bool>(bindings_, c, balanceVisibilityProvider, [this](const bool&) { rebuild(); });
}

void HomeOverviewCard::rebuild() {
    const auto& wallet = container_->read(walletControllerProvider);
    const bool visible = container_->read(balanceVisibilityProvider);
    // Loading is tested before the error, so a retry after a failure counts as loading: with an
    // older snapshot it shows the figures, without one the loading text.
    const HomeWalletPhase phase = wallet.isLoading() ? HomeWalletPhase::loading
                                  : wallet.hasError() ? HomeWalletPhase::failed
                                                      : HomeWalletPhase::loaded;
    // Reloads keep the figures; an error with older figures still shows the failure texts.
    const WalletSnapshot* snapshot = wallet.hasError() && !wallet.isLoading() ? nullptr : wallet.valueOrNull();
    const HomeOverviewTexts texts = homeOverviewTexts(phase, snapshot, visible);
    headline_ = texts.headline;
    caption_ = texts.caption;
    di::ProviderContainer* c = container_;

    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(20);

    auto* headerBody = new QWidget;
    auto* hr = new QHBoxLayout(headerBody);
    hr->setContentsMargins(4, 4, 4, 4);
    hr->setSpacing(12);
    hr->addWidget(new AppIconBadge(homeIcon(HomeIcon::wallet), 52, std::nullopt, headerBody), 0, Qt::AlignTop);
    auto* hc = new QVBoxLayout;
    hc->setSpacing(4);
    AppTextStyle hs;
    hs.size = 18;
    hs.weight = 900;
    // The amount widget gets the real total and the visibility flag, while texts.headline is
    // already masked when balances are hidden. Both branches use the same object name, so the
    // headline can be found in any state.
    if (texts.amountHeadline && snapshot) {
        MoneyText::Options mo;
        mo.currencyLabel = tr2(QStringLiteral("جنيه"), QStringLiteral("EGP"));
        mo.visible = visible;
        mo.scaleDownToFit = true;
        auto* money = new MoneyText(snapshot->totalText, hs, mo, headerBody);
        money->setObjectName(QStringLiteral("homeOverviewHeadline"));
        hc->addWidget(money);
    } else {
        auto* h = homeText(texts.headline, 18, 900, 2, headerBody);
        h->setObjectName(QStringLiteral("homeOverviewHeadline"));
        hc->addWidget(h);
    }
    AppTextStyle cs;
    cs.size = 12.5;
    cs.lineHeight = 1.45;
    // One text per line: in a single text a line that wrapped ran the remaining parts together
    // on the last line ("In the deal wallet 1,500.00 In escrow 1,825.00"), and whoever read it
    // whole heard the parts without a break between them.
    auto* caption = new QWidget(headerBody);
    caption->setObjectName(QStringLiteral("homeOverviewCaption"));
    auto* lines = new QVBoxLayout(caption);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    // Four is the most homeOverviewTexts gives: available, deal wallet, escrow and pending. A
    // further line added there would be dropped unless this limit grows too.
    for (qsizetype i = 0; i < std::min<qsizetype>(4, texts.caption.size()); ++i) {
        auto* line = new AppText(texts.caption[i], cs, caption);
        line->setObjectName(QStringLiteral("homeOverviewCaptionLine"));
        // a caption of one sentence (loading, failure, no wallet yet) wraps to the three lines it may take
        line->setMaxLines(texts.caption.size() == 1 ? 3 : 1);
        line->setFallbackColor(AppText::ColorRole::textSecondary);
        line->setMinimumHeight(23);
        lines->addWidget(line);
    }
    hc->addWidget(caption);
    hr->addLayout(hc, 1);
    AppCardOptions ho;
    ho.padding = QMargins(0, 0, 0, 0);
    ho.radius = 14;
    // With no fill and no visible border, the header can be tapped as a card of its own yet looks
    // like part of the outer one.
    ho.color = QColor(0, 0, 0, 0);
    ho.borderColor = QColor(0, 0, 0, 0);
    ho.onTap = [c] { homePushNamed(*c, QStringLiteral("wallet")); };
    auto* header = new AppCard(headerBody, ho);
    header->setObjectName(QStringLiteral("homeOverviewHeader"));
    col->addWidget(header);

    // Quick actions.
    auto* actions = new QWidget;
    auto* ar = new QHBoxLayout(actions);
    ar->setContentsMargins(8, 12, 8, 12);
    struct Action {
        HomeIcon icon;
        QString label;
        QString key;
        std::function<void()> tap;
    };
    // The receive sheet is given the whole overview card, because the body built here is replaced
    // on the next rebuild.
    QWidget* self = this;
    const std::vector<Action> list{
        {HomeIcon::wallet, tr2(QStringLiteral("المحفظة"), QStringLiteral("Wallet")), QStringLiteral("homeActionWallet"),
         [c] { homePushNamed(*c, QStringLiteral("wallet")); }},
        {HomeIcon::transfer, tr2(QStringLiteral("تحويل"), QStringLiteral("Transfer")), QStringLiteral("homeActionTransfer"),
         [c] { homePushNamed(*c, QStringLiteral("send")); }},
        {HomeIcon::receive, tr2(QStringLiteral("استلام"), QStringLiteral("Receive")), QStringLiteral("homeActionReceive"),
         [c, self] {
             // The sheet is looked up at the tap, and an empty function is passed over.
             if (auto sheet = c->read(homeReceiveSheetProvider)) sheet(self);
         }},
        {HomeIcon::bank, tr2(QStringLiteral("حساب الاستلام"), QStringLiteral("Payout account")),
         QStringLiteral("homeActionPayoutAccount"), [c] { homePushNamed(*c, QStringLiteral("payout-account")); }},
    };
    for (const Action& a : list) {
        auto* cell = new QWidget(actions);
        auto* cl = new QVBoxLayout(cell);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(6);
        auto* button = new HomeRoundIconButton(homeIcon(a.icon), 46, a.label, cell);
        button->setObjectName(a.key);
        // Copied because the list of actions ends with this method while the handler lives on. The
        // cell is the connection's context, so the handler goes away with the old content.
        auto tap = a.tap;
        connect(button, &QPushButton::clicked, cell, [tap] { tap(); });
        cl->addWidget(button, 0, Qt::AlignHCenter);
        auto* label = homeText(a.label, 11, 500, 1, cell);
        label->setOverflow(AppText::Overflow::scaleDown);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        cl->addWidget(label);
        // The equal stretch gives the cells equal shares of the width, whatever the length of
        // their labels.
        ar->addWidget(cell, 1);
    }
    AppCardOptions qo;
    qo.padding = QMargins(0, 0, 0, 0);
    qo.radius = 20;
    col->addWidget(new AppCard(actions, qo));

    AppCardOptions o;
    o.radius = 28;
    o.borderColor = kHomeGold;
    o.padding = QMargins(20, 20, 20, 20);
    o.elevated = true;
    // Swapped in only once the whole tree is built, so the old card stays in place until then.
    setContent(new AppCard(body, o));
}

HomeSuggestedSteps::HomeSuggestedSteps(di::ProviderContainer& c, bool verified, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homeSuggestedSteps"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(new HomeSectionHeader(tr2(QStringLiteral("خطوات مقترحة لك"), QStringLiteral("Suggested steps")), {}, this));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    di::ProviderContainer* cc = &c;
    const std::vector<HomeStep> steps = homeSuggestedSteps(verified);
    // Matched by position with homeSuggestedSteps, so it needs an entry for each step that can
    // return, in the same order: two for a verified user, three otherwise.
    const HomeIcon icons[] = {HomeIcon::receipt, HomeIcon::handshake, HomeIcon::shield};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const HomeStep& s = steps[i];
        auto* body = new QWidget;
        auto* bl = new QVBoxLayout(body);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(8);
        // The colour carries its alpha in the top byte, so 0xFFAF8B3A is the opaque gold AF8B3A.
        // The leading alignment puts the badge on the right in a right-to-left layout.
        bl->addWidget(new AppIconBadge(homeIcon(icons[i]), 40, QColor::fromRgba(s.color), body), 0, Qt::AlignLeading);
        auto* stepTitle = homeText(s.title, 12.5, 600, 2, body);
        // The card's 126 pixels less 24 of padding leave 102; the badge, the gap and this minimum
        // use 40 + 8 + 38 = 86, so a two-line title fits.
        stepTitle->setMinimumHeight(38);
        bl->addWidget(stepTitle);
        bl->addStretch();
        AppCardOptions o;
        o.padding = QMargins(12, 12, 12, 12);
        o.radius = 14;
        QColor border = QColor::fromRgba(s.color);
        border.setAlphaF(0.3);
        o.borderColor = border;
        // The step is an element of a local vector, so the tap handler needs its own copy of the
        // path.
        const QString path = s.path;
        o.onTap = [cc, path] { homePushPath(*cc, path); };
        auto* card = new AppCard(body, o, this);
        card->setObjectName(QStringLiteral("homeStep_") + s.path);
        card->setFixedSize(124, 126);
        row->addWidget(card);
    }
    // Keeps the cards at the leading edge when the strip is wider than they are.
    row->addStretch();
    col->addWidget(homeStrip(row, 126));
}

HomeReelSections::HomeReelSections(di::ProviderContainer& c, QWidget* parent) : HomeBlock(parent), container_(&c) {
    setObjectName(QStringLiteral("homeReelSections"));
    di::bindTo<di::AsyncValue<std::vector<HomeSection>>>(bindings_, c, homeReelSectionsControllerProvider, [this](const di::AsyncValue<std::vector<HomeSection>>& v) {
        const std::vector<HomeSection>* list = v.valueOrNull();
        // Placeholders are for a load with no earlier list; a reload that still has one keeps
        // showing its cards.
        const bool firstLoad = v.isLoading() && !list;
        // With no list after a failure, or with an empty one, the whole block disappears, header
        // included. Other states go on to build the cards, so list is not null in the branch that
        // walks it.
        if (!firstLoad && (!list || list->empty())) {
            cards_ = 0;
            setContent(nullptr);
            return;
        }
        di::ProviderContainer* cc = container_;
        auto* body = new QWidget;
        auto* col = new QVBoxLayout(body);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(12);
        std::function<void()> seeAll;
        // While the placeholders show, the function stays empty and the header therefore has no
        // button.
        if (!firstLoad) seeAll = [cc] { homePushNamed(*cc, QStringLiteral("home-reel-sections")); };
        col->addWidget(new HomeSectionHeader(tr2(QStringLiteral("أقسام CorvelPay"), QStringLiteral("CorvelPay sections")), seeAll, body));
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        int n = 0;
        if (firstLoad) {
            for (int i = 0; i < 3; ++i, ++n) row->addWidget(homeSectionCard(cc, nullptr, body));
        } else {
            for (const HomeSection& s : *list) {
                row->addWidget(homeSectionCard(cc, &s, body));
                ++n;
            }
        }
        row->addStretch();
        col->addWidget(homeStrip(row, 170));
        // Placeholders count as cards too, so this is 3 during the first load and afterwards the
        // number of sections.
        cards_ = n;
        // The previous cards are discarded here; a cover still loading for one of them finds its
        // guarded pointer null once that card is deleted.
        setContent(body);
    });
}
