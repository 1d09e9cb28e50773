#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

// A small fully rounded status pill in one colour, with an optional icon before the label.
class StatePill : public QWidget {
    Q_OBJECT
public:
    StatePill(const QString& label, const QColor& color, const QIcon& icon = QIcon(), QWidget* parent = nullptr);

    void setLabel(const QString& label);
    // The label as drawn: the words as given (capitals would read as a code in English).
    QString shownLabel() const { return label_; }
    QColor color() const { return color_; }
    // Where the icon and the label are drawn, in this widget's coordinates.
    QRectF iconRect() const;
    QRectF labelRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString label_;
    QColor color_;
    QIcon icon_;
};
