#pragma once

// What the inspection and shipping screens share: cards, texts and buttons in the deal page's
// look, and a list pane that shows loading, a message with its retry, or a column of cards.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/features/inspections/domain/insp_rules.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"

class QFrame;
class QLabel;
class QLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace insp {

using Tone = deal_page::Tone;
using Style = deal_page::Control::Style;

QFrame* inspCard(const QString& key, Tone tone, QWidget* parent = nullptr);
QLabel* inspText(const QString& value, QWidget* parent = nullptr, bool bold = false, std::optional<Tone> tone = std::nullopt,
                 const QString& key = {});
QPushButton* inspButton(const QString& key, const QString& label, Style style, const QString& icon, QWidget* parent,
                        bool enabled = true, bool spinner = false, Tone tone = Tone::neutral);
// How long the expert's inspections take: a timer icon and the bold small gold line, keyed
// `key`; none without a measured speed. `own`: the expert's own wording.
QWidget* expertSpeedLine(const std::optional<ExpertSpeed>& speed, bool own, const QString& key, QWidget* parent = nullptr);
// Removes and deletes every item of a layout.
void inspClear(QLayout* layout);
// Shows at once what was added to a layout since it was cleared (not waiting for the event loop),
// leaving alone what was hidden on purpose.
void inspShowAdded(QLayout* layout);
// Shows a message bar in the window of `context`.
void inspSnack(QWidget* context, const QString& text);

// A scrolling page body: a centred spinner, a centred message with an optional retry, or the
// cards it is given (the previous ones stay while a reload runs).
class InspListPane : public QWidget {
    Q_OBJECT
public:
    explicit InspListPane(QWidget* parent = nullptr);
    void showLoading();
    void showMessage(const QString& text, std::function<void()> retry = {});
    // Clears the column and hands it to `fill`; `bottomRoom` is the space kept at the end.
    void showCards(const std::function<void(QVBoxLayout*)>& fill, int bottomRoom = 24);
    QScrollArea* scrollArea() const { return scroll_; }

private:
    QScrollArea* scroll_;
    QVBoxLayout* column_;
};

}  // namespace insp
