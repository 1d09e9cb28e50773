/*
 * Shows the wallet's home page: header, balance, actions, further balances and recent activity.
 * Provider bindings copy the snapshot, the balance visibility, the lock state and the contact
 * names into fields, and rebuild makes a fresh body from those fields and swaps it in. The
 * controls do not edit the body themselves: the eye and the lock button change a provider, and the
 * binding brings the change back as a rebuild. The other actions open pages, sheets or notices. A
 * wallet that is not provisioned gets only the header and the activation notice.
 */
#include "app/features/wallet/presentation/screens/wallet_home_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/directional_icons.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/theme/app_gradients.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/balance_state_card.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/kept_focus.h"
#include "app/core/widgets/money_text.h"
#include "app/core/widgets/screen_halo.h"
#include "app/core/widgets/section_header.h"
#include "app/core/widgets/state_pill.h"
#include "app/features/auth/presentation/session_prompts.h"
#include "app/features/wallet/presentation/controllers/wallet_lock.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/features/wallet/presentation/screens/transactions_screens.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/features/wallet/presentation/widgets/transaction_tile.h"
#include "app/features/wallet/presentation/widgets/wallet_activation_notice.h"
#include "app/features/wallet/presentation/widgets/wallet_receive_sheet.h"
#include "app/core/widgets/app_symbols.h"

namespace {
QString walletHomeEgp() { return tr2(QStringLiteral("جنيه"), QStringLiteral("EGP")); }

// One text for both the banner on the page and the notice after a press on Send, so the two cannot
// drift apart.
QString walletHomeFrozenText() {
    return tr2(QStringLiteral("محفظتك مجمّدة — الإرسال والسحب معطّلان حالياً."),
               QStringLiteral("Your wallet is frozen — spending and withdrawals are disabled."));
}

// The button shows only a glyph, so the tooltip text is also given as its accessible name; the key
// becomes the object name by which it can be found.
QPushButton* walletHomeIconButton(QStringView icon, const QString& tooltip, const QString& key) {
    auto* b = new QPushButton;
    symbols::setGlyph(b, icon, 22);
    b->setObjectName(key);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setFixedSize(40, 40);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
}  // namespace

// When hidden, the mask takes the place of the whole part and the fraction is empty, which makes
// the balance card leave the fraction out. When visible, a total without a fraction is completed:
// parts of "25,205" and nothing become "25,205" and ".00".
std::pair<QString, QString> walletBalanceParts(const QString& totalText, bool visible) {
    if (!visible) return {kWalletMask, QString()};
    auto parts = splitMoneyParts(totalText);
    if (parts.second.isEmpty()) parts.second = QStringLiteral(".00");
    return parts;
}

// The layout is made before the bindings because their callbacks end in rebuild, which adds to
// root_. A callback stores its value in a field before rebuilding, since the body is drawn from
// the fields and not from the value passed in.
WalletHomeScreen::WalletHomeScreen(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("WalletHomeScreen"));
    new ScreenHalo(this);
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    di::bindTo<di::AsyncValue<WalletSnapshot>>(bindings_, container, walletControllerProvider, [this](const di::AsyncValue<WalletSnapshot>& v) {
        wallet_ = v;
        rebuild();
    });
    di::bindTo<bool>(bindings_, container, balanceVisibilityProvider, [this](const bool& v) {
        visible_ = v;
        rebuild();
    });
    di::bindTo<bool>(bindings_, container, walletLockEnabledProvider, [this](const bool& v) {
        lockEnabled_ = v;
        rebuild();
    });
    di::bindTo<bool>(bindings_, container, walletUnlockedProvider, [this](const bool& v) { unlocked_ = v; });
    di::bindTo<QMap<QString, QString>>(bindings_, container, contactNamesProvider, [this](const QMap<QString, QString>& v) {
        names_ = v;
        rebuild();
    });
}

// Replaces the body below the halo from the current fields. It runs for a change of the snapshot,
// the visibility, the lock setting or the contact names, so nothing that must survive may be kept
// in the body's widgets.
void WalletHomeScreen::rebuild() {
    // Contact names are not asked for while the wallet is locked. The request is made once per
    // screen: the flag is set before the timer fires, so several rebuilds in a row still queue a
    // single load.
    if (!lockEnabled_ || unlocked_) {
        if (!contactsAsked_) {
            contactsAsked_ = true;
            QPointer<WalletHomeScreen> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self) self->container_.read(contactNamesProvider.notifier)->ensureLoaded();
            });
        }
    }
    // The body is made again (the balance's eye, a reload): the keyboard stays on the control
    // that had it rather than go down the page's chain to the side panel.
    KeptFocus kept(this);
    QWidget* next = nullptr;
    // The body is built only from a value without an error, so after a failed reload the error
    // text shows instead of older balances.
    if (const WalletSnapshot* s = wallet_.valueOrNull(); s && !wallet_.hasError()) next = buildBody(*s);
    else if (wallet_.hasError()) next = wallet_ui::centredHint(wallet_.errorMessage());
    else next = wallet_ui::centredProgress();
    // The old body is deleted later and not here, because the rebuild can be started by a press on
    // one of its own buttons, such as the eye, whose click handler is then still running.
    if (body_) {
        root_->removeWidget(body_);
        body_->hide();
        body_->setParent(nullptr);  // out of the tree at once; deleted from the event loop
        body_->deleteLater();
    }
    // Looked up again in each new body, because the former button goes with the old one. A body
    // without the header, such as the progress page, leaves the pointer null instead of pointing
    // at a deleted button.
    lockToggle_ = next->findChild<QPushButton*>(QStringLiteral("walletLockToggle"));
    body_ = next;
    root_->addWidget(body_);
    body_->show();  // at once: a layout shows a new child of a shown page only later
    // Focus is given back last, when the new body is in the window and shown; a hidden widget
    // could not take the keyboard yet.
    kept.restore();
}

// Lays the page out from top to bottom. The header, balance, action row, available amount and
// recent activity are there for any provisioned wallet; the frozen banner, deal wallet, state
// tiles and account card depend on the snapshot.
QWidget* WalletHomeScreen::buildBody(const WalletSnapshot& s) {
    QVBoxLayout* col = nullptr;
    QWidget* page = wallet_ui::scrollPage(&col);
    page->setObjectName(QStringLiteral("walletHomeBody"));
    // A wallet that is not activated ends here. It has no number for the header, and no balances
    // or actions are built for it.
    if (!s.provisioned) {
        col->addWidget(buildHeader(std::nullopt));
        col->addSpacing(32);
        col->addWidget(new WalletActivateFirstState(container_));
        col->addStretch();
        return page;
    }
    col->addWidget(buildHeader(s.walletMsisdn));
    if (s.frozen) {
        auto* banner = new QWidget;
        auto* bl = new QVBoxLayout(banner);
        bl->setContentsMargins(0, 0, 0, 0);
        AppText* title = wallet_ui::text(tr2(QStringLiteral("مجمّدة"), QStringLiteral("Frozen")), 15, 700);
        // The colour is set on a copy of the present style, which keeps the size and weight given
        // when the text was made.
        title->setStyle(title->style().withColor(QColor::fromRgba(AppTheme::of(this).palette.warning)));
        bl->addWidget(title);
        bl->addWidget(wallet_ui::text(walletHomeFrozenText(), 13, 400, 3));
        QWidget* card = wallet_ui::card(banner);
        card->setObjectName(QStringLiteral("walletFrozenBanner"));
        col->addWidget(card);
    }
    col->addWidget(buildBalanceHero(s.totalText));
    col->addWidget(buildCtaRow(s.frozen));
    col->addWidget(buildAvailable(s.spendableText));
    if (s.dealWalletText) col->addWidget(buildDealWallet(*s.dealWalletText));
    // The same zero test as inside buildStates: the row is made if at least one of the three
    // amounts would give a tile, so the page does not get an empty row with its spacing.
    if (!isZeroAmountText(s.lockedText) || !isZeroAmountText(s.pendingText) || !isZeroAmountText(s.inboundTodayText))
        col->addWidget(buildStates(s));
    if (s.vibanText) col->addWidget(new WalletVibanCard(container_, *s.vibanText));
    col->addWidget(buildRecent(s));
    col->addStretch();
    return page;
}

// The number line is left out when there is no number or when its formatted text is empty, so the
// header keeps no blank line for it.
QWidget* WalletHomeScreen::buildHeader(const std::optional<QString>& msisdn) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(8);
    auto* mark = new QLabel;
    symbols::setGlyph(mark, u"diamond", 22);
    mark->setFixedSize(44, 44);
    mark->setAlignment(Qt::AlignCenter);
    mark->setStyleSheet(QStringLiteral("QLabel { color: %1; border: 1px solid %1; border-radius: 12px; }")
                            .arg(QColor::fromRgba(BrandColors::gold).name()));
    row->addWidget(mark);
    auto* names = new QVBoxLayout;
    AppText* title = wallet_ui::text(tr2(QStringLiteral("CorvelPay"), QStringLiteral("Corvel Pay")), 22, 800);
    title->setOverflow(AppText::Overflow::scaleDown);
    title->setStyle(title->style().withColor(QColor::fromRgba(BrandColors::gold)));
    names->addWidget(title);
    AppText* sub = wallet_ui::text(tr2(QStringLiteral("محفظة شخصية"), QStringLiteral("Personal wallet")), 13);
    sub->setFallbackColor(AppText::ColorRole::textSecondary);
    names->addWidget(sub);
    const QString number = msisdn ? formatWalletNumber(*msisdn) : QString();
    if (!number.isEmpty()) {
        auto* n = new QLabel;
        symbols::setWithIcon(n, u"account_balance_wallet", number);
        n->setObjectName(QStringLiteral("walletNumber"));
        // The number reads left to right in both languages; the layout alignment below still
        // places the label at the row's leading side.
        n->setLayoutDirection(Qt::LeftToRight);
        n->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(QColor::fromRgba(BrandColors::gold).name()));
        names->addWidget(n, 0, Qt::AlignLeading);
    }
    row->addLayout(names, 1);
    // The glyph shows the state the lock is in, while the tooltip names what a press will do: a
    // closed lock is labelled as disabling it.
    QPushButton* lock = walletHomeIconButton(
        lockEnabled_ ? u"lock" : u"lock_open",
        lockEnabled_ ? tr2(QStringLiteral("إيقاف قفل المحفظة"), QStringLiteral("Disable wallet lock"))
                     : tr2(QStringLiteral("تفعيل قفل المحفظة"), QStringLiteral("Enable wallet lock")),
        QStringLiteral("walletLockToggle"));
    // The returned task is dropped on purpose: a QCoro task starts at once and goes on after its
    // waits without anyone awaiting it.
    connect(lock, &QPushButton::clicked, this, [this] { toggleLock(); });
    row->addWidget(lock);
    QPushButton* bell = walletHomeIconButton(u"notifications", QString(), QStringLiteral("walletNotifications"));
    connect(bell, &QPushButton::clicked, this, [this] { showComingSoonNotice(this); });
    row->addWidget(bell);
    QPushButton* gear = walletHomeIconButton(u"settings", tr2(QStringLiteral("تسجيل الخروج"), QStringLiteral("Log out")),
                                             QStringLiteral("walletLogout"));
    connect(gear, &QPushButton::clicked, this, [this] { showLogoutConfirmation(this); });
    row->addWidget(gear);
    return w;
}

// Turns the wallet lock on or off. Either way the user must authenticate first, and a failed or
// cancelled check ends the task with the setting unchanged and no message. Turning it on also
// needs a device that supports such a check, and a device without it gets a message. The new
// setting comes back through the binding, which redraws the button.
QCoro::Task<> WalletHomeScreen::toggleLock() {
    // The message host is taken before any wait, so the message shows even when the
    // screen has gone meanwhile.
    QPointer<QWidget> host(window());
    // The direction is fixed here. Changing the setting updates lockEnabled_ through its binding,
    // so reading the field after a wait could give the opposite answer.
    const bool wasOn = lockEnabled_;
    // The services and the texts are fetched before the first wait as well, so what follows uses
    // locals and does not touch the screen, which may be closed while the system prompt is open.
    di::ProviderContainer* c = &container_;
    auto service = c->read(walletLockServiceProvider);
    auto enabled = c->read(walletLockEnabledProvider.notifier);
    auto unlock = c->read(walletUnlockedProvider.notifier);
    const QString cancel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    const QString title = tr2(QStringLiteral("تأكيد هويّتك"), QStringLiteral("Confirm it's you"));
    if (wasOn) {
        auto t = service->authenticate(tr2(QStringLiteral("إيقاف قفل المحفظة"), QStringLiteral("Disable wallet lock")), cancel, title);
        // The identity check comes before the setting is written, so someone holding an open phone
        // cannot switch the lock off without passing it.
        if (!co_await std::move(t)) co_return;
        auto set = enabled->set(false);
        co_await std::move(set);
        if (host) showAppSnack(host, tr2(QStringLiteral("تم إيقاف قفل المحفظة"), QStringLiteral("Wallet lock disabled")));
        co_return;
    }
    // Support is asked about before the prompt, and only when turning the lock on: a lock that
    // could not be opened on this device must not be enabled.
    auto supported = service->isSupported();
    if (!co_await std::move(supported)) {
        if (host)
            showAppSnack(host, tr2(QStringLiteral("جهازك لا يدعم البصمة أو رمز القفل"),
                                   QStringLiteral("Your device does not support biometrics or a device passcode")));
        co_return;
    }
    auto t = service->authenticate(tr2(QStringLiteral("تفعيل قفل المحفظة"), QStringLiteral("Enable wallet lock")), cancel, title);
    if (!co_await std::move(t)) co_return;
    auto set = enabled->set(true);
    co_await std::move(set);
    // The user has just authenticated, so the wallet is marked as unlocked together with the new
    // setting. Without this the lock could be on while the unlocked flag is still false, and the
    // wallet would count as locked in the middle of use.
    unlock->unlock();
    if (host) showAppSnack(host, tr2(QStringLiteral("تم تفعيل قفل المحفظة"), QStringLiteral("Wallet lock enabled")));
}

// Draws the total as three texts in a row: the currency, the large whole part and the smaller
// fraction. The visibility flag decides the eye's glyph and name, the masking and the spoken text,
// all read in one build so that they agree.
QWidget* WalletHomeScreen::buildBalanceHero(const QString& total) {
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto* top = new QHBoxLayout;
    AppText* title = wallet_ui::text(tr2(QStringLiteral("الرصيد الموحّد"), QStringLiteral("Unified balance")), 15, 600, 2);
    top->addWidget(title, 1);
    top->addWidget(new StatePill(walletHomeEgp(), QColor::fromRgba(BrandColors::gold)));
    auto* eye = new QPushButton;
    symbols::setGlyph(eye, visible_ ? u"visibility" : u"visibility_off", 20);
    eye->setObjectName(QStringLiteral("walletBalanceEye"));
    eye->setFixedSize(36, 36);
    // Named by what a press does now, not by the picture it shows.
    const QString eyeDoes = visible_ ? tr2(QStringLiteral("إخفاء الرصيد"), QStringLiteral("Hide balance"))
                                     : tr2(QStringLiteral("إظهار الرصيد"), QStringLiteral("Show balance"));
    eye->setToolTip(eyeDoes);
    eye->setAccessibleName(eyeDoes);
    di::ProviderContainer* c = &container_;
    // The press changes the shared provider and not visible_. The binding then updates the field
    // and rebuilds, so the other amounts that follow this flag change together with the total.
    connect(eye, &QPushButton::clicked, this, [c] { c->read(balanceVisibilityProvider.notifier)->toggle(); });
    top->addWidget(eye);
    col->addLayout(top);

    const auto parts = walletBalanceParts(total, visible_);
    auto* amount = new QWidget;
    amount->setObjectName(QStringLiteral("walletBalanceAmount"));
    // Fixed left to right so that the currency, whole part and fraction keep this order in the
    // Arabic layout too; mirrored, the fraction would stand before the pounds.
    amount->setLayoutDirection(Qt::LeftToRight);
    auto* al = new QHBoxLayout(amount);
    al->setContentsMargins(0, 0, 0, 0);
    // The fraction sits against the whole pounds: one number, not two.
    al->setSpacing(0);
    AppText* cur = wallet_ui::text(walletHomeEgp(), 14, 700);
    cur->setStyle(cur->style().withColor(QColor::fromRgba(BrandColors::gold)));
    al->addWidget(cur, 0, Qt::AlignBottom);
    al->addSpacing(6);
    AppText* whole = wallet_ui::text(parts.first, 40, 800);
    whole->setObjectName(QStringLiteral("walletBalanceWhole"));
    whole->setOverflow(AppText::Overflow::scaleDown);
    al->addWidget(whole, 0, Qt::AlignBottom);
    // Empty only when the balance is hidden, so the mask stands alone and no decimals show beside
    // it.
    if (!parts.second.isEmpty()) {
        AppText* frac = wallet_ui::text(walletLtr(parts.second), 20, 700);
        frac->setObjectName(QStringLiteral("walletBalanceFraction"));
        frac->setFallbackColor(AppText::ColorRole::textSecondary);
        al->addWidget(frac, 0, Qt::AlignBottom);
    }
    al->addStretch();
    // Heard whole, as it reads: "25,205.00 جنيه", not in its three pieces.
    amount->setProperty("readsAsOne", true);
    // A hidden balance is announced as hidden. The amount itself must not go into the accessible
    // name then, or a screen reader would speak what the eye has covered.
    amount->setAccessibleName(visible_ ? parts.first + parts.second + QLatin1Char(' ') + walletHomeEgp()
                                       : tr2(QStringLiteral("الرصيد مخفي"), QStringLiteral("Balance hidden")));
    col->addWidget(amount);
    AppText* secured = wallet_ui::text(tr2(QStringLiteral("محميّة بضمان CorvelPay · محدّثة الآن"),
                                           QStringLiteral("Secured by CorvelPay · updated just now")), 12, 400, 2);
    secured->setFallbackColor(AppText::ColorRole::textMuted);
    col->addWidget(secured);
    AppCardOptions o;
    o.borderColor = withOpacity(BrandColors::gold, 0.5);
    o.gradient = AppGradients::walletBalanceHero();
    o.padding = QMargins(20, 18, 20, 18);
    auto* card = new AppCard(inner, o);
    card->setObjectName(QStringLiteral("walletBalanceHero"));
    return card;
}

// Two buttons of equal width. The frozen state is captured when the row is built, which is enough
// because a new snapshot rebuilds the row.
QWidget* WalletHomeScreen::buildCtaRow(bool frozen) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QPointer<WalletHomeScreen> self(this);
    // Send stays pressable on a frozen wallet: the press explains why sending is off instead of
    // opening the page, where a disabled button would give no reason.
    auto* send = new GoldCtaButton(tr2(QStringLiteral("إرسال"), QStringLiteral("Send")), [self, frozen] {
        if (!self) return;
        if (frozen) self->showFrozenNotice();
        else wallet_ui::pushNamed(self->container_, QStringLiteral("send"));
    });
    send->setObjectName(QStringLiteral("walletSend"));
    auto* receive = new QPushButton(tr2(QStringLiteral("استلام"), QStringLiteral("Receive")));
    symbols::setButtonIcon(receive, u"call_received");
    receive->setObjectName(QStringLiteral("walletReceive"));
    // The plain button takes the gold button's preferred height as its minimum, so the pair lines
    // up.
    receive->setMinimumHeight(send->sizeHint().height());
    // Receive does not look at the frozen state, in line with the notice, which names spending and
    // withdrawals only.
    connect(receive, &QPushButton::clicked, this, [self] {
        if (self) showReceiveSheet(self, self->container_);
    });
    row->addWidget(send, 1);
    row->addWidget(receive, 1);
    return w;
}

void WalletHomeScreen::showFrozenNotice() { showAppSnack(this, walletHomeFrozenText()); }

// The spendable amount on a card of its own. Masking is left to the money text through its visible
// option, so this card follows the eye like the total does.
QWidget* WalletHomeScreen::buildAvailable(const QString& spendable) {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    auto* names = new QVBoxLayout;
    names->addWidget(wallet_ui::text(tr2(QStringLiteral("متاح"), QStringLiteral("Available")), 15, 700));
    AppText* sub = wallet_ui::text(tr2(QStringLiteral("قابل للصرف الآن"), QStringLiteral("Spendable now")), 12);
    sub->setFallbackColor(AppText::ColorRole::textSecondary);
    names->addWidget(sub);
    row->addLayout(names, 1);
    MoneyTextOptions mo;
    mo.currencyLabel = walletHomeEgp();
    mo.visible = visible_;
    mo.currencyFirst = true;
    mo.scaleDownToFit = true;
    AppTextStyle ms;
    ms.size = 20;
    ms.weight = 800;
    ms.tabularFigures = true;
    ms.color = QColor::fromRgba(BrandColors::gold);
    auto* money = new MoneyText(spendable, ms, mo);
    money->setObjectName(QStringLiteral("walletAvailableAmount"));
    // With the currency set first, a left-to-right direction keeps it to the left of the digits in
    // both languages.
    money->setLayoutDirection(Qt::LeftToRight);
    // At the row's far end, across from its name.
    row->addWidget(money, 0, Qt::AlignVCenter | Qt::AlignTrailing);
    AppCardOptions o;
    o.elevated = true;
    return new AppCard(inner, o);
}

// The caller adds this card only if the snapshot has a deal wallet amount, so there is no empty
// state to draw here.
QWidget* WalletHomeScreen::buildDealWallet(const QString& amount) {
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    AppText* title = wallet_ui::text(tr2(QStringLiteral("محفظة الصفقات"), QStringLiteral("Deal wallet")), 15, 700);
    title->setObjectName(QStringLiteral("walletDealWalletTitle"));
    auto* dealMark = new QLabel;
    symbols::setGlyph(dealMark, u"swap_horiz", 20);
    top->addWidget(dealMark);
    top->addWidget(title, 1);
    // The currency and the amount are handed over as separate left-to-right pieces, so the Arabic
    // currency word does not pull the digits out of order. When hidden, the mask replaces both.
    auto* value = new QLabel(visible_ ? bidi::ltrPieces({walletHomeEgp(), amount}) : kWalletMask);
    value->setObjectName(QStringLiteral("walletDealWalletAmount"));
    top->addWidget(value);
    top->addWidget(new QLabel(layoutDirection() == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›")));
    col->addLayout(top);
    AppText* body = wallet_ui::text(
        tr2(QStringLiteral("لا يدخلها إلّا مال صفقاتك: ثمن ما بعته وما رُدّ إليك من صفقة. اضغط لترى مصدر كلّ جنيه."),
            QStringLiteral("Only your deals' money enters it: what you sold and what a deal refunded you. Tap to see "
                           "where every pound came from.")),
        12, 400, 3);
    body->setFallbackColor(AppText::ColorRole::textSecondary);
    col->addWidget(body);
    AppCardOptions o;
    di::ProviderContainer* c = &container_;
    // The handler holds the container and not the screen, so it stays valid if the screen goes
    // before the card does.
    o.onTap = [c] { wallet_ui::pushNamed(*c, QStringLiteral("deal-wallet")); };
    auto* card = new AppCard(inner, o);
    card->setObjectName(QStringLiteral("walletDealWalletCard"));
    return card;
}

// Shows up to three tiles for the locked, pending and inbound amounts. Zero amounts get no tile
// and the rest share the width equally: if pending alone is not zero, its tile fills the whole
// row.
QWidget* WalletHomeScreen::buildStates(const WalletSnapshot& s) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("walletStates"));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const AppPalette& p = AppTheme::of(this).palette;
    struct Tile {
        // A reference into the snapshot, not a copy. The table must therefore stay inside this
        // function, where the snapshot is sure to be alive.
        const QString& amount;
        QString label, caption;
        QIcon icon;
        QColor accent;
        const char* key;
    };
    const Tile tiles[] = {
        {s.lockedText, tr2(QStringLiteral("محجوز"), QStringLiteral("Locked")), tr2(QStringLiteral("ضمان صفقة"), QStringLiteral("Trade escrow")),
         appIcon(AppIcon::lock), QColor::fromRgba(p.warning), "walletStateLocked"},
        {s.pendingText, tr2(QStringLiteral("معلّق"), QStringLiteral("Pending")), tr2(QStringLiteral("قيد التسوية"), QStringLiteral("Settlement")),
         appIcon(AppIcon::refresh), QColor::fromRgba(p.info), "walletStatePending"},
        {s.inboundTodayText, tr2(QStringLiteral("وارد"), QStringLiteral("Inbound")), tr2(QStringLiteral("متوقع اليوم"), QStringLiteral("Expected today")),
         DirectionalIcons::inbound(this), QColor::fromRgba(p.positive), "walletStateInbound"},
    };
    for (const Tile& t : tiles) {
        if (isZeroAmountText(t.amount)) continue;
        // The tile's background is its own accent at 0.16 opacity, so one colour per entry sets
        // both the icon and its backing.
        auto* card = new BalanceStateCard(t.label, t.amount, t.icon, t.accent, withOpacity(t.accent.rgba(), 0.16), t.caption);
        card->setObjectName(QString::fromLatin1(t.key));
        // The currency is a piece of its own, as on the available amount: inside the amount's
        // text it split the whole part from its fraction ("1,825.00جنيه").
        MoneyTextOptions mo;
        mo.currencyLabel = walletHomeEgp();
        mo.currencyFirst = true;
        mo.scaleDownToFit = true;
        card->amountText()->setOptions(mo);
        row->addWidget(card, 1);
    }
    return w;
}

// A short preview of the activity; the header's action leads to the full list, and a press on a
// row opens the same detail sheet as there.
QWidget* WalletHomeScreen::buildRecent(const WalletSnapshot& s) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    di::ProviderContainer* c = &container_;
    col->addWidget(new SectionHeader(tr2(QStringLiteral("آخر العمليات"), QStringLiteral("Recent activity")),
                                     tr2(QStringLiteral("عرض الكل"), QStringLiteral("See all")),
                                     [c] { wallet_ui::pushNamed(*c, QStringLiteral("transactions")); }));
    std::vector<TxItem> rows = overlayContactNames(s.transactions, names_);
    // Cut only when there are more than five: 23 rows become 5 and 3 stay 3. Without the test,
    // resize would fill a shorter list up with blank transactions.
    if (rows.size() > 5) rows.resize(5);
    if (rows.empty()) {
        col->addWidget(wallet_ui::card(walletEmptyActivity()));
        return w;
    }
    auto* list = new TransactionListView;
    list->setObjectName(QStringLiteral("walletRecentList"));
    list->rows()->setTransactions(std::move(rows));
    // The list keeps this handler for as long as it lives, so it holds a guarded pointer and does
    // nothing once the screen has gone.
    QPointer<WalletHomeScreen> self(this);
    list->onOpen = [self](const TxItem& tx) {
        if (self) showTransactionDetailSheet(self, self->container_, tx);
    };
    col->addWidget(wallet_ui::card(list, 0));
    return w;
}
