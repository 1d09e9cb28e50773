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
#include "app/features/cashpoint/domain/ccash_records.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"

class QCheckBox;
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
    explicit CcashShiftSettingsSheet(di::ProviderContainer& c, class ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<> save(bool value);

private:
    di::ProviderContainer* container_;
    QPointer<ModalOverlay> overlay_;
    QVBoxLayout* slot_;
    QWidget* body_ = nullptr;
    bool saving_ = false;
    di::Bindings bindings_{this};
};
