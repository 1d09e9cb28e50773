#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

#include "app/features/ledger/domain/ledger_records.h"
#include "app/features/ledger/presentation/widgets/ledger_format.h"

namespace di {
class ProviderContainer;
}

// A text label of the ledger: pixel size, weight and colour; wraps unless told otherwise.
// A label showing one icon of the set, in one colour.
QLabel* ledgerIcon(QStringView name, qreal px, const QColor& color, QWidget* parent = nullptr);
QLabel* ledgerLabel(const QString& text, qreal px, int weight, const QColor& color, bool wrap = true,
                    QWidget* parent = nullptr);

// The full-width ledger button: 52 high, radius 14, gold or (danger) negative, filled or
// outlined; busy shows a spinner and ignores presses; no action disables it.
class LedgerButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LedgerButton(const QString& label, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    void setDanger(bool danger);
    void setOutlined(bool outlined);
    void setIconName(const QString& name);  // an icon of the set before the label
    // Null disables the button.
    void setAction(std::function<void()> action);
    bool hasAction() const { return bool(action_); }
    QSize sizeHint() const override { return {200, 52}; }
    QSize minimumSizeHint() const override { return {80, 52}; }
    QColor buttonColor() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refreshEnabled();
    bool busy_ = false;
    bool danger_ = false;
    bool outlined_ = false;
    QString glyph_;
    std::function<void()> action_;
};

// "Always free" note of every ledger screen.
class LedgerFreeNote : public QFrame {
    Q_OBJECT
public:
    explicit LedgerFreeNote(QWidget* parent = nullptr);
};

// A small rounded tag: bold 11 on its colour at 12 %, border at 35 %.
class LedgerTag : public QWidget {
    Q_OBJECT
public:
    LedgerTag(const QString& label, const QColor& color, QWidget* parent = nullptr);
    QString label() const { return label_; }
    QColor color() const { return color_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString label_;
    QColor color_;
};

// One ledger line as a card: icon, headline, note, tags, rejection reason, time.
class LedgerLineTile : public QFrame {
    Q_OBJECT
public:
    LedgerLineTile(const ChatLedgerLineDto& line, const QString& currency, std::optional<QString> strikeText,
                   std::optional<QColor> accent, std::vector<LedgerTagLook> extraTags,
                   std::function<void()> onTap = {}, QWidget* parent = nullptr);
    QString headline() const { return headline_; }
    QStringList tagLabels() const { return tags_; }
    QColor iconColor() const { return iconColor_; }
    bool headlineStruck() const { return struck_; }
    bool tappable() const { return bool(onTap_); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString headline_;
    QStringList tags_;
    QColor iconColor_;
    bool struck_ = false;
    std::optional<QColor> accent_;
    std::function<void()> onTap_;
};

// The content of every ledger sheet: drag handle, bold 18 title, the children stretched.
QWidget* ledgerSheetFrame(const QString& title, const std::vector<QWidget*>& children);

// A row of tags that wraps.
QWidget* ledgerTagRow(const std::vector<LedgerTagLook>& tags, QWidget* parent = nullptr);

// The word-mode card: the explanation and the two segments ("ledgerWordMode").
QWidget* buildLedgerWordModeCard(di::ProviderContainer& container);

// A segmented pair of options styled like the ledger's segments; `selected` is 0 or 1.
class LedgerSegments : public QWidget {
    Q_OBJECT
public:
    LedgerSegments(const QString& first, const QString& second, int selected, QWidget* parent = nullptr);
    void setSelected(int index);
    int selected() const { return selected_; }
Q_SIGNALS:
    void chosen(int index);

private:
    QAbstractButton* buttons_[2]{};
    int selected_ = 0;
};
