#pragma once

#include <QPushButton>

// A button drawn around a layout of its own (texts that wrap, an icon): as tall as its layout
// is for the width it gets, taken by the keyboard and pointed at as one control.
class LaidOutButton : public QPushButton {
    Q_OBJECT
public:
    explicit LaidOutButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
};
