#pragma once

// What the freelance pages and sheets share: tone colours, the sheet frame with its fields,
// error line and busy button, the floating button and the scrolling list body.

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "app/features/freelance/domain/freelance_rules.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

class AppText;
class GoldCtaButton;
class ModalOverlay;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace freelance_ui {

inline constexpr QRgb kSuccess = 0xFF4DD2B5;
inline constexpr QRgb kWarning = 0xFFE5B347;
inline constexpr QRgb kDanger = 0xFFE26B6B;
inline constexpr QRgb kSheet = 0xFF15131A;

// None keeps the component's own colours.
std::optional<QColor> toneColor(FreelanceTone tone);
using workspace_ui::errorLine;
using workspace_ui::field;
using workspace_ui::floatingButton;
using workspace_ui::setBusy;
using workspace_ui::setError;
using workspace_ui::sheetBody;
using workspace_ui::text;
// An amount, always laid out left to right (also inside right-to-left pages).
AppText* amountText(const QString& value, qreal size, int weight, std::optional<QColor> color = std::nullopt);

// A modal sheet on the dark sheet colour that takes the height it needs, up to the window's.
ModalOverlay* openSheet(QWidget* context, const std::function<QWidget*(ModalOverlay*)>& build);
// A label over a field of a few lines.
QPlainTextEdit* area(QVBoxLayout* column, const QString& label, const QString& objectName, int lines);
// A switch with its label and an optional line under it.
QCheckBox* toggle(QVBoxLayout* column, const QString& label, const QString& objectName, bool on, const QString& line = QString());
// A vertically scrolling page body with room at its end for the floating button.
QScrollArea* listPage(QVBoxLayout** column);

}  // namespace freelance_ui

namespace di {
class ProviderContainer;
}

namespace freelance_ui {

// A page's top row: back, the title, a refresh button named `refreshName` (F5 too).
QWidget* pageBar(di::ProviderContainer& c, QWidget* page, const QString& title, const QString& refreshName, std::function<void()> refresh);

// Where a page shows its one provider: a spinner until the first answer; after that, what is
// shown stays while a reload runs, and the next answer (a list or the failure) replaces it.
class FreelanceBodySlot : public QWidget {
    Q_OBJECT
public:
    explicit FreelanceBodySlot(QWidget* parent = nullptr);
    void place(QWidget* next);
    void showSpinnerUnlessShown();
    bool hasContent() const { return content_; }
    // The failure message with a retry, the cloud-off icon and the given text.
    void showFailure(const QString& text, std::function<void()> retry, const QString& name);

private:
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    bool content_ = false;
};

}  // namespace freelance_ui

namespace freelance_ui {

// A sheet with one main button that runs one write: busy while it runs (the button shows a
// ring and takes no press), every failure caught and shown as `failureText` gives it, and on
// success `done` runs (also when the sheet has closed meanwhile) and the sheet closes.
class FreelanceWriteSheet : public QWidget {
    Q_OBJECT
public:
    FreelanceWriteSheet(ModalOverlay* overlay, QWidget* parent = nullptr) : QWidget(parent), overlay_(overlay) {}

protected:
    // The main button and what a press does (its checks, then `write`).
    void setMainButton(GoldCtaButton* button, std::function<void()> press);
    void setErrorLine(QLabel* line) { error_ = line; }
    void showError(const std::optional<QString>& text);
    QCoro::Task<> write(std::function<QCoro::Task<>()> call, std::function<void()> done,
                        std::function<QString(std::exception_ptr)> failureText);
    bool busy() const { return busy_; }

private:
    void refreshButton();

    ModalOverlay* overlay_;
    GoldCtaButton* button_ = nullptr;
    QLabel* error_ = nullptr;
    std::function<void()> press_;
    bool busy_ = false;
};

}  // namespace freelance_ui

#include "app/core/widgets/painted_card_list.h"

namespace freelance_ui {

// One row of the workspace lists: a title, the value at its end, an optional line; a click
// anywhere on it (or Enter on the row) opens it.
struct FreelanceTile {
    QString key;
    QString title;
    QString value;
    std::optional<QString> subtitle;
    std::optional<QColor> tone;
    std::function<void()> open;
};

class FreelanceTileList : public PaintedCardList {
    Q_OBJECT
public:
    explicit FreelanceTileList(QWidget* parent = nullptr);
    void setTiles(std::vector<FreelanceTile> tiles);
    // Opens the tile named `key` as a press on it does; false when there is none.
    bool open(const QString& key);

private:
    QHash<QString, std::function<void()>> open_;
};

}  // namespace freelance_ui
