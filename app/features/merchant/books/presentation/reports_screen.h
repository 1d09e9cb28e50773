#pragma once

// "My reports": the trust level with its signals and the export of the whole deals table.
// Both panels also close the book's profit tab.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_container.h"

class QPushButton;
class QVBoxLayout;

// Nothing but a small gap while loading or after a failure; the titled panel once it arrives.
QWidget* makeMerchantTrustPanel(di::ProviderContainer& c);

class MerchantExportPanel : public QWidget {
    Q_OBJECT
public:
    explicit MerchantExportPanel(di::ProviderContainer& c, QWidget* parent = nullptr);
    bool busy() const { return busy_; }
    std::optional<int> rowCount() const { return rowCount_; }
    std::optional<QString> errorText() const { return error_; }
    // The button's action; a second press while one runs does nothing.
    void startExport();

private:
    static QCoro::Task<> run(QPointer<MerchantExportPanel> self, di::ProviderContainer* c);
    void render();

    di::ProviderContainer* container_;
    bool busy_ = false;
    std::optional<int> rowCount_;
    std::optional<QString> error_;
    QVBoxLayout* status_ = nullptr;
    QPushButton* button_ = nullptr;
};

QWidget* makeMerchantReportsScreen(di::ProviderContainer& c);
