#pragma once

#include "app/features/chat/presentation/media/chat_attachment_images.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "app/core/money/money_write.h"

#include "app/features/chat/domain/chat_attachment.h"
#include "app/features/ledger/data/chat_ledger_repository.h"

class LedgerAppBar;
class LedgerButton;
class QListView;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QLabel;
namespace di {
class ProviderContainer;
}

// The image attachments of a line's source message: objects read as chat attachments,
// entries the reader refuses (no id) left out, images only, at most two.
std::vector<ChatAttachment> ledgerLineImages(const std::optional<ChatLedgerMessageDto>& message);

// The rows of the page's line list: day separators and lines, in the server's order.
struct LedgerLineRow {
    bool separator = false;
    QString dayLabel;
    int line = -1;  // index into the page's lines
    std::optional<int> struckLine;  // for a strike line: the line it strikes, when on the page
};
std::vector<LedgerLineRow> ledgerLineRows(const ChatLedgerPageDto& page, bool en, const QDate& today = QDate::currentDate());

class LedgerLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    void setPage(const ChatLedgerPageDto& page, bool busy);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const ChatLedgerPageDto& page() const { return page_; }
    const LedgerLineRow& row(int i) const { return rows_[size_t(i)]; }
    bool busy() const { return busy_; }
    // The pictures of the lines' source messages.
    void setImages(std::shared_ptr<ChatAttachmentImages> images) { images_ = std::move(images); }
    ChatAttachmentImages* images() const { return images_.get(); }

private:
    std::shared_ptr<ChatAttachmentImages> images_;
    ChatLedgerPageDto page_;
    std::vector<LedgerLineRow> rows_;
    bool busy_ = false;
};

// Paints separators and note bubbles; clicks on "Approve" / "Not right" go to the handlers.
class LedgerLinesDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    std::function<void(const ChatLedgerLineDto&)> onApprove;
    std::function<void(const ChatLedgerLineDto&)> onReject;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// One page of the shared notebook.
class ChatLedgerPageScreen : public QWidget {
    Q_OBJECT
public:
    ChatLedgerPageScreen(di::ProviderContainer& container, QString pageId, QWidget* parent = nullptr);

    QCoro::Task<void> load(bool toEnd = false);
    // Runs one action under the busy flag; shows `done` and reloads on success.
    QCoro::Task<void> run(QCoro::Task<void> action, std::optional<QString> done = std::nullopt, bool toEnd = false);
    // "Settled": asks for (or confirms) the settle through its kept key; nothing while busy.
    QCoro::Task<void> settle(QString done);
    QCoro::Task<void> writeByHand(QString direction);
    QCoro::Task<void> rejectLine(ChatLedgerLineDto line);
    QCoro::Task<void> lineActions(ChatLedgerLineDto line);
    QCoro::Task<void> proofSheet();
    QCoro::Task<void> openProof(ChatLedgerProofFileDto file, bool share);
    QCoro::Task<void> deletePage();
    void remind();
    void menuAction(int item);

    const std::optional<ChatLedgerPageDto>& page() const { return page_; }
    bool busy() const { return busy_; }
    QPlainTextEdit* composerField() const { return composerField_; }
    // For tests: the recording's dialogs and bars.
    void setRecordingUi(std::shared_ptr<class LedgerRecordingUi> ui) { ui_ = std::move(ui); }

private:
    void rebuild();
    void setBusy(bool busy);
    void rebuildBanners();
    std::shared_ptr<ChatLedgerRepository> repo() const;

    di::ProviderContainer& container_;
    QString pageId_;
    std::optional<ChatLedgerPageDto> page_;
    std::exception_ptr loadError_;
    bool busy_ = false;
    MoneyWrite settle_;
    std::shared_ptr<class LedgerRecordingUi> ui_;

    LedgerAppBar* bar_ = nullptr;
    QToolButton* star_ = nullptr;
    QToolButton* menu_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QLabel* stateText_ = nullptr;
    QLabel* sentence_ = nullptr;
    QLabel* amount_ = nullptr;
    QLabel* uncounted_ = nullptr;
    QVBoxLayout* banners_ = nullptr;
    QListView* lines_ = nullptr;
    QLabel* empty_ = nullptr;
    LedgerLinesModel* model_ = nullptr;
    QWidget* composer_ = nullptr;
    QWidget* settleBox_ = nullptr;
    LedgerButton* settleButton_ = nullptr;
    QPlainTextEdit* composerField_ = nullptr;
    QWidget* theirs_ = nullptr;
    QWidget* mine_ = nullptr;
};
