#pragma once

// Reel links inside messages: the first one found in a text gets a small card under it.

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider.h"

// The id of the first reel link in the text ("http(s)://<host>/reels/<uuid>" or
// "corvelpay://reels/<uuid>"), as written; nothing without one.
std::optional<QString> reelIdInText(const std::optional<QString>& text);

// The card's fixed parts.
inline constexpr int kChatReelThumbW = 54;
inline constexpr int kChatReelThumbH = 86;
inline constexpr int kChatReelCardPad = 6;
QString chatReelCardLabel();
QString chatReelCardLink();

// The title and picture of a linked reel, which the reels feature knows; without a filler the
// card shows its placeholder and no title.
struct ChatReelPreview {
    QString title;
    QImage thumbnail;
};

class ChatReelPreviews {
public:
    virtual ~ChatReelPreviews() = default;
    // What is known of the reel now; the first ask starts the lookup. All cards of one reel
    // share it.
    virtual std::optional<ChatReelPreview> preview(const QString& reelId) = 0;
    // Told when a lookup ends (the card may then take a title and grow).
    virtual int addChangeListener(std::function<void()> listener) = 0;
    virtual void removeChangeListener(int id) = 0;
};

extern const di::Provider<std::shared_ptr<ChatReelPreviews>> chatReelPreviewsProvider;
