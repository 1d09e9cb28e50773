#pragma once

#include <QWidget>

#include <exception>
#include <functional>

class QLabel;
class QStackedLayout;

// The body every vault list page switches between: a spinner until something is loaded,
// the error view with its retry while there is only an error, the empty text, or the
// content. Data already shown wins over a later error.
class VaultStateStack : public QWidget {
    Q_OBJECT
public:
    // An empty `emptyText` means the page has no empty state of its own.
    VaultStateStack(QWidget* content, const QString& emptyText, QWidget* parent = nullptr);

    enum class Showing { loading, error, empty, content };
    // Picks what to show: an error without data, no data yet, no entries, or the content.
    Showing show(bool loaded, bool empty, std::exception_ptr error, std::function<void()> retry);
    Showing showing() const { return showing_; }
    QLabel* emptyLabel() const { return emptyLabel_; }

private:
    QStackedLayout* stack_;
    QWidget* spinner_;
    QWidget* errorHost_;
    QWidget* empty_;
    QLabel* emptyLabel_;
    QWidget* content_;
    Showing showing_ = Showing::loading;
};
