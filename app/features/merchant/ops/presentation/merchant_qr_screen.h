#pragma once

// "Payment code": the counter codes and the per-sale codes, with their creation sheets.

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/widgets/qr_code_view.h"
#include "app/features/merchant/ops/domain/ops_records.h"

class QPushButton;
class QVBoxLayout;

namespace qr_page {
QString staticTitle(const MerchantStaticCode& code);
// "Fee paid by: ..." or none without a side.
std::optional<QString> feeLine(const MerchantStaticCode& code);
QString feeSideLabel(FeePayerSide side);
QString statusLabel(const QString& status);
QColor statusColor(const MerchantDynamicCode& code);
// The first row's title: the description, else the operation reference, else "—".
QString dynamicTitle(const MerchantDynamicCode& code);
QString statusLine(const MerchantDynamicCode& code);
bool showsQr(const MerchantDynamicCode& code);
// Cancelling needs the code to wait for payment and to have an id to name.
bool canCancel(const MerchantDynamicCode& code);
bool showsPayingNote(const MerchantDynamicCode& code);
QString payingNote();
// A typed amount in minor units: "1,250.5" is 125050; none for anything else.
std::optional<qint64> toMinor(const QString& text);
}  // namespace qr_page

// The per-sale codes, each QR encoded once per payload, when its card is first painted.
class DynamicCodesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setCodes(std::vector<MerchantDynamicCode> codes);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const MerchantDynamicCode& code(int row) const { return codes_[std::size_t(row)]; }
    // The code's matrix, or none when it shows no QR.
    const QrMatrix* matrix(int row) const;
    int encodedCount() const { return encoded_; }

private:
    std::vector<MerchantDynamicCode> codes_;
    mutable QHash<QString, std::optional<QrMatrix>> matrices_;  // by payload
    mutable int encoded_ = 0;
};

class DynamicCodeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kQrSide = 148;
    static constexpr int kGap = 8;
    explicit DynamicCodeDelegate(DynamicCodesModel* model, QObject* parent = nullptr);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where the card's cancel button is, in the view's coordinates; empty without one.
    QRect cancelRect(const QRect& card, Qt::LayoutDirection direction, int row) const;
    QRect qrRect(const QRect& card, int row) const;

private:
    int noteHeight(int width) const;
    DynamicCodesModel* model_;
};

// The per-sale list: one painted card per code; a press on a card's cancel button reports it.
class DynamicCodesView : public QListView {
    Q_OBJECT
public:
    explicit DynamicCodesView(QWidget* parent = nullptr);
    DynamicCodesModel* codes() const { return model_; }
    DynamicCodeDelegate* cards() const { return delegate_; }
    // The centre of a row's cancel button, for keyboard-free tests; none without one.
    std::optional<QPoint> cancelPoint(int row) const;

Q_SIGNALS:
    void cancelRequested(const MerchantDynamicCode& code);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect cancelRectOf(int row) const;
    DynamicCodesModel* model_;
    DynamicCodeDelegate* delegate_;
};

class MerchantQrScreen : public QWidget {
    Q_OBJECT
public:
    MerchantQrScreen(di::ProviderContainer& c, QPushButton* fab, QWidget* parent = nullptr);
    int tab() const { return tab_; }
    void setTab(int tab);

private:
    void buildList();
    void openSheet();
    di::ProviderContainer* c_;
    QPushButton* fab_;
    std::vector<QPushButton*> segments_;
    QVBoxLayout* listSlot_ = nullptr;
    QPointer<QWidget> list_;
    int tab_ = 0;
};

QWidget* makeMerchantQrScreen(di::ProviderContainer& c);

// The two creation sheets, opened over `context`.
void openCreateStaticCodeSheet(QWidget* context, di::ProviderContainer& c);
void openCreateDynamicCodeSheet(QWidget* context, di::ProviderContainer& c);
// Their content, for the screenshots and tests (closing goes through `close`).
QWidget* makeCreateStaticCodeSheet(di::ProviderContainer& c, std::function<void()> close);
QWidget* makeCreateDynamicCodeSheet(di::ProviderContainer& c, std::function<void()> close);
