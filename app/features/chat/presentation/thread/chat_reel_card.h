#pragma once

// Reel links inside messages: the first one found in a text gets a small card under it.

#include <QString>

#include <optional>

// The id of the first reel link in the text ("http(s)://<host>/reels/<uuid>" or
// "corvelpay://reels/<uuid>"), as written; nothing without one.
std::optional<QString> reelIdInText(const std::optional<QString>& text);

// The card's fixed parts.
inline constexpr int kChatReelThumbW = 54;
inline constexpr int kChatReelThumbH = 86;
inline constexpr int kChatReelCardPad = 6;
QString chatReelCardLabel();
QString chatReelCardLink();
