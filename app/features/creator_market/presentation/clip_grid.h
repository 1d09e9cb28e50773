#pragma once

// The market's grid of listings: one model of cards and one painted tile, in a list view that
// lays out two columns (a cell's width is 0.62 of its height) and grows to its rows, so it sits
// inside the page's own scrolling. The strip form is one row that scrolls sideways.

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/features/creator_market/domain/creator_records.h"

class ImageCache;

struct ClipTileItem {
    ClipCard card;
    QString footer;  // under the prices; empty for none
    bool footerWarning = false;
};

// The tile's texts, apart from painting (tested as a table).
struct ClipTileTexts {
    QString shapePill;   // shape and duration, joined by " · "
    QString demandPill;  // "3 want it"
    QString expertPill;
    QString title;
    QString copyLine;
    QString exclusiveLine;
};
ClipTileTexts clipTileTexts(const ClipCard& card);

class ClipGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, KeyRole, ItemRole, ThumbnailRole };

    explicit ClipGridModel(std::shared_ptr<ImageCache> images, QObject* parent = nullptr);
    void setItems(std::vector<ClipTileItem> items);
    const std::vector<ClipTileItem>& items() const { return items_; }
    // A tile's texts, made once per row and language.
    const ClipTileTexts& texts(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void requestThumbnail(int row) const;

    std::vector<ClipTileItem> items_;
    mutable std::vector<std::optional<ClipTileTexts>> texts_;
    mutable bool textsEnglish_ = false;
    std::shared_ptr<ImageCache> images_;
    mutable QHash<QString, QImage> thumbnails_;
    mutable QSet<QString> asked_;
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

class ClipTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ClipGridView : public QListView {
    Q_OBJECT
public:
    enum class Form { grid, strip };
    ClipGridView(std::shared_ptr<ImageCache> images, Form form, std::function<void(const QString& id)> onTap,
                 QWidget* parent = nullptr);
    ClipGridModel* gridModel() const { return model_; }
    void setItems(std::vector<ClipTileItem> items);
    // The cell of a tile, for tests and tools.
    QSize cellSize() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void relayout();
    ClipGridModel* model_;
    Form form_;
};
