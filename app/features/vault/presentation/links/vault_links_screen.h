#pragma once

// The user's working share links, and the public page of a link as its recipient sees it.

#include <QAbstractListModel>
#include <QDate>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/features/vault/domain/vault_records.h"
#include "app/features/vault/presentation/arrange/vault_row_paint.h"

class QLineEdit;
class QPushButton;
class QStackedLayout;
class VaultAppBar;
class VaultThumbCache;
namespace di {
class ProviderContainer;
}

// The abbreviated month and day ("Mar 5" / "٥ مارس").
QString vaultShortDay(QDate day, bool arabic);
// "Opened n times", then the end day and the password mark when there are any.
QString vaultShareSubtitle(const VaultShare& share, bool arabic);
// Only plain web addresses of a shared page are fetched.
bool vaultSharedUrlAllowed(const QString& url);

// A list view whose rows report taps with the point, so a row's own button can be told apart.
class VaultTapList : public QListView {
    Q_OBJECT
public:
    explicit VaultTapList(QWidget* parent = nullptr);
    std::function<void(int row, QPoint pos, QRect rect)> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class VaultLinksModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole + 1, SubtitleRole };
    using QAbstractListModel::QAbstractListModel;
    void setShares(std::vector<VaultShare> shares);
    const std::vector<VaultShare>& shares() const { return shares_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<VaultShare> shares_;
};

class VaultLinksDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The "Stop" button of a row, mirrored for right-to-left.
    static QRect stopRect(const QRect& row, Qt::LayoutDirection dir);
};

class VaultLinksScreen : public QWidget {
    Q_OBJECT
public:
    explicit VaultLinksScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    QCoro::Task<> load();
    QCoro::Task<> stop(VaultShare share);
    void copy(const VaultShare& share);
    const std::optional<std::vector<VaultShare>>& shares() const { return shares_; }
    VaultTapList* list() const { return list_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void rebuild();
    di::ProviderContainer* container_;
    std::optional<std::vector<VaultShare>> shares_;
    std::exception_ptr error_;
    class VaultStateStack* body_;
    VaultTapList* list_;
    VaultLinksModel* model_;
};

class VaultSharedModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setItems(std::vector<VaultSharedItem> items);
    const std::vector<VaultSharedItem>& items() const { return items_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<VaultSharedItem> items_;
};

class VaultSharedDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    VaultSharedDelegate(const VaultSharedModel* model, std::shared_ptr<VaultThumbCache> thumbs, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static QRect downloadRect(const QRect& row, Qt::LayoutDirection dir);
    VaultThumbPainter thumbs;

private:
    const VaultSharedModel* model_;
};

class VaultSharedScreen : public QWidget {
    Q_OBJECT
public:
    VaultSharedScreen(di::ProviderContainer& container, QString token, QWidget* parent = nullptr);
    QCoro::Task<> load(std::optional<QString> password = std::nullopt);
    // A paper's file, saved where the user chooses.
    QCoro::Task<> download(int index);
    // An image full screen; other papers are saved like the download button.
    QCoro::Task<> open(int index);
    const std::optional<VaultSharedPage>& page() const { return page_; }
    bool busy() const { return busy_; }
    const QString& token() const { return token_; }

private:
    void rebuild();
    di::ProviderContainer* container_;
    QString token_;
    std::optional<VaultSharedPage> page_;
    std::exception_ptr error_;
    bool busy_ = false;
    VaultAppBar* bar_;
    VaultStateStack* body_;
    QWidget* content_;
    class QLabel* owner_;
    QWidget* passwordForm_;
    QLineEdit* password_;
    QPushButton* openButton_;
    VaultTapList* list_;
    class QLabel* empty_;  // a page that shares no paper says so in the list's place
    VaultSharedModel* model_;
};
