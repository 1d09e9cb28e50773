#pragma once

// Listing one of the user's own clips: pick the clip (or upload a new one), then say what it
// is, set the prices and options, confirm it is theirs and send it for review.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/creator_market/data/creator_repository.h"

class QCheckBox;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class QAbstractButton;
namespace di {
class ProviderContainer;
}

namespace creator_listing {

struct Form {
    QString section = QStringLiteral("PRODUCT_AD");
    QString topic = QStringLiteral("OTHER");
    std::optional<ClipProduct> picked;
    QString productName, productNameEn, model;
    QString copyPrice, exclusivePrice;
    bool priceFinal = false, expert = false, selfShot = false, consent = false, challenge = false;
};
// The first failed check's message, in the order price, product name, both boxes.
std::optional<QString> check(const Form& f);
// The listing as sent: only the current section's fields, prices that read.
CreatorListingDraft draftOf(const Form& f, qint64 reelId);
// The clips the flow offers: all but the rejected ones.
std::vector<CreatorOwnClip> listable(std::vector<CreatorOwnClip> clips);

}  // namespace creator_listing

class CreatorListFlowScreen : public QWidget {
    Q_OBJECT
public:
    explicit CreatorListFlowScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    ~CreatorListFlowScreen() override;
    // The form for a clip (tests, and a tap on a clip).
    void openForm(const CreatorOwnClip& clip);
    creator_listing::Form& form() { return form_; }
    QTimer* searchTimer() const { return searchTimer_; }
    bool busy() const { return busy_; }
    QCoro::Task<void> submit();
    // "Upload a new video": opens the upload page; the clips load again once it has closed.
    void upload();

protected:
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QCoro::Task<void> loadClips();
    QCoro::Task<void> search(QString text);
    void showClips(const std::vector<CreatorOwnClip>& clips);
    void rebuildForm();
    void buildForm();
    void rebuildResults();

    di::ProviderContainer* c_;
    QStackedWidget* pages_ = nullptr;
    QVBoxLayout* clips_ = nullptr;
    QVBoxLayout* formBody_ = nullptr;
    QVBoxLayout* results_ = nullptr;
    QLineEdit* productField_ = nullptr;
    QTimer* searchTimer_ = nullptr;
    QString pendingSearch_;
    std::vector<ClipProduct> found_;
    std::optional<CreatorOwnClip> clip_;
    creator_listing::Form form_;
    std::optional<ClipChallenge> challenge_;
    QAbstractButton* submit_ = nullptr;
    bool busy_ = false;
    bool writingName_ = false;
    // The upload page was opened and covered this page: its return reloads the clips.
    bool uploadOpen_ = false;
    bool coveredByUpload_ = false;
    di::Bindings bindings_{this};
};
