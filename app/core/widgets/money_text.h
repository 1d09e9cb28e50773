#pragma once

#include <QWidget>

#include "app/core/theme/app_text_style.h"

// An amount that is already formatted as text, drawn with a smaller fraction and an optional
// currency label, the digits always left to right whatever the language. A leading label
// (currencyFirst) stands left of the amount; a trailing one at the reading end, right of it in
// English and left of it in Arabic.
struct MoneyTextOptions {
    QString currencyLabel;
    bool visible = true;
    QString maskedText = QStringLiteral("••••••");
    qreal fractionScale = 0.56;
    bool currencyFirst = false;
    // Pieces stand on the bottom line (Qt::AlignBottom), or centred, or on the top.
    Qt::Alignment crossAlignment = Qt::AlignBottom;
    // Shrinks the whole amount when its room is narrower than it needs.
    bool scaleDownToFit = false;
};

class MoneyText : public QWidget {
    Q_OBJECT
public:
    using Options = MoneyTextOptions;
    // One run of text as drawn.
    struct Piece {
        enum class Kind { whole, fraction, masked, currency } kind;
        QString text;
        qreal size;
        int weight;
        QColor color;
        qreal raise;  // pixels above the common line
    };

    MoneyText(const QString& amountText, const AppTextStyle& baseStyle, const Options& options, QWidget* parent = nullptr);
    MoneyText(const QString& amountText, const AppTextStyle& baseStyle, QWidget* parent = nullptr)
        : MoneyText(amountText, baseStyle, Options{}, parent) {}

    void setAmountText(const QString& text);
    void setOptions(const Options& options);
    QList<Piece> pieces() const;
    // What a screen reader says (also the accessible name): "1234.56 EGP", "Amount hidden".
    QString spokenText() const;
    QSizeF naturalSize() const;
    qreal fitScale() const;
    // Left edges of the pieces at the natural size, in drawing order (always left to right).
    QList<qreal> pieceLefts() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont fontOf(const Piece& p) const;

    QString amount_;
    AppTextStyle base_;
    Options options_;
};

class QPushButton;
// The "Check again" action of a money write whose answer was lost (it repeats the write under
// the key it kept): a real button, named for a reader and reached by the keyboard. The page
// gives it its look and connects it.
QPushButton* moneyCheckAgainButton();
