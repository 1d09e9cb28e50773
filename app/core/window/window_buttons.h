#pragma once

// The buttons that link the windows: open the main window, and add a window's own icon to
// the desktop. Both take no space where they have nothing to offer.

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/window/app_window.h"

class GoldCtaButton;
class ModalOverlay;

// Nothing in the main window; elsewhere a 36 by 36 shield that opens the main window. A button,
// so a reader hears it as one and the keys press it as any other.
class OpenCorvelButton : public QAbstractButton {
    Q_OBJECT
public:
    OpenCorvelButton(AppWindow current, std::optional<QColor> background = std::nullopt, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Opens the maker's site; says so when the desktop has no browser to hand it to.
    static QCoro::Task<> open(QPointer<OpenCorvelButton> self);
    std::optional<QColor> background_;
    bool hovered_ = false;
};

// The label of the add-icon button and the sheet's title for `window`.
QString addWindowIconLabel(AppWindow window);

// Offers to add an icon that opens `window` directly. Hidden until the host answers that
// no such icon exists; hidden again once one is added.
class AddWindowIconButton : public QWidget {
    Q_OBJECT
public:
    enum class Form { labelled, compact };
    struct Colors {
        std::optional<QColor> foreground;
        std::optional<QColor> background;
    };

    // `key` names the widget for its caller ("chatAddIcon"); the button inside is
    // "addWindowIcon_" and the window's name.
    AddWindowIconButton(AppWindow window, Form form, Colors colors = {}, const QString& key = {}, QWidget* parent = nullptr);
    bool added() const { return added_; }
    QAbstractButton* button() const { return button_; }

private:
    static QCoro::Task<> askAdded(QPointer<AddWindowIconButton> self, AppWindow window);
    QCoro::Task<> open();
    void setAdded(bool added);

    AppWindow window_;
    bool added_ = true;
    QAbstractButton* button_;
};

// The sheet's content: preview, the window's name, title, description and "Add".
class AddWindowIconSheet : public QWidget {
    Q_OBJECT
public:
    AddWindowIconSheet(AppWindow window, ModalOverlay* sheet, QWidget* parent = nullptr);
    bool busy() const { return busy_; }

private:
    static QCoro::Task<> add(QPointer<AddWindowIconSheet> self, AppWindow window);

    AppWindow window_;
    QPointer<ModalOverlay> sheet_;
    GoldCtaButton* confirm_;
    bool busy_ = false;
};

// Opens the add-icon sheet; true when an icon was added.
QCoro::Task<bool> showAddWindowIconSheet(QWidget* context, AppWindow window);
