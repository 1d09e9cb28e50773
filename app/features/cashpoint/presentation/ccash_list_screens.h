#pragma once

// The book, the customers and the shifts: one list frame, each list a painted model, with
// today's summary and the export above the book, the credit book above the customers and
// the shift settings beside the shifts.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/cashpoint/data/ccash_repositories.h"
#include "app/features/cashpoint/domain/ccash_records.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"

class GoldCtaButton;
class ModalOverlay;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QLabel;
class QVBoxLayout;

namespace platform {
class PrivateFiles;
class ShareService;
}  // namespace platform

namespace ccash {
// One row of each list as it is painted.
CcashTileRow bookRow(const CcashBookEntry& e, int index);
CcashTileRow customerRow(const CcashCustomer& c);
CcashTileRow shiftRow(const CcashShift& s);
// The summary's amount: the first key present, else "0".
QString summaryAmount(const json::Object& summary, std::initializer_list<const char*> keys);
// Hands the book's CSV on as "corvel-cash-book.csv" through a private copy that is removed
// once the hand-off is over. Returns the text to show, or none when it was shared or dismissed.
QCoro::Task<std::optional<QString>> shareBookCsv(std::shared_ptr<platform::PrivateFiles> files,
                                                 std::shared_ptr<platform::ShareService> share, QPointer<QWidget> host, QString csv);
}  // namespace ccash

struct CcashListOptions {
    QString title;
    QString currentKey;
    QString emptyText;
    std::function<void()> refresh;
    std::function<QWidget*()> header;        // made afresh for each list shown
    std::function<QWidget*()> actionButton;  // likewise
    QWidget* floatingButton = nullptr;
    std::function<void(const CcashTileRow&)> onTap;
};

class CcashListPage : public QWidget {
    Q_OBJECT
public:
    CcashListPage(di::ProviderContainer& c, CcashListOptions options, QWidget* parent = nullptr);
    void showLoading();
    void showError();
    void showRows(std::vector<CcashTileRow> rows);
    CcashTileList* list() const { return list_; }

private:
    void place(QWidget* next);
    CcashListOptions options_;
    QVBoxLayout* slot_;
    QWidget* body_ = nullptr;
    CcashTileList* list_ = nullptr;
};

class CcashBookScreen : public QWidget {
    Q_OBJECT
public:
    explicit CcashBookScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    CcashListPage* page() const { return page_; }

private:
    CcashListPage* page_;
    di::Bindings bindings_{this};
};

class CcashCustomersScreen : public QWidget {
    Q_OBJECT
public:
    explicit CcashCustomersScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    CcashListPage* page() const { return page_; }

private:
    std::vector<ccash::CcashCustomer> customers_;
    CcashListPage* page_;
    di::Bindings bindings_{this};
};

class CcashShiftsScreen : public QWidget {
    Q_OBJECT
public:
    explicit CcashShiftsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    CcashListPage* page() const { return page_; }

private:
    std::vector<ccash::CcashShift> shifts_;
    CcashListPage* page_;
    di::Bindings bindings_{this};
};

// Today's summary with the export button; an 8 px gap while it loads or when it failed.
class CcashBookSummaryHeader : public QWidget {
    Q_OBJECT
public:
    explicit CcashBookSummaryHeader(di::ProviderContainer& c, QWidget* parent = nullptr);
    QCoro::Task<> exportBook();

private:
    di::ProviderContainer* container_;
    QVBoxLayout* slot_;
    QWidget* body_ = nullptr;
    bool exporting_ = false;
    di::Bindings bindings_{this};
};

class CcashShiftSettingsSheet : public QWidget {
    Q_OBJECT
public:
    explicit CcashShiftSettingsSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<> save(bool value);

private:
    di::ProviderContainer* container_;
    QPointer<ModalOverlay> overlay_;
    QVBoxLayout* slot_;
    QWidget* body_ = nullptr;
    bool saving_ = false;
    di::Bindings bindings_{this};
};

namespace ccash {
// The wallet's name: its label unless blank, else "Bank account" or "Collection wallet".
QString walletName(const CcashWallet& w);
// "First in order · Cap 2,500.00 EGP · Room for 300.00 EGP"
QString walletInfoLine(const CcashWallet& w);
// Every wallet's id in the order shown, with the one at `index` moved by `delta`; none when
// the move leaves the list.
std::optional<std::vector<QString>> reorderedIds(const std::vector<CcashWallet>& wallets, int index, int delta);
// The plan's summary line.
QString planSummary(const RoutingPlan& plan);
}  // namespace ccash

// "My wallets": the point's wallets in their landing order and how money lands in them.
class CcashWalletsScreen : public QWidget {
    Q_OBJECT
public:
    explicit CcashWalletsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    QCoro::Task<> move(int index, int delta);
    QCoro::Task<> setCollection(ccash::CcashWallet wallet);
    QCoro::Task<> setOverflow(ccash::CcashWallet wallet);

private:
    void present(const di::AsyncValue<std::vector<ccash::CcashWallet>>& v);
    QWidget* card(const ccash::CcashWallet& w, int index);
    QCoro::Task<> runCardWrite(std::function<QCoro::Task<void>(std::shared_ptr<ccash::CcashOpsRepository>)> write);

    di::ProviderContainer* container_;
    std::vector<ccash::CcashWallet> wallets_;
    QVBoxLayout* slot_;
    QWidget* body_ = nullptr;
    di::Bindings bindings_{this};
};

class CcashCapSheet : public QWidget {
    Q_OBJECT
public:
    CcashCapSheet(di::ProviderContainer& c, ccash::CcashWallet wallet, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<> save(bool clear);

private:
    void refresh();
    di::ProviderContainer* container_;
    ccash::CcashWallet wallet_;
    QPointer<ModalOverlay> overlay_;
    QLineEdit* amount_;
    QLabel* error_;
    QPushButton* clear_;
    GoldCtaButton* save_;
    bool busy_ = false;
};

class CcashPreviewSheet : public QWidget {
    Q_OBJECT
public:
    CcashPreviewSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<> run();
    const std::optional<ccash::RoutingPlan>& plan() const { return plan_; }

private:
    void showPlan();
    di::ProviderContainer* container_;
    QPointer<ModalOverlay> overlay_;
    QLineEdit* amount_;
    QPushButton* check_;
    QLabel* error_;
    QVBoxLayout* planSlot_;
    QWidget* planBody_ = nullptr;
    std::optional<ccash::RoutingPlan> plan_;
    bool busy_ = false;
};
