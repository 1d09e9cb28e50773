#pragma once

// The pieces the collection sheets share: a labelled one-line field, the sheet's scrolling
// frame, its error line and notes, and the channel picker of the send and remind sheets.

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/merchant/books/domain/collect_records.h"

class AppSnackHost;
class GoldCtaButton;
class ModalOverlay;
class AppText;
class QLabel;
class QVBoxLayout;

namespace collect_ui {

// A one-line field labelled by `label`, found by `objectName`.
QLineEdit* field(QVBoxLayout* into, const QString& objectName, const QString& label);
// A sheet's scrolling column with a 16 px margin; its column is returned in `column`.
QWidget* sheetFrame(QVBoxLayout** column, QWidget* parent = nullptr);
QWidget* sheetTitle(const QString& text);
// Small red text, hidden while empty.
QLabel* errorLine(const QString& objectName);
void setError(QLabel* line, const std::optional<QString>& text);
AppText* note(const QString& text);
void say(const QPointer<AppSnackHost>& host, const QString& text);
// A compact text button with an icon before its label.
QPushButton* textButton(const QString& label, const QString& icon, const QString& objectName, std::optional<QColor> color = std::nullopt);

// Puts a sheet's scrolling frame into the sheet, edge to edge.
void fillSheet(QWidget* sheet, QWidget* frame);
// The submit button: a progress ring and no action while busy.
void setSubmitting(GoldCtaButton* button, bool busy, std::function<void()> submit);

// A yes-or-no dialog whose confirming button carries `confirmKey`; its result is true for yes.
ModalOverlay* confirm(QWidget* context, const QString& title, const QString& message, const QString& no, const QString& yes,
                      const QString& confirmKey, const QColor& yesColor);

}  // namespace collect_ui

// The credits line and the four channel rows ("<prefix><wire value>"). While busy every row
// is off, so a second tap during a send sends nothing.
class CollectChannelPicker : public QWidget {
    Q_OBJECT
public:
    CollectChannelPicker(di::ProviderContainer& c, const QString& keyPrefix, std::function<void(SendChannel)> chosen, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool busy() const { return busy_; }

private:
    std::vector<QPushButton*> rows_;
    bool busy_ = false;
    QWidget* credits_ = nullptr;
    QVBoxLayout* creditsBox_ = nullptr;
    di::Bindings bindings_{this};
};
