#pragma once

// The frame of a pushed chat page: a bar with a back button and the title, then a scrolling
// column, all in the chat look's colours.

#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

class ChatPageFrame : public QWidget {
    Q_OBJECT
public:
    ChatPageFrame(const QString& objectName, const QString& title, std::function<void()> back, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;
    // The scrolling column the page fills.
    QVBoxLayout* column() const { return column_; }
    QWidget* columnWidget() const { return columnWidget_; }
    // Removes and deletes everything in the column.
    void clearColumn();

private:
    void restyle();
    QWidget* bar_;
    QToolButton* back_;
    QLabel* title_;
    QScrollArea* scroll_;
    QWidget* columnWidget_;
    QVBoxLayout* column_;
};

// Small pieces the chat pages share.
namespace chat_ui {
QLabel* heading(const QString& text, QWidget* parent);
QLabel* body(const QString& text, QWidget* parent, bool muted = false);
// A full-width row button (icon glyph, label); `color` empty for the primary text colour.
QWidget* rowButton(const QString& key, const QString& glyph, const QString& label, std::function<void()> onTap,
                   QWidget* parent, const QColor& color = QColor(), bool chevron = false);
QWidget* card(QWidget* parent);
// The router's pop, safe when there is nothing to pop.
void popPage(QWidget* from);
}  // namespace chat_ui
