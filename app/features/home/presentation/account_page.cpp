/*
 * Builds the account page once, in the constructor: a scrolling column with the name, the phone
 * number, the settings rows and sign-out. User and configuration are read at that moment only, so
 * a later change does not alter an open page. Most rows share one card builder and either push a
 * named route or open a screen over this page. Their tap callbacks keep the container's address,
 * so it has to outlive the page.
 */
#include "app/features/home/presentation/account_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/l10n/language_settings_tile.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_text.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/session_prompts.h"
#include "app/features/home/data/home_services.h"
#include "app/features/home/domain/home_rules.h"
#include "app/features/home/presentation/home_cards.h"
#include "app/core/widgets/home_icons.h"
#include "app/features/support/presentation/feedback_sheet.h"
#include "app/features/support/presentation/support_screens.h"
#include "app/features/terms/presentation/doc_read_screen.h"

namespace {
// The key becomes the card's object name, by which a row can be found. The tone colours the
// leading icon alone; the chevron stays grey even on the red sign-out row.
QWidget* accountRow(const QString& key, HomeIcon icon, const QString& title, std::function<void()> tap, QWidget* parent,
                    QColor tone = QColor(0xD4, 0xB0, 0x74)) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setSpacing(12);
    row->addWidget(new AppIconView(homeIcon(icon), 20, tone, body));
    AppTextStyle s;
    s.size = 14;
    s.weight = 600;
    row->addWidget(new AppText(title, s, body), 1);
    row->addWidget(new AppIconView(homeIcon(HomeIcon::chevron), 14, QColor(0x8E, 0x91, 0x9C), body));
    AppCardOptions o;
    o.radius = 16;
    o.padding = QMargins(14, 12, 14, 12);
    o.onTap = std::move(tap);
    auto* card = new AppCard(body, o, parent);
    card->setObjectName(key);
    return card;
}
}  // namespace

AccountPage::AccountPage(di::ProviderContainer& c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("accountPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Both the scroll area and the content inside its viewport are made transparent, or they would
    // cover the background that paintEvent fills.
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget > QWidget{background:transparent;}"));
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(20, 20, 20, 32);
    col->setSpacing(12);
    AppTextStyle ts;
    ts.size = 20;
    ts.weight = 900;
    const std::optional<AuthUser>& user = c.read(currentUserProvider);
    // No profile is passed, so the name comes from the session's user or the stock phrase, and
    // without a user it is the app's name. It can differ from a header that is given the profile.
    col->addWidget(new AppText(homeHeaderName(user, std::nullopt), ts, content));
    if (user) {
        AppTextStyle ps;
        ps.size = 13;
        auto* phone = new AppText(user->phoneNumber, ps, content);
        // A phone number reads left to right in Arabic too; otherwise the leading plus sign could
        // move to the other end.
        phone->setLayoutDirection(Qt::LeftToRight);
        phone->setFallbackColor(AppText::ColorRole::textSecondary);
        col->addWidget(phone);
    }
    col->addSpacing(8);
    col->addWidget(new LanguageSettingsTile(c, content));
    // The callbacks run after the constructor has returned, so they copy these two pointers
    // instead of referring to its locals.
    di::ProviderContainer* cc = &c;
    QWidget* self = this;
    // The row needs both the build's switch and a value from the provider's function, which is
    // called right here. Title and hint come from that value.
    if (c.read(appConfigProvider).additionalEsimLineEnabled())
        if (const auto lines = c.read(accountLinesRowProvider)()) {
            QWidget* row = accountRow(QStringLiteral("accountMyLines"), HomeIcon::sms, lines->title,
                                      [cc] { homePushNamed(*cc, QStringLiteral("my-lines")); }, content);
            row->setToolTip(lines->hint);
            col->addWidget(row);
        }
    col->addWidget(accountRow(QStringLiteral("accountNotificationPrefs"), HomeIcon::bell,
                              tr2(QStringLiteral("تفضيلات الإشعارات"), QStringLiteral("Notification preferences")),
                              [cc] { homePushNamed(*cc, QStringLiteral("notification-prefs")); }, content));
    col->addWidget(accountRow(QStringLiteral("accountComplaints"), HomeIcon::chat, tr2(QStringLiteral("شكاواي"), QStringLiteral("My complaints")),
                              [cc] { homePushNamed(*cc, QStringLiteral("account-complaints")); }, content));
    // The screen is created on the tap, so each opening gets a fresh one and building the page
    // costs nothing for it.
    col->addWidget(accountRow(QStringLiteral("accountFees"), HomeIcon::receipt, tr2(QStringLiteral("الرسوم"), QStringLiteral("Fees")),
                              [cc, self] { openSupportPage(self, new FeesScreen(*cc)); }, content));
    // Every environment except production shows this row.
    if (c.read(appConfigProvider).env() != AppEnv::prod)
        col->addWidget(accountRow(QStringLiteral("accountRegionStatus"), HomeIcon::map, tr2(QStringLiteral("حالة مناطقي"), QStringLiteral("My region status")),
                                  [cc] { homePushNamed(*cc, QStringLiteral("region-status")); }, content));
    col->addWidget(new FeedbackTile(content));
    col->addWidget(accountRow(QStringLiteral("accountTerms"), HomeIcon::document, tr2(QStringLiteral("الشروط والأحكام"), QStringLiteral("Terms and conditions")),
                              [self] {
                                  // These texts are translated at the tap, while the row's own
                                  // title was fixed when the page was built.
                                  openSupportPage(self, new DocReadScreen(QStringLiteral("TERMS"),
                                                                          tr2(QStringLiteral("الشروط والأحكام"), QStringLiteral("Terms and conditions")),
                                                                          tr2(QStringLiteral("لا توجد شروط منشورة بعد."), QStringLiteral("No terms are published yet."))));
                              },
                              content));
    col->addSpacing(8);
    col->addWidget(accountRow(QStringLiteral("accountSignOut"), HomeIcon::lock, tr2(QStringLiteral("تسجيل الخروج"), QStringLiteral("Sign out")),
                              [self] {
                                  // A click handler cannot wait for a coroutine, so the task is
                                  // started and let go; the named local and Q_UNUSED only keep the
                                  // compiler quiet about the ignored result.
                                  auto t = showLogoutConfirmation(self);
                                  Q_UNUSED(t);
                              },
                              content, QColor(0xE2, 0x6B, 0x6B)));
    // Takes up the spare height, so the rows stay together at the top when the content is shorter
    // than the window.
    col->addStretch();
    // Set last because a scroll area expects its widget to have its layout already. It also takes
    // ownership of the content.
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

void AccountPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x08, 0x09, 0x0F));
}
