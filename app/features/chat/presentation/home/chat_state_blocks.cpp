/*
 * Builds the two centred placeholder blocks from plain labels, with a flat button for the retry.
 * Each constructor stacks its children between two equal stretches, so the group stays in the
 * middle at any height. Colours and font sizes sit in a lambda handed to followChatLook rather
 * than being set inline, so the same code can style the widgets again when the look changes. The
 * texts are fixed at construction; a different message needs a new block.
 */
#include "app/features/chat/presentation/home/chat_state_blocks.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/chat/presentation/home/chat_look.h"

namespace {
// Word wrap lets a long translated text grow downwards instead of widening the page.
QLabel* chatBlockLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}
}  // namespace

ChatEmptyState::ChatEmptyState(const QString& title, const QString& subtitle, const QString& glyph, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("chatEmptyState"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    layout->addStretch(1);
    glyph_ = chatBlockLabel(QString(), this);
    // A name of the icon set; anything else is still shown as text (and listed by the
    // screenshot tool as a pictograph to move to the set).
    if (symbols::has(glyph)) symbols::setGlyph(glyph_, glyph, 40);
    else glyph_->setText(glyph);
    title_ = chatBlockLabel(title, this);
    title_->setObjectName(QStringLiteral("chatEmptyStateTitle"));
    layout->addWidget(glyph_);
    layout->addWidget(title_);
    // A subtitle of spaces counts as none: the label is not created and subtitle_ stays null,
    // which is what hasSubtitle() reports.
    if (!subtitle.trimmed().isEmpty()) {
        subtitle_ = chatBlockLabel(subtitle, this);
        subtitle_->setObjectName(QStringLiteral("chatEmptyStateSubtitle"));
        layout->addWidget(subtitle_);
    }
    layout->addStretch(1);
    followChatLook(this, [this] {
        glyph_->setStyleSheet(QStringLiteral("color:%1;font-size:40px").arg(ChatAppColors::textMuted().name()));
        title_->setStyleSheet(QStringLiteral("color:%1;font-size:16px;font-weight:600").arg(ChatAppColors::textPrimary().name()));
        // The null check is needed because subtitle_ exists only when the constructor was given
        // visible text.
        if (subtitle_) subtitle_->setStyleSheet(QStringLiteral("color:%1;font-size:13px").arg(ChatAppColors::textSecondary().name()));
    });
}

QString ChatEmptyState::title() const { return title_->text(); }
bool ChatEmptyState::hasSubtitle() const { return subtitle_ != nullptr; }

ChatErrorState::ChatErrorState(const QString& message, std::function<void()> retry, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chatErrorState"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    layout->addStretch(1);
    glyph_ = chatBlockLabel(QString(), this);
    symbols::setGlyph(glyph_, chat_glyph::cloudOff, 40);
    message_ = chatBlockLabel(message, this);
    retry_ = new QPushButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), this);
    retry_->setObjectName(QStringLiteral("chatErrorRetry"));
    retry_->setFlat(true);
    retry_->setCursor(Qt::PointingHandCursor);
    // The callback is copied into the connection, so the caller's function object need not outlive
    // the constructor. An empty function leaves the button visible, but a click then does nothing.
    connect(retry_, &QPushButton::clicked, this, [retry] {
        if (retry) retry();
    });
    layout->addWidget(glyph_);
    layout->addWidget(message_);
    layout->addWidget(retry_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // The lambda reads glyph_, message_ and retry_, so it is registered after they have been
    // created.
    followChatLook(this, [this] {
        glyph_->setStyleSheet(QStringLiteral("color:%1;font-size:40px").arg(ChatAppColors::textMuted().name()));
        message_->setStyleSheet(QStringLiteral("color:%1;font-size:14px").arg(ChatAppColors::textSecondary().name()));
        retry_->setStyleSheet(QStringLiteral("QPushButton{color:%1;font-weight:600;border:none;padding:8px 16px}")
                                  .arg(ChatAppColors::accentSoft().name()));
    });
}
