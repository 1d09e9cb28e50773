#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <QStyledItemDelegate>

#include <vector>

// One row of a custody list: a line card, a hand-off card with its button, or a movement.
struct CustodyCardRow {
    enum class Kind { line, handoff, movement };
    Kind kind = Kind::line;
    QString key;  // the line's inventory id or the hand-off's id
    QString title;
    QString subtitle;
};

class CustodyCardModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kSubtitleRole = Qt::UserRole + 1;
    static constexpr int kKeyRole = Qt::UserRole + 2;

    using QAbstractListModel::QAbstractListModel;
    void setRows(std::vector<CustodyCardRow> rows);
    const CustodyCardRow& at(int row) const { return rows_.at(std::size_t(row)); }
    // The hand-off buttons of every row; off while a receipt is under way.
    void setButtonsEnabled(bool enabled);
    bool buttonsEnabled() const { return buttonsEnabled_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<CustodyCardRow> rows_;
    bool buttonsEnabled_ = true;
};

// Paints the rows; a press on a hand-off's button is `buttonClicked`, on a line card `cardClicked`.
class CustodyCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    // Where a hand-off card's button sits in a row's rectangle.
    static QRect buttonRect(const QRect& row, Qt::LayoutDirection direction, const QString& label, const QFont& font);
    static QString buttonLabel();

Q_SIGNALS:
    void cardClicked(int row);
    void buttonClicked(int row);
};

// A list view of custody rows with its model and delegate.
class CustodyCardList : public QListView {
    Q_OBJECT
public:
    explicit CustodyCardList(QWidget* parent = nullptr);
    CustodyCardModel* cards() const { return model_; }
    CustodyCardDelegate* cardDelegate() const { return delegate_; }

private:
    CustodyCardModel* model_;
    CustodyCardDelegate* delegate_;
};

// The custody glyphs, drawn as outlines: a SIM card, a SIM card with an alert mark, a box.
enum class CustodyGlyph { simCard, simAlert, box };
QIcon custodyGlyphIcon(CustodyGlyph glyph);
