/*
 * Draws one request's switch for allowing its inspection video to be published, and sends a change
 * to the server. The tile redraws wholly from its stored state and busy flag. After a successful
 * write it invalidates the trade's publish states instead of editing its own copy.
 */
#include "app/features/inspections/presentation/trade_shipments_card.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/inspections/data/inspections_providers.h"
#include "app/features/inspections/domain/insp_rules.h"
#include "app/features/inspections/presentation/insp_ui.h"

namespace insp {

void PublishTile::render() {
    renderContent();
    inspShowAdded(layout());
}

void PublishTile::renderContent() {
    inspClear(layout());
    // The cast is unchecked, so the tile must have been given a QVBoxLayout before its first
    // render.
    auto* col = static_cast<QVBoxLayout*>(layout());
    auto* sw = new QCheckBox(tr2(QStringLiteral("اسمح بنشر فيديو الفحص في «Zenvar»"), QStringLiteral("Allow the inspection video in «Zenvar»")), this);
    sw->setObjectName(QStringLiteral("publishSwitch_") + state_.requestId);
    // Only a permission the server stated as given shows on.
    sw->setChecked(state_.myAllowStated());
    sw->setEnabled(!busy_ && !state_.published);
    // Listens to clicked, which Qt emits for a user's action but not for setChecked, so drawing
    // the stored state cannot send a write.
    connect(sw, &QCheckBox::clicked, this, [this](bool on) { set(on); });
    col->addWidget(sw);
    col->addWidget(inspText(tr2(QStringLiteral("ينشره الخبير بلا اسمك ولا رقم الصفقة. الإذن للمشتري إن قُبلت السلعة، وللبائع إن رجعت إليه."),
                                QStringLiteral("The expert publishes it without your name or the deal number. The buyer decides if the item was accepted, the seller if it went back.")),
                            this, false, Tone::muted));
    // Publication takes precedence over the deciding role; with neither known, no state line is
    // added.
    if (state_.published)
        col->addWidget(inspText(tr2(QStringLiteral("نُشر فيديو الفحص في «Zenvar»."), QStringLiteral("The inspection video is published in «Zenvar».")), this, false,
                                Tone::success, QStringLiteral("publishState_") + state_.requestId));
    else if (state_.decidingRole == QStringLiteral("BUYER"))
        col->addWidget(inspText(tr2(QStringLiteral("قُبلت السلعة، فالإذن الذي يُعتمد هو إذن المشتري."), QStringLiteral("The item was accepted, so the buyer's permission counts.")),
                                this, false, std::nullopt, QStringLiteral("publishState_") + state_.requestId));
    else if (state_.decidingRole == QStringLiteral("SELLER"))
        col->addWidget(inspText(tr2(QStringLiteral("رجعت السلعة، فالإذن الذي يُعتمد هو إذن البائع."), QStringLiteral("The item went back, so the seller's permission counts.")),
                                this, false, std::nullopt, QStringLiteral("publishState_") + state_.requestId));
}

// The wanted value is sent but not stored. The redraw below therefore shows the last known
// permission, disabled, until fresh states arrive.
QCoro::Task<void> PublishTile::set(bool allow) {
    if (busy_) co_return;
    QPointer<PublishTile> self(this);
    di::ProviderContainer* c = container_;
    const QString tradeId = tradeId_;
    busy_ = true;
    render();
    std::shared_ptr<ExpertRepository> repo = c->read(expertRepositoryProvider);
    try {
        auto task = repo->setPublishPermission(state_.requestId, allow);
        co_await std::move(task);
    } catch (const ExpertException&) {
        // On failure the redraw puts the switch back to the stored permission, undoing the user's
        // tick.
        if (!self) co_return;
        busy_ = false;
        render();
        inspSnack(this, inspActionFailedText());
        co_return;
    }
    // Done before the check on self, through copied locals, so the states are refreshed even if
    // the tile was deleted during the wait.
    c->invalidate(tradePublishStatesProvider(tradeId));
    if (!self) co_return;
    busy_ = false;
    render();
}

}  // namespace insp
