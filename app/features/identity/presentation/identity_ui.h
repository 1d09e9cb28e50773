#pragma once

// Small building blocks the identity and line screens share (over the wallet's page parts).

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppText;
class QVBoxLayout;

namespace identity_ui {

// Tones of these screens.
inline const QColor kGold(0xAF, 0x8B, 0x3A);
inline const QColor kInfo(0x6F, 0xA8, 0xE0);
inline const QColor kSuccess(0x4D, 0xD2, 0xB5);
inline const QColor kWarning(0xE5, 0x9B, 0x47);
inline const QColor kDanger(0xE2, 0x6B, 0x6B);
inline const QColor kViolet(0x9B, 0x7B, 0xD4);
inline const QColor kMuted(0x9A, 0xA0, 0xAE);

AppText* text(const QString& value, qreal size, int weight = 400, int maxLines = 1,
              std::optional<QColor> color = std::nullopt);
// An icon of the one icon set at `px`, in `color`.
QWidget* icon(QStringView name, const QColor& color, int px = 22);
// The icon, then the wrapped text, in the tone.
QWidget* iconLine(QStringView iconName, const QString& value, const QColor& tone, qreal size = 13);
// A rounded note tinted with the tone (10 % fill, 35 % border).
QWidget* tintedNote(QStringView iconName, const QString& value, const QColor& tone, const QString& objectName = {});
// A card around `content`, with an optional border colour and tap action.
QWidget* card(QWidget* content, std::optional<QColor> border = std::nullopt, std::function<void()> onTap = {},
              int padding = 16);
// A column widget with no margins and the given spacing; its layout in `column`.
QWidget* column(QVBoxLayout** layout, int spacing = 8);
// A screen's frame: the language's direction, a title row whose back arrow runs `back`, and a
// scrolling page; returns the page's column.
QVBoxLayout* framePage(QWidget* screen, const QString& title, std::function<void()> back);
// Removes every item of the layout and deletes its widgets later.
void clear(QVBoxLayout* layout);

}  // namespace identity_ui
