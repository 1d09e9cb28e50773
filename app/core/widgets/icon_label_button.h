#pragma once

#include <QColor>
#include <QPushButton>

// A push button that shows a named icon (app_symbols.h) beside its text as one group, the icon
// at the reading start, in either direction. Qt's own icon on a push button drifts away from
// its text right to left (the label's alignment is mirrored twice), so screens use this one.
// Everything else is the push button's: panel, hover, focus, disabled look, Space and Enter,
// style sheets, and the accessible name, which is the text.
class IconLabelButton : public QPushButton {
    Q_OBJECT
public:
    IconLabelButton(QStringView iconName, const QString& text, QWidget* parent = nullptr);
    // As QPushButton's own, for an icon given the push button's way (setIcon, symbols::setButtonIcon).
    explicit IconLabelButton(QWidget* parent = nullptr);
    explicit IconLabelButton(const QString& text, QWidget* parent = nullptr);

    // "" shows the text alone (or the push button's own icon(), when one is set).
    void setIconName(QStringView name);
    const QString& iconName() const { return iconName_; }
    // By default the icon takes the text's colour (and its disabled shade).
    void setIconColor(const QColor& color);
    // Where the group stands: Qt::AlignHCenter (the default; Qt::AlignLeading for a radio or
    // check mark, a choice row) or Qt::AlignLeading (a row of a list).
    void setContentAlignment(Qt::Alignment alignment);

    // Where the icon and the text are painted (the icon's is empty without one).
    QRect iconRect() const;
    QRect labelRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Parts {
        QRect icon;
        QRect label;
        QString shownText;
    };
    Parts parts() const;
    bool hasIcon() const;
    int gap() const;

    QString iconName_;
    QColor iconColor_;
    Qt::Alignment alignment_ = Qt::AlignHCenter;
};
