#pragma once

#include <QPointer>
#include <QWidget>

class AppText;
class LostAnswer;
class QPushButton;

// The one place a lost answer is shown: inside its page, its words, the hint and "Check again"
// (a real button, named for a reader and reached by the keyboard). Hidden while there is
// nothing to tell; it goes with its page, never into the window's message bar.
class LostAnswerView : public QWidget {
    Q_OBJECT
public:
    explicit LostAnswerView(LostAnswer* lost, QWidget* parent = nullptr);
    QPushButton* checkAgainButton() const { return again_; }

private:
    void refresh();
    QPointer<LostAnswer> lost_;
    AppText* words_;
    AppText* hint_;
    QPushButton* again_;
};
