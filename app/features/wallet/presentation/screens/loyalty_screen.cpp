/*
 * Shows the points page and runs its two writes, turning points into wallet balance and entering a
 * friend's code. The constructor binds to loyaltyHomeProvider; a new value is stored in home_ and
 * rebuild() swaps the whole body for a hint, a spinner or the page from buildHome(). After a write
 * the provider is invalidated, and fresh figures come back through that binding. A redemption goes
 * from the button through redeem() (confirmation) to redeemNow() (the keyed write), while
 * applyCode() is a plain call without a key. Both writes hold a busy flag that refreshButtons()
 * turns into the state of whichever buttons the current body has.
 */
#include "app/features/wallet/presentation/screens/loyalty_screen.h"
#include "app/features/wallet/presentation/screens/send_money_flow.h"
#include "app/core/money/display_formats.h"

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/shown_dates.h"
#include "app/core/money/money_intents.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/core/di/live_container.h"
#include "app/core/l10n/level_words.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/lost_answer_view.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/show_more_list.h"
#include "app/features/wallet/presentation/screens/wallet_dialogs.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/l10n/shown_numbers.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/platform/platform_providers.h"

namespace {
// The amount is handed over as its decimal digits, so it is not narrowed to a machine integer or
// rounded through a floating-point number on the way.
QString loyaltyMoney(const MinorUnits& minor) { return moneyFromMinor(QString::fromStdString(minor.str())); }

// A tier without its own label is named by levelWords from its tier value.
QString loyaltyTierLabel(const LoyaltyTier& t) { return t.labelAr.value_or(levelWords(t.tier)); }

QString loyaltyInviteExplanation(const LoyaltyProgram& p) {
    return tr2(QStringLiteral("شارك كودك. حين يوثّق صديقك هويته تكسب ") + loyaltyFmt(p.referralKycPts) +
                   QStringLiteral(" نقطة، وحين يُكمل أوّل صفقة تكسب ") + loyaltyFmt(p.referralFirstTradePts) + QStringLiteral(" نقطة."),
               QStringLiteral("Share your code. When your friend verifies their identity you earn ") + loyaltyFmt(p.referralKycPts) +
                   QStringLiteral(" points, and ") + loyaltyFmt(p.referralFirstTradePts) +
                   QStringLiteral(" points when they complete their first deal."));
}

// Secondary text of the page. The colour is given as a role, not as a fixed value; `lines` is the
// limit passed on to the text, and the one-line rows pass 1.
AppText* loyaltyGrey(const QString& t, int lines = 4) {
    AppText* a = wallet_ui::text(t, 13, 400, lines);
    a->setFallbackColor(AppText::ColorRole::textSecondary);
    return a;
}

}  // namespace

// The sign is taken off first so that the grouping sees digits alone, then put back in front. For
// 2500000 the string has 7 digits: a comma goes in at 4 ("2500,000"), then at 1 ("2,500,000"), and
// the next position is -2, which ends the loop. With 3 digits the loop starts at 0 and inserts
// nothing, so -150 does not become "-,150".
QString loyaltyFmt(const LoyaltyPoints& points) {
    QString digits = QString::fromStdString((points < 0 ? LoyaltyPoints(-points) : points).str());
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return points < 0 ? QLatin1Char('-') + digits : digits;
}

// `tiers` is taken by value because it is sorted here; the caller's list keeps its order, and the
// input may come in any order. The comparison is strict, so a threshold exactly met counts as
// reached. With thresholds 0, 1000 and 5000 and 1000 lifetime points, the answer is the 5000 tier
// with 4000 missing. Progress is measured on the lifetime points, not on the spendable balance.
std::optional<std::pair<LoyaltyTier, LoyaltyPoints>> loyaltyNextTier(const LoyaltyAccount& account, std::vector<LoyaltyTier> tiers) {
    std::stable_sort(tiers.begin(), tiers.end(), [](const LoyaltyTier& a, const LoyaltyTier& b) { return a.minLifetimePts < b.minLifetimePts; });
    for (const LoyaltyTier& t : tiers)
        if (t.minLifetimePts > account.pointsLifetime) return std::make_pair(t, LoyaltyPoints(t.minLifetimePts - account.pointsLifetime));
    return std::nullopt;
}

// Three sources in order: the table of this feature, then the words ServerRefusals has for the
// code in the current language, then a general sentence. The result is thus a full sentence for an
// unknown code too, and a row added to the table takes precedence over the shared words.
QString loyaltyErrorText(const QString& code) {
    struct Row {
        std::initializer_list<const char*> codes;
        const char* en;
        const char* ar;
    };
    // One row may serve several codes, so codes that mean the same to the user share one text. The
    // strings are UTF-8 and are decoded only for the row that matches.
    static const Row rows[] = {
        {{"MARKETING_BUDGET_EXHAUSTED", "MARKETING_ACCOUNT_NOT_FOUND"}, "Redemption is paused for now. Try later.", "الاستبدال متوقّف مؤقّتًا. حاول لاحقًا."},
        {{"LOYALTY_MONTHLY_CAP_REACHED"}, "You reached this month's redemption limit.", "بلغت حدّ الاستبدال لهذا الشهر."},
        {{"LOYALTY_MIN_REDEMPTION", "LOYALTY_INSUFFICIENT_POINTS", "LOYALTY_INVALID_POINTS"}, "Your points are below the redemption minimum.", "نقاطك أقلّ من حدّ الاستبدال."},
        {{"LOYALTY_DISABLED"}, "The points program is paused now.", "برنامج النقاط متوقّف الآن."},
        {{"REFERRAL_CODE_INVALID", "VALIDATION_ERROR"}, "The code is wrong or stopped.", "الكود غير صحيح أو متوقّف."},
        {{"REFERRAL_SELF_NOT_ALLOWED"}, "You cannot enter your own code.", "لا يمكنك إدخال كودك أنت."},
        {{"REFERRAL_ALREADY_APPLIED"}, "You already entered a friend's code.", "أدخلت كود صديق من قبل."},
        {{"REFERRAL_APPLY_WINDOW_CLOSED"}, "An invite code is accepted only in your first days and before your first deal.", "يُقبل كود الدعوة في أيّامك الأولى فقط وقبل أوّل صفقة."},
        {{"REFERRAL_MONTHLY_LIMIT_EXCEEDED"}, "The code's owner reached this month's invite limit.", "صاحب الكود بلغ حدّ الدعوات لهذا الشهر."},
    };
    // The codes are compared whole and with case, so a new one has to be written in the table
    // exactly as the exception carries it.
    for (const Row& r : rows)
        for (const char* c : r.codes)
            if (code == QLatin1String(c)) return tr2(QString::fromUtf8(r.ar), QString::fromUtf8(r.en));
    if (auto t = ServerRefusals::text(code, RuntimeLocalizations::localeCode())) return *t;
    return tr2(QStringLiteral("تعذّر التنفيذ. حاول مرة أخرى."), QStringLiteral("Could not complete it. Try again."));
}

// The three referral events share one label, because loyaltyReferralLine() tells their difference
// in the invite panel. A type that is not listed here falls to the last line and reads as an
// adjustment, so a new kind of entry needs its own branch before that.
QString loyaltyHistoryLabel(const QString& type) {
    if (type == QStringLiteral("TRADE_COMPLETE")) return tr2(QStringLiteral("صفقة مكتملة"), QStringLiteral("Completed deal"));
    if (type == QStringLiteral("KYC_COMPLETE")) return tr2(QStringLiteral("توثيق الهوية"), QStringLiteral("Identity verified"));
    if (type == QStringLiteral("REFERRAL_SIGNUP") || type == QStringLiteral("REFERRAL_KYC") || type == QStringLiteral("REFERRAL_FIRST_TRADE"))
        return tr2(QStringLiteral("دعوة صديق"), QStringLiteral("Friend invited"));
    if (type == QStringLiteral("REFERRAL_BONUS")) return tr2(QStringLiteral("مكافأة ترحيب"), QStringLiteral("Welcome bonus"));
    if (type == QStringLiteral("REDEMPTION")) return tr2(QStringLiteral("استبدال برصيد"), QStringLiteral("Redeemed to balance"));
    if (type == QStringLiteral("EXPIRY")) return tr2(QStringLiteral("انتهت صلاحيتها"), QStringLiteral("Expired"));
    if (type == QStringLiteral("CAMPAIGN_BONUS")) return tr2(QStringLiteral("حملة مضاعفة"), QStringLiteral("Bonus campaign"));
    if (type == QStringLiteral("TRADE_REFUND")) return tr2(QStringLiteral("صفقة أُعيدت"), QStringLiteral("Deal returned"));
    return tr2(QStringLiteral("تعديل من CorvelPay"), QStringLiteral("Adjusted by Corvel"));
}

// The name falls back to "A friend", and an event other than the two tested reads as a join.
// Points are added only when positive, so a referral that has earned nothing yet ends after the
// event; one with 1500 points ends with "+1,500".
QString loyaltyReferralLine(const Referral& r) {
    QString line = r.referredName.value_or(tr2(QStringLiteral("صديق"), QStringLiteral("A friend")));
    if (r.event == QStringLiteral("KYC_COMPLETE")) line += tr2(QStringLiteral(" وثّق هويته"), QStringLiteral(" verified their identity"));
    else if (r.event == QStringLiteral("FIRST_TRADE")) line += tr2(QStringLiteral(" أكمل أوّل صفقة"), QStringLiteral(" completed a first deal"));
    else line += tr2(QStringLiteral(" دخل بكودك"), QStringLiteral(" joined with your code"));
    // The sign stays by its digits in an Arabic line.
    if (r.pointsAwarded > 0) line += QStringLiteral(" · ") + bidi::ltr(QStringLiteral("+") + loyaltyFmt(r.pointsAwarded));
    return line;
}

// Without a code the path gets an empty last part. The page keeps its share button disabled in
// that case, so such a link is not sent from there.
QString loyaltyInviteLink(const std::optional<QString>& code) {
    return AppRoutes::publicWebUrl(QStringLiteral("/r/"), code.value_or(QString()));
}

LoyaltyScreen::LoyaltyScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("LoyaltyScreen"));
    // A lost answer is settled only by sending it again under its key ("Check again"): a
    // redemption of the same points in the history may be another one.
    redeemWrite_.useIntents(container.read(moneyIntentsProvider));
    // The header, the lost-answer view and the body are stacked in one layout. rebuild() replaces
    // the body alone, so the first two stay in place through every reload.
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    // The lambdas of the header capture the container's address, not the screen. The container
    // must therefore outlive the buttons.
    di::ProviderContainer* c = &container;
    auto* reload = new QPushButton();
    symbols::setGlyph(reload, u"refresh", 20);
    reload->setObjectName(QStringLiteral("loyaltyReload"));
    reload->setFixedSize(36, 36);
    // Reloading only invalidates the provider. The new state arrives through the binding below,
    // the same way as the first load.
    connect(reload, &QPushButton::clicked, reload, [c] { c->invalidate(loyaltyHomeProvider); });
    root_->addWidget(wallet_ui::pageHeader(tr2(QStringLiteral("نقاطي"), QStringLiteral("My points")),
                                           [c] { wallet_ui::popOr(*c, QStringLiteral("home")); }, reload));
    auto* lost = new LostAnswerView(&lost_);
    lost->setContentsMargins(16, 0, 16, 0);
    root_->addWidget(lost);
    // Bound last, because the callback runs rebuild(), which adds to root_ and so needs the layout
    // to exist.
    di::bindTo<di::AsyncValue<LoyaltyHome>>(bindings_, container, loyaltyHomeProvider, [this](const di::AsyncValue<LoyaltyHome>& v) {
        home_ = v;
        rebuild();
    });
}

// Builds the next body from home_ and then swaps it in. The three widget pointers are cleared
// first because they point into the old body: a state without the page (error or loading) leaves
// them null, and refreshButtons() then skips them instead of touching widgets about to be deleted.
void LoyaltyScreen::rebuild() {
    QWidget* next = nullptr;
    redeem_ = nullptr;
    apply_ = nullptr;
    applyField_ = nullptr;
    // The error is tested before the value, so a state that carries both shows the hint. The
    // spinner is for the case with neither.
    if (home_.hasError()) next = wallet_ui::centredHint(tr2(QStringLiteral("تعذّر تحميل نقاطك."), QStringLiteral("Could not load your points.")));
    else if (const LoyaltyHome* h = home_.valueOrNull()) next = buildHome(*h);
    else next = wallet_ui::centredProgress();
    // There is no body on the first run. Later the old one is released from the event loop, since
    // a rebuild may be set off while a handler of one of its own buttons is still running.
    if (body_) {
        body_->hide();
        body_->setParent(nullptr);  // out of the tree at once; deleted from the event loop
        body_->deleteLater();
    }
    body_ = next;
    root_->addWidget(body_, 1);
    body_->show();  // at once: a layout shows a new child of a shown page only later
    // The new buttons know nothing of a write still in progress, so the busy flags are applied to
    // them right away.
    refreshButtons();
}

// Builds the page from top to bottom and sets redeem_, apply_ and applyField_ where their panels
// exist. `h` lives inside home_, which the next load overwrites, so the handlers made here capture
// copies (points, money text, code, rows) and no reference into it.
QWidget* LoyaltyScreen::buildHome(const LoyaltyHome& h) {
    const LoyaltyProgram& p = h.account.program;
    QVBoxLayout* col = nullptr;
    QWidget* page = wallet_ui::scrollPage(&col);
    // The notice is added on top and the rest of the page is still built, so balance, code and
    // history stay readable while the program is paused.
    if (!p.enabled) {
        QWidget* notice = wallet_ui::card(wallet_ui::text(
            tr2(QStringLiteral("برنامج النقاط متوقّف مؤقّتًا: لا تُمنح نقاط ولا يُقبل استبدال الآن."),
                QStringLiteral("The points program is paused: no points are given and no redemption is accepted now.")),
            13, 400, 3));
        notice->setObjectName(QStringLiteral("loyaltyPaused"));
        col->addWidget(notice);
    }
    // Points card.
    const QString level = h.account.labelAr.value_or(levelWords(h.account.tier));
    auto* levelText = new QLabel(tr2(QStringLiteral("مستواك: "), QStringLiteral("Your level: ")) + level);
    levelText->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(QColor::fromRgba(BrandColors::gold).name()));
    auto* points = new DomainPanel(tr2(QStringLiteral("رصيد نقاطك"), QStringLiteral("Your points")), levelText);
    AppText* balance = wallet_ui::text(loyaltyFmt(h.account.pointsBalance) + tr2(QStringLiteral(" نقطة"), QStringLiteral(" points")), 28, 800);
    balance->setObjectName(QStringLiteral("loyaltyBalance"));
    points->body()->addWidget(balance);
    points->body()->addWidget(loyaltyGrey(tr2(QStringLiteral("تساوي "), QStringLiteral("Worth ")) + moneyRun(loyaltyMoney(p.valueMinor(h.account.pointsBalance))), 1));
    // The amount missing is measured by loyaltyNextTier(); no result means that no threshold lies
    // above the lifetime points.
    if (auto next = loyaltyNextTier(h.account, h.tiers)) {
        const QString label = loyaltyTierLabel(next->first);
        points->body()->addWidget(loyaltyGrey(tr2(QStringLiteral("باقي ") + loyaltyFmt(next->second) + QStringLiteral(" نقطة للمستوى ") + label,
                                                  loyaltyFmt(next->second) + QStringLiteral(" points to ") + label), 2));
    } else {
        points->body()->addWidget(loyaltyGrey(tr2(QStringLiteral("أنت في أعلى مستوى"), QStringLiteral("You are at the top level")), 1));
    }
    col->addWidget(points);

    // Redeem panel.
    auto* redeemPanel = new DomainPanel(tr2(QStringLiteral("استبدل نقاطك برصيد في محفظتك"), QStringLiteral("Turn your points into wallet balance")));
    // The program decides how much of the balance can be redeemed, so this may be less than the
    // balance shown above. The button offers and sends this figure.
    const LoyaltyPoints redeemable = p.redeemable(h.account.pointsBalance);
    // With nothing to redeem or a paused program there is no button and redeem_ stays null, so
    // users of redeemButton() have to allow for null.
    if (redeemable > 0 && p.enabled) {
        // The text is made once and captured with the points, so the button and the confirmation
        // dialog name the same sum even if new data arrives between them.
        const QString money = moneyRun(loyaltyMoney(p.valueMinor(redeemable)));
        QPointer<LoyaltyScreen> self(this);
        redeem_ = new GoldCtaButton(tr2(QStringLiteral("استبدل الآن بـ ") + money, QStringLiteral("Redeem now for ") + money), [self, redeemable, money] {
            if (self) wallet_ui::runReported(self->redeem(redeemable, money), QStringLiteral("loyalty"));
        });
        redeem_->setObjectName(QStringLiteral("loyaltyRedeem"));
        redeemPanel->body()->addWidget(redeem_);
    } else {
        redeemPanel->body()->addWidget(loyaltyGrey(tr2(QStringLiteral("تحتاج ") + loyaltyFmt(p.minRedemptionPts) + QStringLiteral(" نقطة على الأقل للاستبدال"),
                                                       QStringLiteral("You need at least ") + loyaltyFmt(p.minRedemptionPts) + QStringLiteral(" points to redeem")), 2));
    }
    col->addWidget(redeemPanel);

    // Invite panel.
    const ReferralStats& r = h.referral;
    auto* invite = new DomainPanel(tr2(QStringLiteral("ادعُ أصدقاءك"), QStringLiteral("Invite your friends")));
    invite->body()->addWidget(loyaltyGrey(loyaltyInviteExplanation(p)));
    invite->body()->addWidget(wallet_ui::text(tr2(QStringLiteral("كود دعوتك"), QStringLiteral("Your invite code")), 12, 600));
    auto* codeRow = new QHBoxLayout;
    // A dash stands in for a missing code on the label only; the copy and share buttons work from
    // the real value and are disabled without one.
    auto* code = new QLabel(r.code.value_or(QStringLiteral("—")));
    code->setObjectName(QStringLiteral("loyaltyCode"));
    // The code is Latin text, and a fixed direction keeps it from being laid out right to left on
    // an Arabic page.
    code->setLayoutDirection(Qt::LeftToRight);
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    code->setStyleSheet(QStringLiteral("QLabel { font-size: 22px; font-weight: 800; letter-spacing: 3px; color: %1; }")
                            .arg(QColor::fromRgba(AppTheme::of(this).palette.textPrimary).name()));
    codeRow->addWidget(code, 1);
    auto* copy = new IconLabelButton(u"content_copy", tr2(QStringLiteral("انسخ"), QStringLiteral("Copy")));
    copy->setObjectName(QStringLiteral("loyaltyCopy"));
    copy->setFlat(true);
    copy->setEnabled(r.code.has_value());
    // Copied out of `h` for the handler, which runs long after this method has returned.
    const QString codeText = r.code.value_or(QString());
    QPointer<LoyaltyScreen> self(this);
    connect(copy, &QPushButton::clicked, this, [self, codeText] {
        if (!self) return;
        self->container_.read(platform::clipboardServiceProvider)->setText(codeText);
        showAppSnack(self, tr2(QStringLiteral("نُسخ الكود"), QStringLiteral("Code copied")));
    });
    codeRow->addWidget(copy);
    invite->body()->addLayout(codeRow);
    const QString shareText =
        tr2(QStringLiteral("انضمّ إليّ في CorvelPay، الدفع الآمن بين الناس. أدخل كود دعوتي ") + codeText +
                QStringLiteral(" بعد التسجيل لتحصل على نقاط ترحيب: ") + loyaltyInviteLink(r.code),
            QStringLiteral("Join me on Corvel Pay, safe payments between people. Enter my invite code ") + codeText +
                QStringLiteral(" after signing up to get welcome points: ") + loyaltyInviteLink(r.code));
    auto* share = new GoldCtaButton(tr2(QStringLiteral("شارك الدعوة"), QStringLiteral("Share the invite")), [self, shareText] {
        if (self) self->container_.read(platform::shareServiceProvider)->shareText(self, shareText);
    });
    share->setObjectName(QStringLiteral("loyaltyShare"));
    share->setEnabled(r.code.has_value());
    invite->body()->addWidget(share);
    invite->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("دخلوا بكودك"), QStringLiteral("Joined with your code")), QString::number(r.signupCount)));
    invite->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("وثّقوا هويتهم"), QStringLiteral("Verified")), QString::number(r.kycCount)));
    invite->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("أكملوا صفقة"), QStringLiteral("Completed a deal")), QString::number(r.tradeCount)));
    // A total the server did not give is shown as 0.
    invite->body()->addWidget(new DomainStatRow(tr2(QStringLiteral("نقاطك من الدعوات"), QStringLiteral("Your points from invites")),
                                                       loyaltyFmt(r.totalPointsEarned.value_or(0))));
    // At most the first ten referrals are listed, in the order received; the counters above are
    // separate figures and are not cut by this limit.
    for (std::size_t i = 0; i < r.recentReferrals.size() && i < 10; ++i)
        invite->body()->addWidget(loyaltyGrey(loyaltyReferralLine(r.recentReferrals[i]), 1));
    col->addWidget(invite);

    // A friend's code, or how the user joined.
    if (r.canApplyCode) {
        // The entry field and the "joined with" line exclude each other, and a user who can no
        // longer enter a code and was not invited sees neither.
        auto* applyPanel = new DomainPanel(tr2(QStringLiteral("دعاك صديق؟"), QStringLiteral("Invited by a friend?")));
        applyPanel->body()->addWidget(loyaltyGrey(tr2(QStringLiteral("أدخل كوده واحصل على ") + loyaltyFmt(p.referralSignupPts) + QStringLiteral(" نقطة ترحيب."),
                                                      QStringLiteral("Enter their code and get ") + loyaltyFmt(p.referralSignupPts) + QStringLiteral(" welcome points."))));
        // The field starts from typedCode_, so a rebuild in the middle of typing does not lose the
        // text. It is filled before the signal is connected, so restoring it does not run the
        // handler.
        applyField_ = new QLineEdit(typedCode_);
        applyField_->setObjectName(QStringLiteral("loyaltyApplyField"));
        applyField_->setPlaceholderText(tr2(QStringLiteral("كود الدعوة"), QStringLiteral("Invite code")));
        applyField_->setMaxLength(12);
        applyField_->setLayoutDirection(Qt::LeftToRight);
        // This is a request to an on-screen keyboard. It does not change letters typed another
        // way, and nothing here converts them.
        applyField_->setInputMethodHints(Qt::ImhUppercaseOnly);
        connect(applyField_, &QLineEdit::textChanged, this, [this](const QString& t) {
            // typedCode_ is the copy that outlives the field. refreshButtons() and applyCode()
            // read it, not the widget.
            typedCode_ = t;
            refreshButtons();
        });
        applyPanel->body()->addWidget(applyField_);
        apply_ = new GoldCtaButton(tr2(QStringLiteral("أدخل الكود"), QStringLiteral("Enter code")), [self] {
            if (self) wallet_ui::runReported(self->applyCode(), QStringLiteral("loyalty"));
        });
        apply_->setObjectName(QStringLiteral("loyaltyApply"));
        applyPanel->body()->addWidget(apply_);
        col->addWidget(applyPanel);
    } else if (r.invitedBy) {
        AppText* joined = wallet_ui::text(tr2(QStringLiteral("دخلت بكود صديقك "), QStringLiteral("You joined with your friend's code ")) + *r.invitedBy, 12);
        joined->setObjectName(QStringLiteral("loyaltyInvitedBy"));
        joined->setFallbackColor(AppText::ColorRole::textMuted);
        col->addWidget(joined);
    }

    // How points are earned.
    auto* how = new DomainPanel(tr2(QStringLiteral("كيف أكسب النقاط"), QStringLiteral("How I earn points")));
    // One pound is 100 qirsh, so the rate per 100 qirsh is quoted as points per pound without
    // conversion.
    how->body()->addWidget(loyaltyGrey(QStringLiteral("• ") + tr2(QStringLiteral("كلّ صفقة مكتملة: ") + loyaltyFmt(p.pointsPer100Qirsh) + QStringLiteral(" نقطة لكلّ جنيه من رسوم CorvelPay"),
                                                                   QStringLiteral("Every completed deal: ") + loyaltyFmt(p.pointsPer100Qirsh) + QStringLiteral(" points per pound of Corvel's fee"))));
    how->body()->addWidget(loyaltyGrey(QStringLiteral("• ") + tr2(QStringLiteral("توثيق هويتك: ") + loyaltyFmt(p.kycBonusPts) + QStringLiteral(" نقطة مرّة واحدة"),
                                                                   QStringLiteral("Verifying your identity: ") + loyaltyFmt(p.kycBonusPts) + QStringLiteral(" points, once"))));
    how->body()->addWidget(loyaltyGrey(QStringLiteral("• ") + loyaltyInviteExplanation(p)));
    col->addWidget(how);

    // History.
    auto* history = new DomainPanel(tr2(QStringLiteral("سجلّ نقاطك"), QStringLiteral("Your points history")));
    if (h.history.empty()) {
        history->body()->addWidget(loyaltyGrey(tr2(QStringLiteral("لا حركات بعد. أكمل صفقة أو ادعُ صديقًا لتبدأ."),
                                                   QStringLiteral("Nothing yet. Complete a deal or invite a friend to start."))));
    } else {
        // The rows are copied into the builder because the list may ask for more of them later,
        // when home_ has already been replaced.
        const std::vector<LoyaltyTx> rows = h.history;
        const QColor grey = QColor::fromRgba(AppTheme::of(this).palette.textSecondary);
        auto* list = new ShowMoreList(int(rows.size()), [rows, grey](int i) -> QWidget* {
            const LoyaltyTx& t = rows[std::size_t(i)];
            QString label = loyaltyHistoryLabel(t.type);
            // Converted to local time before the date is taken: an entry at 22:30 UTC belongs to
            // the next day for a user at UTC+2.
            if (t.createdAt) label += QStringLiteral(" · ") + shown::day(t.createdAt->toLocalTime().date());
            // loyaltyFmt() writes a minus but no plus, so the plus is added here: 1500 gives
            // "+1,500", -300 gives "-300" and zero stays bare. Points that went out are also
            // greyed.
            const QString value = t.points > 0 ? QStringLiteral("+") + loyaltyFmt(t.points) : loyaltyFmt(t.points);
            return new DomainStatRow(label, value, t.points < 0 ? std::optional<QColor>(grey) : std::nullopt);
        }, 8, 10);
        list->setObjectName(QStringLiteral("loyaltyHistory"));
        history->body()->addWidget(list);
    }
    col->addWidget(history);
    col->addStretch();
    return page;
}

// The one place that decides whether the two buttons are enabled. It runs after a rebuild, on
// typing and when a write starts or ends. The length is counted without outer spaces, so "  AB12 "
// counts as 4 and leaves the button off.
void LoyaltyScreen::refreshButtons() {
    if (redeem_) redeem_->setEnabled(!redeemBusy_);
    if (apply_) apply_->setEnabled(!applyBusy_ && typedCode_.trimmed().size() >= 6);
}

// Asks for confirmation and passes on to redeemNow(). The parameters are values because they must
// last through the wait for the dialog, after the button's lambda has returned.
QCoro::Task<> LoyaltyScreen::redeem(LoyaltyPoints points, QString money) {
    if (redeemBusy_) co_return;
    QPointer<LoyaltyScreen> self(this);
    wallet_ui::DialogContent d;
    d.objectName = QStringLiteral("loyaltyRedeemConfirm");
    d.title = tr2(QStringLiteral("ستتحوّل ") + loyaltyFmt(points) + QStringLiteral(" نقطة إلى ") + money + QStringLiteral(" في محفظتك. هل تتابع؟"),
                  loyaltyFmt(points) + QStringLiteral(" points will become ") + money + QStringLiteral(" in your wallet. Continue?"));
    d.cancelLabel = tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel"));
    d.confirmLabel = tr2(QStringLiteral("تابع"), QStringLiteral("Continue"));
    auto ask = wallet_ui::showWalletDialog(this, d);
    const std::optional<bool> yes = co_await std::move(ask);
    // Everything is checked again after the dialog: the screen may be gone, the dialog may have
    // closed without an answer (nothing, which is not true), or another redemption may have
    // started meanwhile, since the flag is not set while the question is open.
    if (!self || yes != std::optional<bool>(true) || redeemBusy_) co_return;
    auto t = redeemNow(points);
    co_await std::move(t);
}

// The write itself, without a question. redeem() comes here after its dialog, and "Check again"
// comes here directly, because the user has already agreed to these points.
QCoro::Task<> LoyaltyScreen::redeemNow(LoyaltyPoints points) {
    QPointer<LoyaltyScreen> self(this);
    redeemBusy_ = true;
    refreshButtons();
    di::ProviderContainer* c = &container_;
    const di::LiveContainer live(c);
    auto repository = c->read(loyaltyRepositoryProvider);
    // Clears the flag however the coroutine ends, by a return or by an exception. It holds a
    // guarded pointer since the screen can be destroyed during the wait, and it refreshes
    // whichever buttons exist by then, which may belong to a newer body.
    struct LoyaltyRedeemReset {
        QPointer<LoyaltyScreen> s;
        ~LoyaltyRedeemReset() {
            if (!s) return;
            s->redeemBusy_ = false;
            s->refreshButtons();
        }
    } reset{self};
    // The write captures the repository and the points but not the screen, so it does not depend
    // on the page staying open. The key is given to it by redeemWrite_.
    auto write = [repository, points](QString key) { return repository->redeem(points, key); };
    redeemWrite_.setNewPaymentWords(&walletNewPaymentWords);
    // The action, "self" and the points identify the payment, so a repeat with the same points is
    // the same intent and another amount is a different one. walletNewPaymentWords() looks for
    // this exact action text; change both together.
    auto t = redeemWrite_.run<RedeemResult>({QStringLiteral("loyalty_redeem"), QStringLiteral("self"),
                                             QString::fromStdString(points.str())},
                                            write);
    const MoneyWriteResult<RedeemResult> r = co_await std::move(t);
    if (!self) co_return;
    // Registered before any of the returns below, so lost_ learns of each outcome that reaches a
    // living screen. The busy test keeps "Check again" from starting a second write beside a
    // running one.
    self->lost_.after(self->redeemWrite_, r, [self, points]() -> QCoro::Task<> {
        if (self && !self->redeemBusy_) {
            auto again = self->redeemNow(points);
            co_await std::move(again);
        }
    });
    // A silent result ends here, with no reload and no message.
    if (r.silent) co_return;
    // Done or not known: the points and the wallet are read again either way.
    if (!r.refused()) live.invalidate(loyaltyHomeProvider);
    // Checked once more because invalidating can run other code before it returns.
    if (!self) co_return;
    // With a value the credited sum is named. A redemption that succeeded without a readable value
    // still gets a success message, only without the sum.
    if (r.done() && r.value) {
        showAppSnack(self, tr2(QStringLiteral("وصل ") + moneyInTextFromMinor(r.value->creditedMinor) + QStringLiteral(" إلى محفظتك"),
                               moneyInTextFromMinor(r.value->creditedMinor) + QStringLiteral(" reached your wallet")));
    } else if (r.done()) {
        showAppSnack(self, tr2(QStringLiteral("وصل المبلغ إلى محفظتك"), QStringLiteral("The money reached your wallet")));
    } else if (r.unknown() || r.sentNothing) {
        // No snack for these two: an unknown outcome has been handed to lost_ above and must not
        // be announced as a failure.
        co_return;
    } else if (!r.error) {
        showAppSnack(self, loyaltyErrorText(QString()));
    } else {
        // Rethrowing is the way to read the type of a stored exception. Only LoyaltyException is
        // turned into words; another type leaves the coroutine for the caller, and the flag is
        // still cleared.
        try {
            std::rethrow_exception(r.error);
        } catch (const LoyaltyException& e) {
            showAppSnack(self, loyaltyErrorText(e.code()));
        }
    }
}

// Sends the friend's code. The conditions of the button are repeated here because the method is
// public and can be called without it.
QCoro::Task<> LoyaltyScreen::applyCode() {
    if (applyBusy_ || typedCode_.trimmed().size() < 6) co_return;
    QPointer<LoyaltyScreen> self(this);
    applyBusy_ = true;
    refreshButtons();
    di::ProviderContainer* c = &container_;
    const di::LiveContainer live(c);
    auto repository = c->read(loyaltyRepositoryProvider);
    // The same guard as in redeemNow(), for the other flag, so the two writes do not block each
    // other's button.
    struct LoyaltyApplyReset {
        QPointer<LoyaltyScreen> s;
        ~LoyaltyApplyReset() {
            if (!s) return;
            s->applyBusy_ = false;
            s->refreshButtons();
        }
    } reset{self};
    try {
        auto t = repository->applyCode(typedCode_);
        co_await std::move(t);
        // The message needs the screen, the reload does not. `live` is a local, so the points are
        // read again even when the page was closed during the wait.
        if (self) showAppSnack(self, tr2(QStringLiteral("تمّ! أُضيفت نقاط الترحيب."), QStringLiteral("Done! Your welcome points were added.")));
        live.invalidate(loyaltyHomeProvider);
    } catch (const LoyaltyException& e) {
        // A refusal changes neither the page nor typedCode_, so the user can correct the code and
        // press again.
        if (self) showAppSnack(self, loyaltyErrorText(e.code()));
    }
}
