#pragma once

#include <QString>

// Characters that are emoji but read as text by default (❤, ☺, ✌, ⚠): in a text that stands
// as an emoji (a reaction), each is followed by the emoji variation selector, so it is drawn as
// the picture and compares equal to the same reaction sent in emoji form. A character already
// given a form (U+FE0E text, U+FE0F emoji) keeps it.
QString emojiForm(const QString& emoji);

// Whether `ucs4` is an emoji whose default form is text.
bool textDefaultEmoji(char32_t ucs4);
