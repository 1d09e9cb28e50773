#pragma once

// The display pieces every business workspace screen (and the wallet's domain pages) is
// built from, so all of them read the same way: a titled panel, label-value lines, checklist
// lines, a centred empty-or-error message and a tappable row card, plus the one money text
// for amounts in minor units. They hold no state and fetch nothing.

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppText;
class QVBoxLayout;

namespace domain_look {
inline constexpr QRgb kGold = 0xFFD4B074;
inline constexpr QRgb kDone = 0xFF4DD2B5;
inline constexpr QRgb kRequired = 0xFFE59B47;
QColor panelFill();
QColor panelBorder();
QColor textMain();
QColor textSecondary();
QColor textMuted();
// A painted text of the panels: size, weight, a line limit (wrapping above one) and a colour.
AppText* text(const QString& value, qreal size, int weight, int maxLines, const QColor& color);
}  // namespace domain_look

// A rounded, bordered panel: the title (bold) with an optional control at the end of its
// row, then the content; `body()` takes further content.
class DomainPanel : public QWidget {
    Q_OBJECT
public:
    explicit DomainPanel(const QString& title, QWidget* trailing = nullptr, QWidget* child = nullptr,
                         QWidget* parent = nullptr);
    QVBoxLayout* body() const { return body_; }

private:
    QVBoxLayout* body_;
};

// One line of a panel: the label takes the free width, the value (bold) is always laid out
// left to right so amounts keep their order in Arabic text.
class DomainStatRow : public QWidget {
    Q_OBJECT
public:
    DomainStatRow(const QString& label, const QString& value, std::optional<QColor> valueColor = std::nullopt,
                  QWidget* parent = nullptr);
};

// One checklist step. While not done: the hint under the label, and a compact button
// ("check_action_" + label) when both the label and the action are given.
class DomainCheckRow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label;
        bool done = false;
        bool optional = false;
        std::optional<QString> actionLabel{};
        std::function<void()> onAction{};
        std::optional<QString> hint{};
    };
    explicit DomainCheckRow(const Options& options, QWidget* parent = nullptr);
    // The marker's colour: teal when done, grey when optional, orange when required.
    static QColor markerColor(const Options& options);
};

// Centred: a pictogram (an outlined inbox unless given), the message, and "Retry" only
// when a retry action is given.
class DomainMessage : public QWidget {
    Q_OBJECT
public:
    DomainMessage(const QString& message, std::function<void()> onRetry = {}, const QString& icon = QString(),
                  QWidget* parent = nullptr);
};

// A tappable rounded row card: the pictogram and the trailing value both in `color` (the
// gold accent and the main text colour without it), the title over an optional subtitle.
class DomainListTile : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        std::optional<QString> subtitle;
        std::optional<QString> trailing;
        QString icon;  // a Material icon name
        std::optional<QColor> color;
        std::function<void()> onTap;
    };
    explicit DomainListTile(const Options& options, QWidget* parent = nullptr);
};

// Minor units as display money: "1,234.56 EGP" (the currency in the runtime language); "—"
// for none, a blank text or one that is not an integer. A "0x" prefix reads hexadecimal.
QString moneyFromMinor(const std::optional<QString>& minor, const QString& currency = QStringLiteral("EGP"));
// The same inside a sentence or a label: moneyRun of it (as `moneyInText`).
QString moneyInTextFromMinor(const std::optional<QString>& minor, const QString& currency = QStringLiteral("EGP"));
