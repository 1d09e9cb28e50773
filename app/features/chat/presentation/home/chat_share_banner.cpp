/*
 * Shows a banner for content shared into the chat, with one button to discard it and one to save
 * it. The banner holds no payload and does not hide itself: setPayload turns the payload into a
 * line of text, and clicks go to the two callbacks given at construction. Styling is a single
 * sheet on the banner that reaches its children by object name. The file also supplies the default
 * saver behind chatShareVaultSaverProvider, which shows a notice and answers false.
 */
#include "app/features/chat/presentation/home/chat_share_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/core/widgets/app_symbols.h"

namespace {
// Written as alpha, red, green, blue, with full alpha; QColor::fromRgba is the form that keeps the
// alpha byte.
constexpr QRgb kShareBannerGold = 0xFFAF8B3A;
constexpr QRgb kShareBannerOnGold = 0xFF1B1206;

// The payload is ignored and nothing is awaited. A null context skips the notice, and the answer
// is still false.
QCoro::Task<bool> shareBannerComingSoon(QWidget* context, IncomingSharePayload) {
    if (context) showComingSoonNotice(context);
    co_return false;
}
}  // namespace

ChatShareVaultSaver chatShareVaultComingSoon() { return shareBannerComingSoon; }

ChatIncomingShareBanner::ChatIncomingShareBanner(std::function<void()> onDiscard, std::function<void()> onSave, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("incomingShareBanner"));
    // Without it a QWidget subclass leaves the sheet's background and border unpainted.
    setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* icon = new QLabel(this);
    symbols::setGlyph(icon, u"ios_share", 20);
    icon->setObjectName(QStringLiteral("incomingShareIcon"));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new QLabel(tr2(QStringLiteral("اختر محادثة لإرسال المحتوى المشارك"), QStringLiteral("Choose a conversation for the shared content")),
                        this);
    title_->setObjectName(QStringLiteral("incomingShareTitle"));
    title_->setWordWrap(true);
    // Stays empty until setPayload is called, so the owner should set the payload before showing
    // the banner.
    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("incomingShareDetail"));
    texts->addWidget(title_);
    texts->addWidget(detail_);
    top->addLayout(texts, 1);
    discard_ = new QToolButton(this);
    discard_->setObjectName(QStringLiteral("incomingShareDiscard"));
    symbols::setGlyph(discard_, u"close", 16);
    discard_->setToolTip(tr2(QStringLiteral("إلغاء المشاركة"), QStringLiteral("Discard shared content")));
    // The button shows just a glyph, so its tooltip also serves as the name a screen reader
    // speaks.
    discard_->setAccessibleName(discard_->toolTip());
    discard_->setAutoRaise(true);
    discard_->setCursor(Qt::PointingHandCursor);
    // The callback is copied into the connection; an empty one makes the click do nothing.
    connect(discard_, &QToolButton::clicked, this, [onDiscard] {
        if (onDiscard) onDiscard();
    });
    top->addWidget(discard_, 0, Qt::AlignTop);
    outer->addLayout(top);
    save_ = new QPushButton(tr2(QStringLiteral("احفظ في الحافظة"), QStringLiteral("Save to vault")), this);
    save_->setObjectName(QStringLiteral("incomingShareToVault"));
    save_->setCursor(Qt::PointingHandCursor);
    save_->setMinimumHeight(40);
    connect(save_, &QPushButton::clicked, this, [onSave] {
        if (onSave) onSave();
    });
    outer->addWidget(save_);
    followChatLook(this, [this] { restyle(); });
}

// Files decide the wording: three files give "Items ready to share: 3", even when text came along.
// Without files the text line is used, and the text itself is not looked at.
QString ChatIncomingShareBanner::detailFor(const IncomingSharePayload& payload) {
    if (!payload.files.empty())
        return tr2(QStringLiteral("العناصر الجاهزة للمشاركة: "), QStringLiteral("Items ready to share: ")) +
               QString::number(payload.files.size());
    return tr2(QStringLiteral("نص جاهز للمشاركة"), QStringLiteral("Text ready to share"));
}

void ChatIncomingShareBanner::setPayload(const IncomingSharePayload& payload) { detail_->setText(detailFor(payload)); }

QString ChatIncomingShareBanner::detailText() const { return detail_->text(); }

// The object names set in the constructor are the selectors here; renaming a child on one side
// leaves it unstyled.
void ChatIncomingShareBanner::restyle() {
    QColor tint = QColor::fromRgba(kShareBannerGold);
    tint.setAlpha(36);
    // name() gives #rrggbb without alpha, which suits the solid border and button. The tint needs
    // its alpha, so it is spelled out as rgba(175,139,58,36).
    const QString gold = QColor::fromRgba(kShareBannerGold).name();
    setStyleSheet(QStringLiteral("#incomingShareBanner{background:%1;border:1px solid %2;border-radius:14px;margin:8px 12px}"
                                 "#incomingShareIcon{color:%6}"
                                 "#incomingShareTitle{color:%3;font-size:14px;font-weight:bold}"
                                 "#incomingShareDetail{color:%4;font-size:12px}"
                                 "#incomingShareDiscard{color:%4;border:none}"
                                 "#incomingShareToVault{background:%2;color:%5;border:none;border-radius:10px;"
                                 "font-weight:bold;font-size:14px}")
                      .arg(QStringLiteral("rgba(%1,%2,%3,%4)").arg(tint.red()).arg(tint.green()).arg(tint.blue()).arg(tint.alpha()), gold, ChatAppColors::textPrimary().name(),
                           ChatAppColors::textSecondary().name(), QColor::fromRgba(kShareBannerOnGold).name(),
                           goldInk(ChatAppColors::palette()).name()));
}

// Hands out the saver function, not a result: saving starts when the reader calls it with a widget
// and a payload. It reads no other provider.
const di::Provider<ChatShareVaultSaver> chatShareVaultSaverProvider{
    "chatShareVaultSaverProvider", [](di::Ref&) -> ChatShareVaultSaver { return chatShareVaultComingSoon(); }};
