/*
 * Shows what a LostAnswer has to tell and offers to check again. The view keeps no copy of the
 * state: refresh() reads it anew, once at construction and then on each `changed` signal. A click
 * only starts the check and alters nothing on screen itself.
 */
#include "app/core/widgets/lost_answer_view.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/money/lost_answer.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/money_text.h"

LostAnswerView::LostAnswerView(LostAnswer* lost, QWidget* parent) : QWidget(parent), lost_(lost) {
    setObjectName(QStringLiteral("lostAnswer"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 4, 0, 4);
    col->setSpacing(4);
    words_ = new AppText(QString(), AppTextStyle().withSize(14).withWeight(500));
    words_->setObjectName(QStringLiteral("lostAnswerWords"));
    words_->setMaxLines(6);
    words_->setFallbackColor(AppText::ColorRole::textPrimary);
    hint_ = new AppText(QString(), AppTextStyle().withSize(13));
    hint_->setObjectName(QStringLiteral("lostAnswerHint"));
    hint_->setMaxLines(4);
    hint_->setFallbackColor(AppText::ColorRole::textSecondary);
    again_ = moneyCheckAgainButton();
    again_->setFlat(true);
    again_->setMinimumHeight(36);
    col->addWidget(words_);
    col->addWidget(hint_);
    col->addWidget(again_, 0, Qt::AlignLeading);
    connect(again_, &QPushButton::clicked, this, [this] {
        // Tested again at the click, as the answer may have gone or stopped being checkable since
        // the last refresh.
        if (lost_ && lost_->canCheck()) runMoneyStep(lost_->check(), QStringLiteral("check again"));
    });
    if (lost_) connect(lost_, &LostAnswer::changed, this, &LostAnswerView::refresh);
    // Settles the first state without waiting for a signal; with a null `lost` it hides the view.
    refresh();
}

void LostAnswerView::refresh() {
    const bool shown = lost_ && lost_->shows() != LostAnswer::Shows::nothing;
    setVisible(shown);
    // Everything below reads `lost_`, which may be null here.
    if (!shown) return;
    const QString words = lost_->words();
    words_->setText(words);
    words_->setAccessibleName(words);
    const QString hint = lost_->hint();
    hint_->setText(hint);
    hint_->setAccessibleName(hint);
    hint_->setVisible(!hint.isEmpty());
    // An ended answer loses the button altogether; in the other shown states it stays in place and
    // is merely disabled while no check is possible.
    again_->setVisible(lost_->shows() != LostAnswer::Shows::ended);
    again_->setEnabled(lost_->canCheck());
}
