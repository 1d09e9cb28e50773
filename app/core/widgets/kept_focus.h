#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// A page that rebuilds its rows while one of them holds the keyboard. Taken before the rows
// go, it lets the keyboard go quietly (passed down the rows being removed, it would land on
// the last and scroll the page to its end); `restore` gives it back to the new row of the same
// object name, else to the area's first control.
class KeptFocus {
public:
    explicit KeptFocus(QWidget* area);
    void restore();

private:
    QPointer<QWidget> area_;
    QString name_;
    bool had_ = false;
};
