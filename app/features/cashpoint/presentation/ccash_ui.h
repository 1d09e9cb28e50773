#pragma once

// What the cash point's pages and sheets share: colours, recurring texts, sheet frames,
// labelled fields and the busy button, and the painted row list of the long lists.

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QListView>
#include <QString>
#include <QStyledItemDelegate>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

class AppText;
class GoldCtaButton;
class ModalOverlay;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace di {
class ProviderContainer;
}

class PaintedCardList;

namespace ccash_ui {

inline constexpr QRgb kSuccess = 0xFF4DD2B5;
inline constexpr QRgb kWarning = 0xFFE59B47;
inline constexpr QRgb kDanger = 0xFFE26B6B;
inline constexpr QRgb kSheet = 0xFF15131A;

using workspace_ui::text;
// "ar" or "en", for the server's refusal texts.
QString languageCode();

QString loadFailedText();
QString saveFailedText();
QString invalidAmountText();
QString noEntriesText();

// A sheet on the dark sheet colour; `build` makes its content (padded 16 by the caller's column).
ModalOverlay* openSheet(QWidget* context, const std::function<QWidget*(ModalOverlay*)>& build);
// The workspace sheet pieces: the padded column, a labelled field, the error line's text and the
// busy main button.
using workspace_ui::field;
using workspace_ui::setBusy;
using workspace_ui::setError;
using workspace_ui::sheetBody;
// A field's trimmed text, none when nothing is left.
std::optional<QString> trimmedOrNone(const QLineEdit* field);
// The error line of a sheet (hidden while empty).
QLabel* errorLine(QColor color = QColor::fromRgba(kDanger));
// The same with the owner's step as the action, run only while the owner lives.
template <class S>
void setBusyStep(GoldCtaButton* button, bool busy, S* owner, QCoro::Task<> (S::*step)()) {
    QPointer<S> self = owner;
    setBusy(button, busy, [self, step] {
        if (!self) return;
        auto t = (self.data()->*step)();
        Q_UNUSED(t);
    });
}

// The frame of a cash point page on `page`: the workspace frame with its title and target, a
// refresh button named `refreshName` (F5 too) that runs `refresh`, and the floating button.
void pageFrame(di::ProviderContainer& c, QWidget* page, const QString& title, const QString& currentKey, QWidget* body, const QString& refreshName,
               std::function<void()> refresh, QWidget* floatingButton = nullptr);
// Fixed vertical room between a page's blocks.
QWidget* gap(int height = 8);
// A plain-text label that reads left to right in both languages (amounts, codes, links).
QLabel* ltrLabel(const QString& value, int px, int weight, const QColor& color);
// A page's floating button.
QPushButton* floatingButton(const QString& name, const QString& label, const char16_t* icon);
// A page's painted list of cards, as tall as its cards inside the page's scrolling; Enter on a
// card presses its button `enterPrefix` + the card's id (the key after `cardPrefix`).
PaintedCardList* pageCardList(const QString& name, const QString& accessibleName, const QString& cardPrefix, const QString& enterPrefix);

}  // namespace ccash_ui

// One row of a painted list, drawn as the workspace's row cards.
struct CcashTileRow {
    QString key;  // a stable name ("shift_<id>") for tests and accessibility
    QString title;
    QString subtitle;
    std::optional<QString> trailing;
    QString icon;
    std::optional<QColor> color;
    bool tappable = false;
};

class CcashTileModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(std::vector<CcashTileRow> rows);
    const std::vector<CcashTileRow>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Empty room under the last row, so it scrolls clear of a button floating over the list.
    void setEndRoom(int px) { endRoom_ = px; }
    int endRoomOf(int row) const { return row == rowCount() - 1 ? endRoom_ : 0; }

private:
    std::vector<CcashTileRow> rows_;
    int endRoom_ = 0;
};

class CcashTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CcashTileList : public QListView {
    Q_OBJECT
public:
    explicit CcashTileList(std::function<void(int row)> onTap, QWidget* parent = nullptr);
    void setRows(std::vector<CcashTileRow> rows);
    void setEndRoom(int px) { model_->setEndRoom(px); }
    const std::vector<CcashTileRow>& rows() const { return model_->rows(); }
    // The row named `key`, or -1.
    int rowOf(const QString& key) const;
    // Taps the row named `key` as a click would; false when there is none or it is not tappable.
    bool tap(const QString& key);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    CcashTileModel* model_;
    std::function<void(int)> onTap_;
};
