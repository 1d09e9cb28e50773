#pragma once

#include <QProxyStyle>

// The one style of every control the screens do not paint themselves: buttons, text fields,
// pickers, menus, tool tips and scroll bars, drawn from the palette of the look they sit in
// (so a light chat page gets light controls) over Fusion, whatever the desktop's own style.
// A widget's own style sheet still wins for the parts it names.
class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    AppStyle();

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Where a popup of the given geometry goes so it stays within `area` (both global).
QPoint keptInside(const QRect& popup, const QRect& area);

// A menu entry's text as Qt draws it so that every "&" shows as written: the texts are words
// ("Details & settings"), never mnemonics, which Qt would take the "&" for.
QString literalMenuText(const QString& text);

// Installs AppStyle as the application's style (once).
void installAppStyle();
