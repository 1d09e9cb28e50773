#pragma once

// The deals' filter in the chat home's list (its row after the archived row): one choice of
// four ("Needs you", "Active", "Finished", "All"), each a real button in an exclusive group, so
// a reader hears them as radio buttons named by their labels, and Space, Enter or the arrows
// choose.

#include <QWidget>

#include "app/features/chat/presentation/home/chat_home_model.h"

class QAbstractButton;
class QButtonGroup;

class ChatDealsFilterRow : public QWidget {
    Q_OBJECT
public:
    explicit ChatDealsFilterRow(QWidget* parent = nullptr);
    // The choice in force and the count "Needs you" shows; the buttons stay (and keep the keyboard).
    void setContent(DealsFilter chosen, int needsYou);
    QAbstractButton* button(DealsFilter f) const;
    // Its labels in order, as the list's row is heard.
    QString shownWords() const;

Q_SIGNALS:
    void filterPicked(DealsFilter filter);

private:
    void restyle();
    QButtonGroup* group_;
};
