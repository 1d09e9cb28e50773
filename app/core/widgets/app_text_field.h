#pragma once

#include <QLineEdit>

#include "app/core/widgets/app_card.h"

class QTimer;

// The borderless one-line editor of AppTextField: bold text, a lighter hint, a gold cursor.
class AppNameLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AppNameLineEdit(QWidget* parent = nullptr);
    void setHint(const QString& hint);
    QString hint() const { return hint_; }
    QColor cursorColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QString hint_;
    QTimer* blink_;
    bool cursorOn_ = false;
};

// A name field inside a card: 12 on every side, a faint gold border, not elevated.
class AppTextField : public AppCard {
    Q_OBJECT
public:
    explicit AppTextField(const QString& hint, QWidget* parent = nullptr);
    AppNameLineEdit* editor() const { return editor_; }

private:
    AppNameLineEdit* editor_;
};
