#pragma once

// The market's long lists (purchases, sales, requests): one model of rows and one painted
// delegate; a row may carry a thumbnail and a trailing icon button that is hit-tested.

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QListView>
#include <QSet>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ImageCache;

struct CreatorRow {
    QString id;
    QString title;
    QString line1;
    QString line2;
    QString trailingText;            // small grey text at the end
    std::optional<QString> thumbnail;  // shows a thumbnail slot when set (https or a play icon)
    QString actionIcon;              // a trailing icon button when not empty
    bool actionEnabled = true;
    QString actionTip;
    bool chevron = false;
};

class CreatorRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, ThumbnailRole };
    explicit CreatorRowModel(std::shared_ptr<ImageCache> images, QObject* parent = nullptr);
    void setRows(std::vector<CreatorRow> rows);
    const std::vector<CreatorRow>& rows() const { return rows_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<CreatorRow> rows_;
    std::shared_ptr<ImageCache> images_;
    mutable QHash<QString, QImage> thumbs_;
    mutable QSet<QString> asked_;
};

class CreatorRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The trailing button's box inside a row's rectangle.
    static QRect actionRect(const QRect& item, bool chevron, Qt::LayoutDirection direction);
};

class CreatorRowList : public QListView {
    Q_OBJECT
public:
    CreatorRowList(std::shared_ptr<ImageCache> images, std::function<void(int row)> onTap, std::function<void(int row)> onAction = {},
                   QWidget* parent = nullptr);
    CreatorRowModel* rowModel() const { return model_; }
    void setRows(std::vector<CreatorRow> rows);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    CreatorRowModel* model_;
    std::function<void(int)> onTap_;
    std::function<void(int)> onAction_;
};
