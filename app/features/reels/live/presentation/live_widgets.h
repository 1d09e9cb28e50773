#pragma once

// Small building blocks shared by the studio, promotion, Pro and live screens.

#include <QPointer>
#include <QString>
#include <QStringView>

#include <qcoro/qcorotask.h>

class QAbstractButton;
class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;
struct AppConfirmDialogOptions;

namespace live_ui {

QLabel* label(const QString& text, int px, bool bold, QWidget* parent = nullptr);
QLabel* mutedLabel(const QString& text, int px, QWidget* parent = nullptr);
QWidget* spinner(QWidget* parent = nullptr);
QAbstractButton* segment(QStringView icon, QWidget* parent);
QPushButton* filledButton(QWidget* parent, const char* colour = "#D9B45A", const char* text = "#15131A");
QFrame* divider();
// Removes every item but the last `keep` ones.
void clearLayout(QBoxLayout* layout, int keep = 0);
// The shared yes-or-no dialog with its confirm button named `confirmKey`.
QCoro::Task<bool> confirm(QPointer<QWidget> context, AppConfirmDialogOptions options, QString confirmKey);

}  // namespace live_ui
