#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <functional>

class MirroredGeometry;
class QLayout;
class QPainter;
class QRectF;
class QWidget;

// Small builders the contract screens share, so each screen reads as its layout.
namespace contract_ui {

// A label that wraps (when more than one line is allowed) at the given pixel size.
QLabel* text(const QString& value, qreal size, int weight = 400, QWidget* parent = nullptr, int maxLines = 6);
QLabel* mutedText(const QString& value, qreal size, QWidget* parent = nullptr, int maxLines = 6);
QLabel* colouredText(const QString& value, qreal size, const QColor& colour, int weight = 400, QWidget* parent = nullptr,
                     int maxLines = 6);
// A flat outlined button; `onClick` runs on click.
QPushButton* outlinedButton(const QString& label, std::function<void()> onClick, QWidget* parent = nullptr);
// A text button in gold.
QPushButton* textButton(const QString& label, std::function<void()> onClick, QWidget* parent = nullptr);
// A chip; `selected` draws it highlighted (the owner rebuilds with the new choice).
QPushButton* chip(const QString& label, bool selected, std::function<void()> onClick, QWidget* parent = nullptr);
// How a line too long for its box gives way: cut with an ellipsis, or drawn smaller, whole.
enum class CardTextFit { elide, scaleDown };
// One line of a painted card fitted to its box, which is given in left-to-right terms and
// mirrored by `g`. Returns the factor it was drawn at (1 unless scaled down).
qreal paintCardText(QPainter* p, const MirroredGeometry& g, const QRectF& logical, const QString& text, qreal size, int weight,
                    const QColor& colour, Qt::Alignment align = Qt::AlignLeading, CardTextFit fit = CardTextFit::elide);
// Removes and deletes every item of a layout (and the widgets in it).
void clearLayout(QLayout* layout);

}  // namespace contract_ui
