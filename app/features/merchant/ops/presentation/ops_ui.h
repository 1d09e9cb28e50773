#pragma once

// What the store-operations pages share: their texts, the busy submit button, the sheet
// column, the load states of a list and a failure's text.

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

class AppSpinner;
class AppText;
class QVBoxLayout;

namespace ops_text {
QString loadFailed();      // "Could not load your store data. Try again."
QString notAvailable();    // "The store interface is not available for your account yet."
QString saveFailed();      // "Could not save. Try again."
QString actionFailed();    // "Could not complete that. Try again."
QString retry();
}  // namespace ops_text

namespace ops_look {
QColor positive();
QColor warning();
QColor danger();
QColor muted();
QColor accent();
}  // namespace ops_look

// A full-width button that shows a small turning ring instead of its text while busy and
// cannot be pressed then.
class OpsBusyButton : public QPushButton {
    Q_OBJECT
public:
    explicit OpsBusyButton(const QString& text, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool busy() const { return busy_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QString text_;
    bool busy_ = false;
    AppSpinner* ring_;
};

namespace ops_ui {
// Where a painted card's text starts. A painter mirrors plain left and right in a right-to-left
// view, so the side is given absolutely.
Qt::Alignment startAlign(Qt::LayoutDirection direction);
// A sheet's content: 16 px around, the heading on top; the column is returned in `column`.
QWidget* sheetColumn(const QString& heading, QVBoxLayout** column);
// A wrapping text.
AppText* text(const QString& value, qreal size, int weight, const QColor& color, int maxLines = 6);
// An error line in the danger colour, hidden while empty.
AppText* errorLine(const QString& objectName);
void setError(AppText* line, const QString& error);
// The centred spinner of a list before its first value.
QWidget* loading(const QString& objectName = QString());
// The server's refusal text for a failure in the active language, else `fallback`.
QString refusalOr(const std::exception_ptr& error, const QString& fallback);
// The code of a MerchantDataException, or none for any other failure.
std::optional<QString> merchantCode(const std::exception_ptr& error);
}  // namespace ops_ui
