/*
 * Finds the first reel link in a message text with one regular expression and supplies the two
 * localized strings of its card. The preview provider yields null by default, so a reader of it
 * has to check the pointer before asking for a preview.
 */
#include "app/features/chat/presentation/thread/chat_reel_card.h"

#include <QRegularExpression>

#include "app/core/l10n/runtime_localizations.h"

std::optional<QString> reelIdInText(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    // The scheme alternative ends in one slash because the shared "/reels/" brings the second.
    static const QRegularExpression link(QStringLiteral(
        "(?:https?://[^\\s/]+|corvelpay:/)/reels/([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})"));
    const QRegularExpressionMatch match = link.match(*text);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1);
}

QString chatReelCardLabel() { return tr2(QStringLiteral("مقطع من Zenvar"), QStringLiteral("A clip from Zenvar")); }
QString chatReelCardLink() { return tr2(QStringLiteral("شاهد المقطع"), QStringLiteral("Watch the clip")); }

const di::Provider<std::shared_ptr<ChatReelPreviews>> chatReelPreviewsProvider{
    "chatReelPreviewsProvider", [](di::Ref&) -> std::shared_ptr<ChatReelPreviews> { return nullptr; }};
