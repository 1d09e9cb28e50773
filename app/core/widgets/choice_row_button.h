#pragma once

#include <QPushButton>
#include <QStringList>

class AppText;

// One choice of a sheet: a rounded row with an optional icon at the reading start, a bold
// title and the lines under it, all from the start edge and wrapped to the row's width. It is
// one button (its text, every line, is what a screen reader says); Enter and Space choose it.
class ChoiceRowButton : public QPushButton {
    Q_OBJECT
public:
    ChoiceRowButton(const QString& title, const QStringList& lines, QStringView icon = {}, QWidget* parent = nullptr);

    AppText* titleText() const { return title_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AppText* title_;
};
