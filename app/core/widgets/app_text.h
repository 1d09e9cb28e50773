#pragma once

#include <QWidget>

#include "app/core/theme/app_text_style.h"

// A painted text in one of the shared styles: one or more lines, an ellipsis or a shrink
// to fit when the room runs out, aligned by start and end so it follows the direction.
class AppText : public QWidget {
    Q_OBJECT
public:
    enum class Overflow { ellipsis, scaleDown };
    // Used when the style leaves the colour open.
    enum class ColorRole { textPrimary, textSecondary, textMuted };

    explicit AppText(const QString& text = QString(), const AppTextStyle& style = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setStyle(const AppTextStyle& style);
    const AppTextStyle& style() const { return style_; }
    void setMaxLines(int lines);
    int maxLines() const { return maxLines_; }
    void setOverflow(Overflow overflow);
    // Qt::AlignLeading, AlignHCenter or AlignTrailing, with any vertical flag.
    void setAlignment(Qt::Alignment alignment);
    void setFallbackColor(ColorRole role);

    QColor effectiveColor() const;
    // What the text would need on one line at its full size.
    qreal naturalWidth() const;
    // The factor the text is drawn at (below 1 when shrunk to fit).
    qreal fitScale() const;
    // How many lines the text takes at the current width, after the line limit.
    int lineCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return maxLines_ > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    qreal lineHeightPx(const QFont& font) const;
    QStringList linesFor(qreal width, const QFont& font) const;

    QString text_;
    AppTextStyle style_;
    int maxLines_ = 1;
    Overflow overflow_ = Overflow::ellipsis;
    Qt::Alignment alignment_ = Qt::AlignLeading | Qt::AlignVCenter;
    ColorRole fallback_ = ColorRole::textPrimary;
};

// Wrapped text inside scrolling pages: the scroll area sizes its page by size hints, so the
// text keeps a minimum height that fits its lines at the width it was given.
class WrappingAppText : public AppText {
    Q_OBJECT
public:
    using AppText::AppText;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
