#pragma once

// A message field of several lines where Enter sends and Shift+Enter starts a new line, as in
// every desktop messenger (the chat's composer, the reels' comments).

#include <functional>

class QPlainTextEdit;

// `send` runs on Enter or Return without Shift (a held key does not send again); the field
// keeps any other key. The filter lives as long as the field.
void sendOnEnter(QPlainTextEdit* field, std::function<void()> send);
