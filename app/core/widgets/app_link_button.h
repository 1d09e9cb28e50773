#pragma once

#include <QAbstractButton>
#include <QColor>

#include "app/core/theme/app_text_style.h"

// A text link with a rounded touch area ("Retry", a section's "See all"): painted text,
// an optional trailing icon, a soft highlight on hover and press.
class AppLinkButton : public QAbstractButton {
    Q_OBJECT
public:
    AppLinkButton(const QString& text, const AppTextStyle& style, QWidget* parent = nullptr);

    void setTextStyle(const AppTextStyle& style);
    const AppTextStyle& textStyle() const { return style_; }
    // Shown after the text, at 18 pixels in the text's colour.
    void setTrailingIcon(const QIcon& icon);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AppTextStyle style_;
    QIcon trailing_;
};
