#pragma once

// "My team": the point's workers with their codes and permissions, enabling and disabling
// them, what they did lately, and the sheet that adds or edits one.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <set>

#include "app/core/di/provider_scope.h"
#include "app/features/cashpoint/domain/ccash_records.h"

class GoldCtaButton;
class PaintedCardList;
struct PaintedCard;
class ModalOverlay;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace ccash {

QString workerPermLabel(WorkerPerm p);
// The granted permissions joined with " · ", none when it grants nothing.
std::optional<QString> workerPermsLine(const CcashWorker& w);
// " · "-joined name and action of one log row.
QString workerActionLine(const CcashWorkerAction& a);

// A worker as a painted card: name, the disabled tag, the code, the permissions and the buttons.
PaintedCard ccashWorkerCard(const CcashWorker& w);

class CcashWorkersScreen : public QWidget {
    Q_OBJECT
public:
    explicit CcashWorkersScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    // The text of a failed worker list.
    static QString errorText(std::exception_ptr error);
    void refresh();
    ModalOverlay* showWorkerSheet(std::optional<CcashWorker> worker = std::nullopt);
    QCoro::Task<> toggle(CcashWorker worker);

    PaintedCardList* workersList() const { return list_; }

private:
    void fillList(const std::vector<CcashWorker>& workers);
    QWidget* actionsBlock(const di::AsyncValue<std::vector<CcashWorkerAction>>& v);
    void rebuild();

    di::ProviderContainer* container_;
    QVBoxLayout* slot_;
    QWidget* body_ = nullptr;
    PaintedCardList* list_ = nullptr;
    QVBoxLayout* actionsSlot_;
    QWidget* actionsBody_ = nullptr;
    di::Bindings bindings_{this};
};

class CcashWorkerSheet : public QWidget {
    Q_OBJECT
public:
    CcashWorkerSheet(di::ProviderContainer& c, std::optional<CcashWorker> worker, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<> submit();

private:
    void refresh();
    di::ProviderContainer* container_;
    std::optional<CcashWorker> worker_;
    QPointer<ModalOverlay> overlay_;
    QLineEdit* name_;
    QLineEdit* phone_;
    std::set<WorkerPerm> perms_;
    QLabel* error_;
    GoldCtaButton* save_;
    bool busy_ = false;
};

}  // namespace ccash
