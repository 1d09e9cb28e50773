/*
 * Shows one switch whose position comes from proceedsChoiceProvider and not from the click. A
 * click goes to set(), which sends the wish to the repository and, once that is saved, invalidates
 * the provider; the binding then stores the new value in choice_ and render() draws it. busy_ lets
 * one save run at a time.
 */
#include "app/features/trades/presentation/deal_account/proceeds_choice_tile.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"

ProceedsChoiceTile::ProceedsChoiceTile(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("proceedsChoiceTile"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 4, 0, 4);
    switch_ = new QCheckBox(tr2(QStringLiteral("أرسل ثمن كلّ بيعة إلى هذا الحساب مباشرةً"), QStringLiteral("Send each sale straight to this account")), this);
    switch_->setObjectName(QStringLiteral("proceedsToAccountSwitch"));
    subtitle_ = new QLabel(this);
    subtitle_->setObjectName(QStringLiteral("proceedsToAccountSubtitle"));
    subtitle_->setWordWrap(true);
    subtitle_->setStyleSheet(QStringLiteral("color: #A8B0C0;"));
    col->addWidget(switch_);
    col->addWidget(subtitle_);
    // clicked, unlike toggled, is not emitted by setChecked(), so the setChecked() in render()
    // cannot start another save.
    connect(switch_, &QCheckBox::clicked, this, [this](bool on) {
        render();  // back to the server's value until it says otherwise
        set(on);
    });
    di::bindTo<di::AsyncValue<ProceedsChoice>>(bindings_, container, proceedsChoiceProvider, [this](const di::AsyncValue<ProceedsChoice>& v) {
        choice_ = v.data();
        render();
    });
}

QString ProceedsChoiceTile::subtitle(bool on) {
    return on ? tr2(QStringLiteral("مفتوح: حين تكتمل صفقة يخرج ثمنها إلى هذا الحساب، وتُخصم رسوم التحويل منه."),
                    QStringLiteral("On: when a deal completes, its price goes to this account, less the transfer fee."))
              : tr2(QStringLiteral("مغلق: ثمن ما تبيعه يبقى في محفظة الصفقات، وترسله إلى حسابك متى شئت."),
                    QStringLiteral("Off: what you sell stays in the deal wallet, and you send it to your account whenever you like."));
}

void ProceedsChoiceTile::render() {
    // choice_ is tested first because the other two conditions dereference it; with no value the
    // tile hides and its controls are left alone.
    const bool shown = choice_ && choice_->payoutDirect && choice_->hasPayableAccount;
    setVisible(shown);
    if (!shown) return;
    switch_->setChecked(choice_->proceedsToAccount);
    switch_->setEnabled(!busy_);
    subtitle_->setText(subtitle(choice_->proceedsToAccount));
}

QCoro::Task<void> ProceedsChoiceTile::set(bool toAccount) {
    if (busy_) co_return;
    QPointer<ProceedsChoiceTile> self(this);
    busy_ = true;
    render();
    std::shared_ptr<DealWalletSendRepository> repository = container_.read(dealWalletSendRepositoryProvider);
    bool saved = false;
    try {
        auto put = repository->setProceeds(toAccount);
        co_await std::move(put);
        saved = true;
    } catch (...) {
        saved = false;
    }
    // The tile may have been destroyed during the wait, so this check comes before the first use
    // of a member. After a failed save choice_ is unchanged, and the render() below enables the
    // switch again at its old position.
    if (!self) co_return;
    if (saved) container_.invalidate(proceedsChoiceProvider);
    else showAppSnack(this, tr2(QStringLiteral("لم يُحفظ اختيارك، حاول مرّة أخرى"), QStringLiteral("Your choice was not saved — try again")));
    busy_ = false;
    render();
}
