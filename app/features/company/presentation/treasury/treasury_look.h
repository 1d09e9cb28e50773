#pragma once

// The small pieces the treasury's screens and sheets share: colours, texts, fields, chips,
// buttons with a busy ring, and the current company as known now.

#include <QColor>
#include <QString>

#include <optional>

class AppText;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
namespace di {
class ProviderContainer;
}

namespace treasury_look {

QColor amber();
QColor teal();
QColor red();

AppText* title(const QString& text);
AppText* note(const QString& text, const QColor& color);
// A label over a line field, both added to `into`.
QLineEdit* field(QVBoxLayout* into, const QString& label, const QString& name);
QPushButton* chip(const QString& text, const QString& name);
void markChip(QPushButton* chip, bool chosen);
QPushButton* button(const QString& text, const QString& icon, const QString& name);
// While busy the button shows a small turning ring instead of its text.
void setButtonBusy(QPushButton* button, bool busy, const QString& text);
// Renames a child found by name (a shared dialog's button that must carry this screen's key).
void renameChild(QWidget* parent, const char* from, const char* to);

// The current company's id as known now; none while the membership loads or without one.
std::optional<QString> currentCompanyId(di::ProviderContainer& c);

}  // namespace treasury_look
