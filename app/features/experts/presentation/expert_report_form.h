#pragma once

// The sheet in which the expert writes and sends the report of one request. It shows the
// flow's state; the flow does the work.

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/experts/presentation/expert_report_flow.h"

class ModalOverlay;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QVBoxLayout;

namespace experts {

// True once the report was sent or the final view was closed with one of its buttons; nothing
// when the sheet was dismissed.
QCoro::Task<std::optional<bool>> showExpertReportForm(QWidget* context, di::ProviderContainer& c, insp::InspectionRequest request);

class ExpertReportForm : public QWidget {
    Q_OBJECT
public:
    // `withHint`: the "video is best" hint may show once the form is up.
    ExpertReportForm(di::ProviderContainer& c, insp::InspectionRequest request, ModalOverlay* sheet, bool withHint = true,
                     QWidget* parent = nullptr);
    // With the services given (scenes).
    ExpertReportForm(di::ProviderContainer& c, insp::InspectionRequest request, ExpertReportDeps deps, ModalOverlay* sheet, bool withHint,
                     QWidget* parent = nullptr);
    ~ExpertReportForm() override;
    ExpertReportFlow& flow() { return *flow_; }

private:
    void render();
    void renderForm(QVBoxLayout* col);
    void renderFinal(QVBoxLayout* col);
    void closeWith(bool value);
    QCoro::Task<void> showHint();
    QCoro::Task<void> save();

    di::ProviderContainer* container_;
    ModalOverlay* sheet_;
    std::unique_ptr<ExpertReportFlow> flow_;
    QVBoxLayout* column_;
    QPlainTextEdit* what_;
    QPlainTextEdit* defects_;
    QPlainTextEdit* advice_;
    bool renderPending_ = false;
};

}  // namespace experts
