#pragma once

// One case: its summary, and once accepted the dispute file as the arbitrator needs it and the
// recommendation editor, which saves a draft and then sends it.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/arbitration/domain/arbitration_records.h"

class DisputeMediaCache;
class DomainPanel;
class GoldCtaButton;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;

namespace arbitration {

class ArbPageBody;
class ArbTextInput;

// One picture of the file: who put it there and its address.
struct ArbMediaTile {
    QString by;
    QString url;
};
// The evidence with an address (by its uploader), then the inspection media with one (by the
// buyer), in file order.
std::vector<ArbMediaTile> arbMediaTiles(const DisputeFile& file);

// The complaint, the parties' messages and the pictures of one dispute file.
QWidget* buildDisputeFileView(const DisputeFile& file, std::shared_ptr<DisputeMediaCache> media);

class RecommendationEditor : public QWidget {
    Q_OBJECT
public:
    RecommendationEditor(di::ProviderContainer& c, QString disputeId, QWidget* parent = nullptr);
    bool busy() const { return busy_; }
    // The buyer's share as the slider holds it.
    double buyerShare() const { return buyerShare_; }

private:
    void apply(const di::AsyncValue<std::optional<ArbitratorRecommendation>>& value);
    void showReadOnly(const ArbitratorRecommendation& r);
    void showEditor(const std::optional<ArbitratorRecommendation>& r);
    // Fills the inputs from the stored draft once per editor.
    void seed(const std::optional<ArbitratorRecommendation>& r);
    void setShare(double share);
    void setBusy(bool busy);
    QCoro::Task<void> save(bool send);
    void buildForm();

    di::ProviderContainer* container_;
    QString disputeId_;
    QStackedWidget* stack_;
    QWidget* editorPage_;
    QWidget* readOnlyPage_;
    QWidget* form_ = nullptr;
    DomainPanel* editorPanel_ = nullptr;
    ArbTextInput* summary_ = nullptr;
    ArbTextInput* opinion_ = nullptr;
    ArbTextInput* agreed_ = nullptr;
    ArbTextInput* disputed_ = nullptr;
    ArbTextInput* shipping_ = nullptr;
    QLabel* refund_ = nullptr;
    QLabel* shareValue_ = nullptr;
    QSlider* slider_ = nullptr;
    QPushButton* saveDraft_ = nullptr;
    GoldCtaButton* send_ = nullptr;
    double buyerShare_ = 50;
    bool seeded_ = false;
    bool busy_ = false;
    di::Bindings bindings_{this};
};

class ArbitratorCaseScreen : public QWidget {
    Q_OBJECT
public:
    ArbitratorCaseScreen(di::ProviderContainer& c, QString disputeId, QWidget* parent = nullptr);
    RecommendationEditor* editor() const { return editor_; }

private:
    di::ProviderContainer* container_;
    QString disputeId_;
    ArbPageBody* body_;
    std::shared_ptr<DisputeMediaCache> media_;
    QPointer<RecommendationEditor> editor_;
    di::Bindings bindings_{this};
};

}  // namespace arbitration
