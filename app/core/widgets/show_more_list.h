#pragma once

#include <QVariant>
#include <QWidget>
#include <functional>

class AppLinkButton;
class QVBoxLayout;

// A column that shows the first items and a "Show more (n)" button that reveals `step` more
// per tap. Rebuilding with another reset key starts again from the initial count; a new
// item count alone keeps what was revealed.
class ShowMoreList : public QWidget {
    Q_OBJECT
public:
    using ItemBuilder = std::function<QWidget*(int index)>;
    using SeparatorBuilder = std::function<QWidget*()>;

    ShowMoreList(int itemCount, ItemBuilder itemBuilder, int initialCount, int step = 10,
                 SeparatorBuilder separator = {}, QVariant resetKey = {}, QWidget* parent = nullptr);

    // Rebuilds with new items.
    void rebuild(int itemCount, ItemBuilder itemBuilder, QVariant resetKey);

    int shownCount() const { return shown_; }
    int visibleItemCount() const { return qMin(count_, shown_); }
    int hiddenCount() const { return qMax(0, count_ - shown_); }
    // Null while nothing is hidden.
    AppLinkButton* showMoreButton() const;
    QWidget* itemAt(int index) const;

    void showMore();

private:
    void fill();
    void retranslate();

    int count_;
    ItemBuilder builder_;
    int initial_;
    int step_;
    SeparatorBuilder separator_;
    QVariant resetKey_;
    int shown_;
    QVBoxLayout* items_;
    AppLinkButton* button_;
    QList<QWidget*> built_;
};
