#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QObject;

// A page that rebuilds its rows while one of them holds the keyboard. Taken before the rows
// go, it lets the keyboard go quietly as the row holding it is hidden (passed down the rows
// being removed, it would land on the last and scroll the page to its end); `restore` gives it
// back to the new row of the same object name, else to the area's first control. A control
// the rebuild leaves in place keeps the keyboard throughout: taken away and given back, it is
// told to a reader again with each rebuild.
class KeptFocus {
public:
    explicit KeptFocus(QWidget* area);
    ~KeptFocus();
    KeptFocus(const KeptFocus&) = delete;
    KeptFocus& operator=(const KeptFocus&) = delete;
    void restore();

private:
    QPointer<QWidget> area_;
    QString name_;
    bool had_ = false;
    std::unique_ptr<QObject> letGo_;
};
