#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace wallet_ui {

// A titled dark panel: a bold title, an optional item at the end of the title row, a body.
class DomainPanel : public QWidget {
    Q_OBJECT
public:
    DomainPanel(const QString& title, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    QVBoxLayout* body() const { return body_; }

private:
    QVBoxLayout* body_;
};

// A label-value line: a grey label taking the free width, a bold value written left to right.
QWidget* domainStatRow(const QString& label, const QString& value, std::optional<QColor> color = std::nullopt);

// Minor units as text to "1,234.56 EGP" (the currency in the runtime language); "—" for a
// missing, blank or non-numeric text.
QString moneyFromMinor(const QString& minor, const QString& currency = QStringLiteral("EGP"));

}  // namespace wallet_ui
