#pragma once

#include <QStringList>

#include "app/core/widgets/laid_out_button.h"

class AppText;

// One choice of a sheet: a rounded row with an optional icon at the reading start, a bold
// title and the lines under it, all from the start edge and wrapped to the row's width. It is
// one button (its text, every line, is what a screen reader says); Enter and Space choose it.
class ChoiceRowButton : public LaidOutButton {
    Q_OBJECT
public:
    ChoiceRowButton(const QString& title, const QStringList& lines, QStringView icon = {}, QWidget* parent = nullptr);

    AppText* titleText() const { return title_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AppText* title_;
};
