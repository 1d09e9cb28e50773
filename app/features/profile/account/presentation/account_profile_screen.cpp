/*
 * Builds the account page, which turns the state of the profile load into a skeleton, an error
 * with a retry, or the full list of sections. AccountProfileScreen binds to
 * accountProfileControllerProvider; each change runs rebuild(), which picks the content and hands
 * it to setContent() to swap inside the scroll area. AccountProfileView is made afresh from one
 * profile value, and its constructor runs the add methods in the order the sections appear on the
 * page. Texts are fixed when a widget is made, so a language change needs a whole new content
 * widget. The free helpers build the cards, rows and placeholder boxes that the sections share.
 */
#include "app/features/profile/account/presentation/account_profile_screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/core/config/app_config.h"
#include "app/core/l10n/language_settings_tile.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/kept_focus.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/named_route_pusher.h"
#include "app/core/widgets/screen_halo.h"
#include "app/core/widgets/section_header.h"
#include "app/core/widgets/state_message.h"
#include "app/core/widgets/state_pill.h"
#include "app/features/app_update/presentation/app_update_views.h"
#include "app/features/auth/presentation/session_prompts.h"
#include "app/features/home/data/home_services.h"
#include "app/features/home/domain/home_rules.h"
#include "app/features/profile/account/data/account_profile_load.h"
#include "app/features/profile/account/data/profile_providers.h"
#include "app/features/profile/account/presentation/account_deactivation.h"
#include "app/features/profile/account/presentation/account_edit_sheet.h"
#include "app/features/profile/account/presentation/account_editable_avatar.h"
#include "app/features/profile/account/presentation/account_email_verification.h"
#include "app/features/profile/account/presentation/account_page_slots.h"
#include "app/features/profile/account/presentation/account_profile_view_rules.h"
#include "app/features/profile/account/presentation/account_sheet_parts.h"
#include "app/features/profile/common/account_feedback.h"
#include "app/features/profile/common/account_formatters.h"
#include "app/features/profile/common/kyc_badge.h"
#include "app/features/support/presentation/feedback_sheet.h"
#include "app/features/support/presentation/support_screens.h"
#include "app/features/terms/presentation/doc_read_screen.h"

namespace {

// Grey serves row icons and quieter values, the muted tone serves labels, subtitles and chevrons,
// and gold marks the domains row and the copy button.
const QColor kAccountGrey(0xA8, 0xB0, 0xC0);
const QColor kAccountMuted(0x8C, 0x95, 0xA7);
const QColor kAccountGold(0xD4, 0xB0, 0x74);

// The body comes in without a parent and is handed to the card. Groups of rows use this look;
// single tappable rows get a slightly smaller radius in accountNavRow.
QWidget* accountCard(QWidget* body, QWidget* parent) {
    AppCardOptions o;
    o.radius = 18;
    o.padding = QMargins(16, 12, 16, 12);
    return new AppCard(body, o, parent);
}

// Makes one tappable row: icon, title, optional subtitle and a chevron. The tap belongs to the
// whole card, not to a label or the chevron. The key becomes the card's object name, so it has to
// stay unique on the page for a lookup by name to find the right row.
QWidget* accountNavRow(const QString& key, const QString& icon, const QString& title, const QString& subtitle, std::function<void()> tap,
                       QWidget* parent, QColor iconColor = kAccountGrey) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppIconView(symbols::icon(icon), 22, iconColor, body));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    AppTextStyle ts;
    ts.size = 14;
    ts.weight = 600;
    texts->addWidget(new AppText(title, ts, body));
    // With an empty subtitle no second label is made, so the row shrinks to its title instead of
    // keeping a blank line.
    if (!subtitle.isEmpty()) {
        AppTextStyle ss;
        ss.size = 11;
        ss.color = kAccountMuted;
        auto* sub = new AppText(subtitle, ss, body);
        sub->setMaxLines(2);
        // The card does not pass widths down to heights: room for two lines at a narrow width.
        sub->setMinimumHeight(sub->heightForWidth(280));
        texts->addWidget(sub);
    }
    // The stretch gives the texts all spare width, which pushes the chevron to the far edge.
    row->addLayout(texts, 1);
    // The chevron points forward in reading direction, so it is mirrored by hand for
    // right-to-left. The body has no parent at this point, so the direction read here is the
    // application's, not one set on the page. It is read once, while the row is built.
    row->addWidget(new AppIconView(symbols::icon(body->layoutDirection() == Qt::RightToLeft ? u"chevron_left" : u"chevron_right"), 18,
                                   kAccountMuted, body));
    AppCardOptions o;
    o.radius = 16;
    o.padding = QMargins(14, 12, 14, 12);
    o.onTap = std::move(tap);
    auto* card = new AppCard(body, o, parent);
    card->setObjectName(key);
    // The card is what gets activated, so it carries the title and subtitle for screen readers
    // itself.
    card->setAccessibleName(title);
    card->setAccessibleDescription(subtitle);
    return card;
}

// Makes the value part of an info row. A plain value is weight 600 in the default color; a muted
// one keeps 600 but turns grey; a missing one is grey, weight 400 and italic, so "Not provided"
// can't be mistaken for something the user entered. The ltr flag is for numbers, addresses and
// codes that must not be reordered inside Arabic text.
QWidget* accountValueText(const QString& text, bool ltr, bool muted, bool missing, QWidget* parent) {
    AppTextStyle s;
    s.size = 14;
    s.weight = missing ? 400 : 600;
    if (muted || missing) s.color = kAccountGrey;
    auto* t = new AppText(missing ? text : (ltr ? text : text), s, parent);
    if (ltr) {
        // Reads left to right, yet stands on the page's reading side under its label.
        t->setLayoutDirection(Qt::LeftToRight);
        // The alignment depends on the language alone: every language other than English puts the
        // value on the right.
        if (!RuntimeLocalizations::isEnglish()) t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        // The two-line limit is for ordinary words only; a left-to-right value keeps the label's
        // own default.
        t->setMaxLines(2);
    }
    if (missing) {
        // font() gives no way to change the label's font in place, so a copy is altered and set
        // back.
        QFont f = t->font();
        f.setItalic(true);
        t->setFont(f);
    }
    return t;
}

// Stacks a small label over a value widget and takes that widget over, so callers pass it without
// a parent; it must not be null. The value's object name is derived from the row's: a row
// "accountPhone" gets a value named "accountPhoneValue", replacing any name the widget had before.
QWidget* accountInfoRow(const QString& key, const QString& label, QWidget* value, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(key);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 8, 0, 8);
    col->setSpacing(4);
    AppTextStyle ls;
    ls.size = 11.5;
    ls.color = kAccountMuted;
    col->addWidget(new AppText(label, ls, w));
    value->setParent(w);
    value->setObjectName(key + QStringLiteral("Value"));
    col->addWidget(value);
    return w;
}

QWidget* accountRowDivider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.07);"));
    return line;
}

// Puts the rows in one card with a thin line between neighbours. The rows are reparented to the
// card's body, so they may be built with a null parent, but no entry may itself be null.
QWidget* accountRows(const std::vector<QWidget*>& rows, QWidget* parent) {
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Skipping index 0 leaves no line above the first row: four rows get three dividers, a
        // single row gets none.
        if (i) col->addWidget(accountRowDivider(body));
        rows[i]->setParent(body);
        col->addWidget(rows[i]);
    }
    return accountCard(body, parent);
}

// A function rather than a constant, because the text must be looked up in the language in force
// when the row is built.
QString accountNotProvided() { return tr2(QStringLiteral("غير مُضاف"), QStringLiteral("Not provided")); }

// The key names the document to load and is plain Latin-1. The screen is created without a parent
// and passed on to openSupportPage. As emptyText the callers give a sentence saying that nothing
// is published yet.
void accountOpenDocument(QWidget* page, const char* key, const QString& title, const QString& emptyText) {
    openSupportPage(page, new DocReadScreen(QString::fromLatin1(key), title, emptyText));
}

// One placeholder shape of fixed size. The radius decides its form: half the side makes a circle,
// half the height makes a pill with round ends.
class AccountSkeletonBox : public QWidget {
public:
    AccountSkeletonBox(int w, int h, qreal radius, QWidget* parent) : QWidget(parent), radius_(radius) { setFixedSize(w, h); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The alpha of 140 out of 255 is about 55 percent, so the page's background shows through
        // the box.
        p.setBrush(QColor(0x25, 0x22, 0x2C, 140));
        p.drawRoundedRect(rect(), radius_, radius_);
    }

private:
    qreal radius_;
};

// Each entry is a short thin bar over a longer, thicker one, imitating the label and value of
// accountInfoRow. The boxes have fixed sizes and do not grow with the card.
QWidget* accountSkeletonRows(int count, QWidget* parent) {
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setSpacing(14);
    for (int i = 0; i < count; ++i) {
        auto* row = new QVBoxLayout;
        row->setSpacing(6);
        row->addWidget(new AccountSkeletonBox(90, 11, 5, body));
        row->addWidget(new AccountSkeletonBox(170, 15, 6, body));
        col->addLayout(row);
    }
    return accountCard(body, parent);
}

}  // namespace

// Follows the order of the loaded page so that little jumps when the data arrives: avatar, name,
// badge, then two titled cards. The 76 by 76 box with radius 38 is a circle, and the 110 by 26 box
// with radius 13 is a pill. The widget is returned without a parent; setContent() gives it one
// through its layout.
QWidget* buildAccountProfileSkeleton() {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("profileSkeleton"));
    w->setAccessibleName(QString());
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 8, 0, 0);
    col->setSpacing(12);
    col->addWidget(new AccountSkeletonBox(76, 76, 38, w), 0, Qt::AlignHCenter);
    col->addWidget(new AccountSkeletonBox(160, 22, 8, w), 0, Qt::AlignHCenter);
    col->addWidget(new AccountSkeletonBox(110, 26, 13, w), 0, Qt::AlignHCenter);
    col->addSpacing(8);
    col->addWidget(new AccountSkeletonBox(140, 14, 6, w));
    col->addWidget(accountSkeletonRows(3, w));
    col->addWidget(new AccountSkeletonBox(140, 14, 6, w));
    col->addWidget(accountSkeletonRows(2, w));
    col->addStretch(1);
    return w;
}

// The container is kept as a plain pointer and used again by later taps, so it must outlive the
// view. The parameter profile is moved from here, which is why everything after this reads
// profile_. The view does not follow later changes of the profile; the screen replaces it instead.
AccountProfileView::AccountProfileView(di::ProviderContainer& container, AccountProfile profile, QWidget* parent)
    : QWidget(parent), container_(&container), profile_(std::move(profile)) {
    setObjectName(QStringLiteral("accountProfileView"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    addHeader(col);
    // An empty function selects the fallback row below. A function that is set but returns null
    // adds nothing at all, so whoever fills the slot can hide the tile and no fallback appears in
    // its place. The slot is read once, so a later change shows when the view is next built.
    if (const AccountDomainsTile domainsTile = container.read(accountDomainsTileProvider)) {
        if (QWidget* tile = domainsTile(container, this)) col->addWidget(tile);
    } else {
        // The business workspaces tile lives with the workspaces; until it is here, its route.
        col->addWidget(accountNavRow(QStringLiteral("accountMyDomains"), QStringLiteral("workspaces"),
                                     tr2(QStringLiteral("مجالاتي"), QStringLiteral("My Domains")), QString(),
                                     [this] { pushNamedRoute(this, QStringLiteral("my-domains")); }, this, kAccountGold));
    }
    addPersonal(col);
    addAccountDetails(col);
    addReputation(col);
    addSettingsAndTools(col);
    addSupport(col);
    addActions(col);
}

void AccountProfileView::addHeader(QVBoxLayout* col) {
    const std::optional<QString> name = accountHumanName(profile_);
    // The avatar receives the optional name as it is and can tell when there is none; the
    // replacement text below is for the title only.
    col->addWidget(new AccountEditableAvatar(*container_, profile_, name, this), 0, Qt::AlignHCenter);
    AppTextStyle ns;
    ns.size = 22;
    ns.weight = 900;
    auto* title = new AppText(name.value_or(tr2(QStringLiteral("من فرسان CorvelPay"), QStringLiteral("A Knight of Corvel Pay"))), ns, this);
    title->setObjectName(QStringLiteral("accountName"));
    title->setMaxLines(2);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    title->setAccessibleDescription(QStringLiteral("heading"));
    col->addWidget(title);
    // The badge knows two cases here: level 1 and above counts as verified, anything lower as not
    // started. A level of 2 therefore looks the same as a level of 1.
    col->addWidget(new KycBadge(profile_.kycLevel >= 1 ? KycStatus::verified : KycStatus::notStarted, this), 0, Qt::AlignHCenter);
}

// The rows differ in how they treat missing data. The full name row is left out altogether, email
// and country stay with "Not provided", and the phone number is shown as it is.
void AccountProfileView::addPersonal(QVBoxLayout* col) {
    di::ProviderContainer* c = container_;
    col->addWidget(new SectionHeader(tr2(QStringLiteral("المعلومات الشخصية"), QStringLiteral("Personal information")),
                                     tr2(QStringLiteral("تعديل"), QStringLiteral("Edit")),
                                     [this, c] {
                                         // The sheet gets the profile this view was built from,
                                         // read at the moment of the click.
                                         auto t = showAccountEditSheet(this, *c, profile_);
                                         Q_UNUSED(t);
                                     },
                                     this));
    // Finds the header just added by taking the last SectionHeader among the children, which
    // relies on children being listed in the order they were made. Keep this directly after that
    // header is added: with another header in between, the name would land on the wrong button or
    // on none.
    if (auto* edit = findChildren<SectionHeader*>().last()->actionButton()) edit->setObjectName(QStringLiteral("accountEdit"));
    std::vector<QWidget*> rows;
    if (const auto full = accountFullName(profile_))
        rows.push_back(accountInfoRow(QStringLiteral("accountFullName"), tr2(QStringLiteral("الاسم الكامل"), QStringLiteral("Full name")),
                                      accountValueText(*full, false, false, false, nullptr), nullptr));
    rows.push_back(accountInfoRow(QStringLiteral("accountPhone"), tr2(QStringLiteral("رقم الهاتف"), QStringLiteral("Phone number")),
                                  accountValueText(profile_.phone, true, false, false, nullptr), nullptr));
    rows.push_back(accountInfoRow(QStringLiteral("accountEmail"), tr2(QStringLiteral("البريد الإلكتروني"), QStringLiteral("Email")),
                                  profile_.email ? accountValueText(*profile_.email, true, false, false, nullptr)
                                                 : accountValueText(accountNotProvided(), false, false, true, nullptr),
                                  nullptr));
    // Three steps, from best to worst: the country's name, then the bare normalized code, then
    // "Not provided". A code that normalizes but has no known name is thus still shown, and as a
    // code it is laid out left to right.
    QWidget* country = nullptr;
    if (const auto name = accountCountryName(profile_.countryCode, profile_.countryIso))
        country = accountValueText(*name, false, false, false, nullptr);
    else if (const auto iso = accountNormalizedIso(profile_.countryCode, profile_.countryIso))
        country = accountValueText(*iso, true, false, false, nullptr);
    else country = accountValueText(accountNotProvided(), false, false, true, nullptr);
    rows.push_back(accountInfoRow(QStringLiteral("accountCountry"), tr2(QStringLiteral("الدولة"), QStringLiteral("Country")), country, nullptr));
    col->addWidget(accountRows(rows, this));
}

void AccountProfileView::addAccountDetails(QVBoxLayout* col) {
    col->addWidget(new SectionHeader(tr2(QStringLiteral("تفاصيل الحساب"), QStringLiteral("Account details")), QString(), {}, this));
    std::vector<QWidget*> rows;
    const QString numberLabel = tr2(QStringLiteral("رقم حساب CorvelPay"), QStringLiteral("CorvelPay account number"));
    QWidget* number = nullptr;
    // An account number that is absent and one that is an empty string are treated alike: both get
    // the "unavailable" text and no copy button.
    if (profile_.publicAccountId && !profile_.publicAccountId->isEmpty()) {
        number = new QWidget;
        auto* row = new QHBoxLayout(number);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        AppTextStyle vs;
        vs.size = 18;
        vs.weight = 800;
        vs.letterSpacing = 0.6;
        // Digits of equal width keep the number evenly spaced.
        vs.tabularFigures = true;
        auto* value = new AppText(*profile_.publicAccountId, vs, number);
        value->setObjectName(QStringLiteral("accountNumberValue"));
        value->setLayoutDirection(Qt::LeftToRight);
        if (!RuntimeLocalizations::isEnglish()) value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A number too long for the row is drawn smaller instead of being cut, since a shortened
        // account number would be useless to read out or compare.
        value->setOverflow(AppText::Overflow::scaleDown);
        row->addWidget(value, 1);
        const QString copyLabel = tr2(QStringLiteral("نسخ رقم حساب CorvelPay"), QStringLiteral("Copy CorvelPay account number"));
        auto* copy = accountIconButton(QStringLiteral("accountNumberCopy"), QStringLiteral("content_copy"), kAccountGold, copyLabel, number);
        // The fixed size keeps the button easy to hit and stops the layout from squeezing it; the
        // number beside it has the stretch and gives way first.
        copy->setFixedSize(44, 44);
        connect(copy, &QPushButton::clicked, this, [this] { copyAccountNumber(); });
        row->addWidget(copy);
    } else {
        number = accountValueText(tr2(QStringLiteral("رقم الحساب غير متاح حالياً"), QStringLiteral("Account number unavailable right now")),
                                  false, false, true, nullptr);
    }
    rows.push_back(accountInfoRow(QStringLiteral("accountNumber"), numberLabel, number, nullptr));
    // Text, color and icon come from one lookup on the profile, so the pill can't show the wording
    // of one status in the color of another.
    const AccountStatusLook look = accountStatusLook(profile_);
    // The box exists for the stretch at its end: placed directly in the row, the pill could be
    // widened to the full width of the card.
    auto* pillBox = new QWidget;
    auto* pillRow = new QHBoxLayout(pillBox);
    pillRow->setContentsMargins(0, 0, 0, 0);
    auto* pill = new StatePill(look.text, look.color, symbols::icon(look.icon, look.color), pillBox);
    pill->setObjectName(QStringLiteral("accountStatusPill"));
    pillRow->addWidget(pill);
    pillRow->addStretch(1);
    rows.push_back(accountInfoRow(QStringLiteral("accountStatus"), tr2(QStringLiteral("حالة الحساب"), QStringLiteral("Account status")), pillBox,
                                  nullptr));
    // The type in words where the product names it ("PREMIUM" is the personal account).
    if (const std::optional<QString> type = accountTypeLabel(profile_.accountType))
        rows.push_back(accountInfoRow(QStringLiteral("accountType"), tr2(QStringLiteral("نوع الحساب"), QStringLiteral("Account type")),
                                      accountValueText(*type, false, false, false, nullptr), nullptr));
    if (profile_.createdAt)
        rows.push_back(accountInfoRow(QStringLiteral("accountMemberSince"), tr2(QStringLiteral("تاريخ الانضمام"), QStringLiteral("Member since")),
                                      accountValueText(accountMemberSince(*profile_.createdAt), false, true, false, nullptr), nullptr));
    col->addWidget(accountRows(rows, this));
}

// Copies the stored number rather than the label's text, so scaling or layout of the label has no
// effect on the clipboard. The check guards the dereference below, which is undefined on an empty
// optional.
void AccountProfileView::copyAccountNumber() {
    if (!profile_.publicAccountId) return;
    QGuiApplication::clipboard()->setText(*profile_.publicAccountId);
    // One bar at a time: the new one takes the place of the one showing.
    showAccountSnack(this, tr2(QStringLiteral("تم نسخ رقم حساب CorvelPay"), QStringLiteral("CorvelPay account number copied")));
}

void AccountProfileView::addReputation(QVBoxLayout* col) {
    col->addWidget(new SectionHeader(tr2(QStringLiteral("السمعة والتقييم"), QStringLiteral("Reputation and ratings")), QString(), {}, this));
    // Taken by value and read once, so the functions stay valid while this section is built,
    // whatever happens to the provider meanwhile.
    const AccountPageSlots slots = container_->read(accountPageSlotsProvider);
    // Both an empty function and one that returns null leave the section without a card, and no
    // gap is reserved for it.
    if (slots.trustScoreCard)
        if (QWidget* card = slots.trustScoreCard(*container_, this)) {
            // The card follows the page's width rather than widening it.
            card->setSizePolicy(QSizePolicy::Ignored, card->sizePolicy().verticalPolicy());
            col->addWidget(card);
        }
    // The row needs both somebody to handle the share and a number to share. With either missing
    // it is left out rather than shown disabled.
    if (slots.shareTrustRecord && profile_.publicAccountId && !profile_.publicAccountId->isEmpty()) {
        // The tap comes long after this method has returned, so the lambda holds its own copies of
        // the function and the number instead of references to locals.
        const auto share = slots.shareTrustRecord;
        di::ProviderContainer* c = container_;
        const QString id = *profile_.publicAccountId;
        col->addWidget(accountNavRow(QStringLiteral("accountShareTrust"), QStringLiteral("ios_share"),
                                     tr2(QStringLiteral("شارك سجلّ ثقتي"), QStringLiteral("Share my trust record")),
                                     tr2(QStringLiteral("رابط وصورة برمز QR تنشرها أو تطبعها، ليعرف المشتري أنّك موثوق"),
                                         QStringLiteral("A link and a picture with a QR code to post or print, so buyers know you are trusted")),
                                     [this, share, c, id] { share(this, *c, id); }, this));
    }
    // This row depends on no slot, so the section has at least one entry even when the reputation
    // part supplies nothing.
    col->addWidget(accountNavRow(QStringLiteral("accountStoreRatings"), QStringLiteral("workspace_premium"),
                                 tr2(QStringLiteral("تقييمات متجري"), QStringLiteral("My Store Ratings")),
                                 tr2(QStringLiteral("عرض التقييمات الموثّقة ومتابعة الاعتراضات"), QStringLiteral("See verified ratings and follow up on objections")),
                                 [this] { pushNamedRoute(this, QStringLiteral("my-seller-ratings")); }, this));
}

void AccountProfileView::addSettingsAndTools(QVBoxLayout* col) {
    col->addWidget(new SectionHeader(tr2(QStringLiteral("الإعدادات والأمان"), QStringLiteral("Settings & security")), QString(), {}, this));
    col->addWidget(accountCard(new LanguageSettingsTile(*container_), this));
    // Makes a tap handler for a route name. The handler stores the bare pointer and converts it
    // only when tapped, so the name must stay alive as long as the row does; string literals meet
    // that, a temporary buffer would not. The inner lambda captures the view and the name by
    // value, so it does not depend on this local once the method ends.
    const auto route = [this](const char* name) { return [this, name] { pushNamedRoute(this, QString::fromLatin1(name)); }; };
    col->addWidget(accountNavRow(QStringLiteral("accountNotificationPrefs"), QStringLiteral("notifications_none"),
                                 tr2(QStringLiteral("تفضيلات الإشعارات"), QStringLiteral("Notification preferences")),
                                 tr2(QStringLiteral("اختر ما نُشعرك به لكل مجموعة وقناة"), QStringLiteral("Choose what we notify you about, per group and channel")),
                                 route("notification-prefs"), this));
    col->addWidget(accountNavRow(QStringLiteral("accountDevices"), QStringLiteral("devices"),
                                 tr2(QStringLiteral("الأجهزة والجلسات"), QStringLiteral("Devices & sessions")),
                                 tr2(QStringLiteral("إدارة الأجهزة المسجَّل دخولك منها"), QStringLiteral("Manage where you're signed in")),
                                 route("account-sessions"), this));
    col->addWidget(new SectionHeader(tr2(QStringLiteral("أدوات"), QStringLiteral("Tools")), QString(), {}, this));
    col->addWidget(accountNavRow(QStringLiteral("accountShowrooms"), QStringLiteral("storefront"), tr2(QStringLiteral("المعارض"), QStringLiteral("Showrooms")),
                                 tr2(QStringLiteral("ابحث عن تاجر وتابع المعارض التي تعجبك"), QStringLiteral("Find a merchant and follow the showrooms you like")),
                                 route("showrooms"), this));
    col->addWidget(accountNavRow(QStringLiteral("accountPoints"), QStringLiteral("card_giftcard"),
                                 tr2(QStringLiteral("نقاطي وادعُ أصدقاءك"), QStringLiteral("My points & invite friends")),
                                 tr2(QStringLiteral("اكسب نقاطًا من صفقاتك وأصدقائك واستبدلها رصيدًا"),
                                     QStringLiteral("Earn points from your deals and friends, turn them into balance")),
                                 route("loyalty"), this));
    col->addWidget(accountNavRow(QStringLiteral("accountSalaries"), QStringLiteral("payments"), tr2(QStringLiteral("رواتبي"), QStringLiteral("My salaries")),
                                 tr2(QStringLiteral("ما ترسله لك الشركات من رواتب ومستحقّات"), QStringLiteral("Salaries and dues companies send you")),
                                 route("my-salaries"), this));
    col->addWidget(accountNavRow(QStringLiteral("accountFindAccount"), QStringLiteral("person_search"),
                                 tr2(QStringLiteral("ابحث عن حساب"), QStringLiteral("Look up an account")),
                                 tr2(QStringLiteral("ابحث باستخدام رقم حساب CorvelPay"), QStringLiteral("Find an account by its CorvelPay account number")),
                                 route("find-account"), this));
    // The setting is checked while the section is built, so switching it on or off shows at the
    // next rebuild of the page.
    if (container_->read(appConfigProvider).additionalEsimLineEnabled())
        col->addWidget(accountNavRow(QStringLiteral("accountMyLines"), QStringLiteral("sim_card"),
                                     tr2(QStringLiteral("أرقامي والخطوط"), QStringLiteral("My numbers and lines")),
                                     tr2(QStringLiteral("إدارة خطوطك وشراء خط eSIM إضافي"), QStringLiteral("Manage your lines and buy an additional eSIM line")),
                                     route("my-lines"), this));
    // The screens still being tried out; their routes exist outside "prod" only.
    if (container_->read(appConfigProvider).env() != AppEnv::prod) {
        // Header and rows sit inside the same condition, so no empty heading is left behind when
        // the rows are not there.
        col->addWidget(new SectionHeader(tr2(QStringLiteral("أدوات الاختبار"), QStringLiteral("Testing tools")), QString(), {}, this));
        col->addWidget(accountNavRow(QStringLiteral("accountTestingAgents"), QStringLiteral("storefront"), tr2(QStringLiteral("أقرب وكيل"), QStringLiteral("Nearest agent")),
                                     tr2(QStringLiteral("الوكلاء القريبون منك وتقييماتهم"), QStringLiteral("Agents near you and their reviews")),
                                     route("agents-nearby"), this));
        col->addWidget(accountNavRow(QStringLiteral("accountTestingAgentApplication"), QStringLiteral("badge"),
                                     tr2(QStringLiteral("التسجيل كوكيل"), QStringLiteral("Register as an agent")),
                                     tr2(QStringLiteral("قدّم طلبك لتصبح وكيلاً معتمداً"), QStringLiteral("Apply to become an approved agent")),
                                     route("agent-application-form"), this));
        col->addWidget(accountNavRow(QStringLiteral("accountTestingFieldAgent"), QStringLiteral("local_shipping"),
                                     tr2(QStringLiteral("مهام تسليم الخطوط"), QStringLiteral("Line delivery tasks")), QString(),
                                     route("field-agent-free-line-tasks"), this));
        col->addWidget(accountNavRow(QStringLiteral("accountTestingTasks"), QStringLiteral("assignment"), tr2(QStringLiteral("مهامي"), QStringLiteral("My tasks")),
                                     tr2(QStringLiteral("المهام المسندة إليك والمتاحة للاستلام"), QStringLiteral("Tasks assigned to you and tasks to claim")),
                                     route("my-tasks"), this));
    }
}

// Mixes two kinds of target. Documents go through accountOpenDocument with a key, a title and a
// text for the empty case; fees and complaints have screens of their own that need the container.
// Both kinds open through openSupportPage, not by route name.
void AccountProfileView::addSupport(QVBoxLayout* col) {
    col->addWidget(new SectionHeader(tr2(QStringLiteral("الدعم والمساعدة"), QStringLiteral("Support & help")), QString(), {}, this));
    col->addWidget(new FeedbackTile(this));
    di::ProviderContainer* c = container_;
    // One string serves as the row's title and as the title of the page it opens, so the two can't
    // drift apart. The lambda keeps a copy of it.
    const QString terms = tr2(QStringLiteral("شروط الاستخدام"), QStringLiteral("Terms of use"));
    col->addWidget(accountNavRow(QStringLiteral("accountTerms"), QStringLiteral("gavel"), terms,
                                 tr2(QStringLiteral("الشروط التي وافقت عليها"), QStringLiteral("The terms you accepted")),
                                 [this, terms] {
                                     // The text for an empty document is looked up at the tap,
                                     // while the title dates from the build. They stay in the same
                                     // language because a language change rebuilds the page.
                                     accountOpenDocument(this, "TERMS", terms,
                                                         tr2(QStringLiteral("لا توجد شروط منشورة بعد."), QStringLiteral("No terms have been published yet.")));
                                 },
                                 this));
    const QString privacy = tr2(QStringLiteral("سياسة الخصوصيّة"), QStringLiteral("Privacy policy"));
    col->addWidget(accountNavRow(QStringLiteral("accountPrivacy"), QStringLiteral("privacy_tip"), privacy,
                                 tr2(QStringLiteral("ما نجمعه منك وكيف نحميه"), QStringLiteral("What we collect from you and how we protect it")),
                                 [this, privacy] {
                                     accountOpenDocument(this, "PRIVACY", privacy,
                                                         tr2(QStringLiteral("تُنشر سياسة الخصوصيّة قريبًا."), QStringLiteral("The privacy policy will be published soon.")));
                                 },
                                 this));
    const QString help = tr2(QStringLiteral("مركز المساعدة"), QStringLiteral("Help center"));
    col->addWidget(accountNavRow(QStringLiteral("accountHelp"), QStringLiteral("help_outline"), help,
                                 tr2(QStringLiteral("أسئلة وأجوبة عن الدفع والصفقات والنزاعات"), QStringLiteral("Questions and answers on paying, deals and disputes")),
                                 [this, help] {
                                     accountOpenDocument(this, "HELP", help,
                                                         tr2(QStringLiteral("مركز المساعدة يُجهَّز الآن."), QStringLiteral("The help center is being prepared.")));
                                 },
                                 this));
    // A new screen is made at each tap. The handler holds the container's pointer, which has to be
    // valid for as long as the row can be tapped.
    col->addWidget(accountNavRow(QStringLiteral("accountFees"), QStringLiteral("receipt_long"), tr2(QStringLiteral("الرسوم"), QStringLiteral("Fees")),
                                 tr2(QStringLiteral("كلّ ما يُخصم، كما يخصمه الخادم"), QStringLiteral("Everything deducted, as the server deducts it")),
                                 [this, c] { openSupportPage(this, new FeesScreen(*c)); }, this));
    col->addWidget(accountNavRow(QStringLiteral("accountComplaints"), QStringLiteral("support_agent"), tr2(QStringLiteral("شكاواي"), QStringLiteral("My complaints")),
                                 tr2(QStringLiteral("قدّم شكوى وتابع الردّ عليها"), QStringLiteral("File a complaint and follow its answer")),
                                 [this, c] { openSupportPage(this, new ComplaintsScreen(*c)); }, this));
    const QString about = tr2(QStringLiteral("من نحن"), QStringLiteral("About us"));
    col->addWidget(accountNavRow(QStringLiteral("accountAbout"), QStringLiteral("apartment"), about,
                                 tr2(QStringLiteral("الشركة التي تدير CorvelPay"), QStringLiteral("The company that runs CorvelPay")),
                                 [this, about] {
                                     accountOpenDocument(this, "ABOUT", about,
                                                         tr2(QStringLiteral("تُضاف بيانات الشركة هنا قريبًا."),
                                                             QStringLiteral("The company's details will be added here soon.")));
                                 },
                                 this));
    col->addWidget(new AppUpdateSettingsTile(this));
    col->addWidget(new StagingToolsCard(*container_, this));
}

void AccountProfileView::addActions(QVBoxLayout* col) {
    col->addWidget(new SectionHeader(tr2(QStringLiteral("إجراءات الحساب"), QStringLiteral("Account actions")), QString(), {}, this));
    di::ProviderContainer* c = container_;
    // A pending closure only adds the line under the title. The row stays tappable and starts the
    // same flow, which receives the profile and with it the status.
    const bool pending = profile_.status == AccountStatus::closurePending;
    col->addWidget(accountNavRow(QStringLiteral("accountDelete"), QStringLiteral("cancel_schedule_send"),
                                 tr2(QStringLiteral("حذف الحساب"), QStringLiteral("Delete account")),
                                 pending ? tr2(QStringLiteral("طلب إغلاق قيد المراجعة"), QStringLiteral("A closure request is under review")) : QString(),
                                 [this, c] {
                                     auto t = showDeactivateAccountFlow(this, *c, profile_);
                                     Q_UNUSED(t);
                                 },
                                 this, QColor(0xE5, 0x9B, 0x47)));
    const QColor red(0xE2, 0x6B, 0x6B);
    // Log out is built by hand because it departs from accountNavRow: its content is centered by a
    // stretch on each side and it has no chevron.
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(new AppIconView(symbols::icon(u"logout"), 20, red, body));
    AppTextStyle ls;
    ls.size = 14.5;
    ls.weight = 800;
    ls.color = red;
    const QString logout = tr2(QStringLiteral("تسجيل الخروج"), QStringLiteral("Log out"));
    row->addWidget(new AppText(logout, ls, body));
    row->addStretch(1);
    AppCardOptions o;
    o.radius = 16;
    o.padding = QMargins(14, 14, 14, 14);
    // The same red at two strengths: 20 of 255 is about 8 percent for the fill, 102 of 255 is 40
    // percent for the border.
    o.color = QColor(0xE2, 0x6B, 0x6B, 20);
    o.borderColor = QColor(0xE2, 0x6B, 0x6B, 102);
    // The tap only asks for confirmation; nothing in this view ends the session itself.
    o.onTap = [this] {
        auto t = showLogoutConfirmation(this);
        Q_UNUSED(t);
    };
    auto* card = new AppCard(body, o, this);
    card->setObjectName(QStringLiteral("accountLogout"));
    card->setAccessibleName(logout);
    col->addWidget(card);
}

// The scroll area has to exist before the first rebuild(), because setContent() uses it without a
// check. Keep its creation ahead of the binding, the language connection and the call at the end.
AccountProfileScreen::AccountProfileScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(&container) {
    setObjectName(QStringLiteral("accountPage"));
    // The page itself must be able to hold the keyboard focus, or the refresh keys handled in
    // keyPressEvent would not reach it when no control inside is focused.
    setFocusPolicy(Qt::StrongFocus);
    // Made before the other children, so it lies beneath them: Qt stacks later siblings on top.
    // The parent owns it, which is why no pointer is kept.
    new ScreenHalo(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The desktop's stand-in for pulling the page down.
    auto* reload = accountIconButton(QStringLiteral("accountRefresh"), QStringLiteral("refresh"), kAccountGrey,
                                     tr2(QStringLiteral("تحديث"), QStringLiteral("Refresh")), nullptr);
    connect(reload, &QPushButton::clicked, this, [this] { refresh(); });
    auto* bar = accountPageBar(container, QStringLiteral("accountBack"), tr2(QStringLiteral("حسابي"), QStringLiteral("My account")), 20, reload, this);
    outer->addWidget(bar);
    scroll_ = new QScrollArea(this);
    // The page takes the width of the viewport, and with the horizontal bar off nothing can be
    // scrolled sideways, so each section has to fit by wrapping, shrinking or giving up width.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes both the scroll area and the page within its viewport transparent, so the background
    // from paintEvent and the halo stay visible behind the content. The name in the selector is
    // the one Qt gives the viewport.
    scroll_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
    outer->addWidget(scroll_, 1);
    // The callback ignores the value it is given; rebuild() reads the provider itself, so the
    // binding, the language change and the first build share one path.
    di::bindTo<di::AsyncValue<AccountProfile>>(bindings_, container, accountProfileControllerProvider,
                                               [this](const di::AsyncValue<AccountProfile>&) { rebuild(); });
    // Texts are made in the language of the moment: a switch makes the page again, from the
    // event loop (the language tile that was clicked is part of the page).
    connect(
        &LanguageSignal::instance(), &LanguageSignal::changed, this,
        [this] {
            // Forgetting what is shown defeats the shortcuts in rebuild(): otherwise a switch
            // during a reload would return early and leave the old language on screen. It also
            // means the scroll position is not carried over, since the new content never counts as
            // the same kind.
            shown_ = Shown::nothing;
            rebuild();
        },
        Qt::QueuedConnection);
    // Puts up the first content from whatever state the provider has now, without waiting for a
    // change.
    rebuild();
}

// Replaces the whole content of the scroll area. The content comes without a parent and is taken
// over by the new page's layout. The order matters: remember the scroll position and the focus,
// remove the old page, set the new one, then restore.
void AccountProfileScreen::setContent(QWidget* content, Shown shown) {
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(16, 8, 16, 32);
    col->setSpacing(12);
    col->addWidget(content);
    col->addStretch(1);
    // Read before the swap, because QScrollArea puts its bars back to zero when it gets a new
    // widget. A profile scrolled to 400 and then reloaded returns to 400, while a profile
    // replacing the skeleton starts at the top.
    const int scrollTop = scroll_->verticalScrollBar() ? scroll_->verticalScrollBar()->value() : 0;
    // The control holding the keyboard (a language just chosen, a section's button) holds it on
    // the content made anew; the old content is hidden first, so the keyboard is let go quietly.
    KeptFocus keyboard(scroll_);
    // takeWidget() hands ownership back, so the old page must be deleted here. Leaving it to
    // setWidget() would delete it at once, and this call may come from a click on a button inside
    // that very page; deleteLater() waits until the event loop is reached again.
    if (QWidget* old = scroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    scroll_->setWidget(page);
    // A reload keeps the reading place.
    if (shown == shown_) scroll_->verticalScrollBar()->setValue(scrollTop);
    // Updated only after the comparison above, which needs the previous kind.
    shown_ = shown;
    // Comes last because the control that should take the focus exists only once the new page is
    // in place.
    keyboard.restore();
}

// Chooses the content from the provider's state: loading gives the skeleton or leaves the page
// alone, an error or a missing value gives the message, anything else gives the profile. Calling
// it again in the same state is allowed; during loading it does no work once the skeleton is up.
void AccountProfileScreen::rebuild() {
    const di::AsyncValue<AccountProfile>& value = container_->read(accountProfileControllerProvider);
    // The repository tells whether what is on screen still belongs to the current source. After it
    // has been replaced, the old profile must not stay visible while the new one loads.
    const std::shared_ptr<ProfileRepository> repo = container_->read(profileRepositoryProvider);
    // A freed repository's address may come back for the new one, so the old one is held weakly.
    const bool sameRepository = shownRepository_.lock() == repo;
    if (value.isLoading()) {
        // A reload keeps what is shown; the skeleton comes back only with nothing earlier to show
        // or a new repository.
        if ((shown_ == Shown::profile || shown_ == Shown::error) && sameRepository) return;
        // Further notifications while loading leave the present skeleton in place instead of
        // building it again. For example, a refresh over a shown profile returns above, but the
        // same refresh with a new repository arrives here and clears the old data.
        if (shown_ != Shown::skeleton) setContent(buildAccountProfileSkeleton(), Shown::skeleton);
        shownRepository_ = repo;
        return;
    }
    shownRepository_ = repo;
    // A finished load without a value is treated as an error too, so the code below can
    // dereference the value without another check.
    if (value.hasError() || !value.valueOrNull()) {
        // The retry handler captures the container rather than the screen. If the invalidated
        // provider goes back to loading, the message stays up until the new result arrives, by the
        // rule for reloads above.
        di::ProviderContainer* c = container_;
        auto* error = new StateMessage(symbols::icon(u"cloud_off"), accountProfileLoadError(value.error()),
                                       [c] { c->invalidate(accountProfileControllerProvider); });
        error->setObjectName(QStringLiteral("profileError"));
        setContent(error, Shown::error);
        return;
    }
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    // The prompt card and the view are built from the same value, so they can't disagree about the
    // email.
    col->addWidget(new AccountEmailPromptCard(*container_, *value.valueOrNull(), body));
    col->addWidget(new AccountProfileView(*container_, *value.valueOrNull(), body));
    setContent(body, Shown::profile);
}

// Starts a reload unless one is running, so repeated clicks or a held F5 key lead to a single
// load.
void AccountProfileScreen::refresh() {
    if (refreshing_) return;
    // Must be set before the task is started. A QCoro task runs at once up to its first
    // suspension, so one that finished immediately would clear the flag first, and setting it
    // afterwards would block every later refresh.
    refreshing_ = true;
    // Dropping the handle does not stop the coroutine; it runs on by itself, which is why it gets
    // a guarded pointer to the screen.
    auto t = refreshTask(QPointer<AccountProfileScreen>(this), container_);
    Q_UNUSED(t);
}

// Everything needed after the wait comes in as a parameter, because the screen may be destroyed
// while the load is under way. The task only tracks the running state; the loaded profile reaches
// the page through the provider binding.
QCoro::Task<> AccountProfileScreen::refreshTask(QPointer<AccountProfileScreen> self, di::ProviderContainer* container) {
    auto run = refreshAccountProfile(*container);
    co_await std::move(run);
    // The pointer is null once the screen is gone, and then there is no flag left to clear.
    if (self) self->refreshing_ = false;
}

// F5 is checked by itself because the platform's standard refresh shortcut can be another key.
// Other keys go to the base class, so they can still travel on to the parent.
void AccountProfileScreen::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5 || e->matches(QKeySequence::Refresh)) refresh();
    else QWidget::keyPressEvent(e);
}

// Fills the whole page with an opaque dark color. Qt paints a parent before its children, so the
// halo and the transparent scroll area are drawn over this.
void AccountProfileScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x08, 0x09, 0x0F));
}
