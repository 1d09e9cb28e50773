#include "app/core/widgets/show_more_list.h"

#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_link_button.h"

ShowMoreList::ShowMoreList(int itemCount, ItemBuilder itemBuilder, int initialCount, int step, SeparatorBuilder separator,
                           QVariant resetKey, QWidget* parent)
    : QWidget(parent),
      count_(qMax(0, itemCount)),
      builder_(std::move(itemBuilder)),
      initial_(qMax(0, initialCount)),
      step_(qMax(1, step)),
      separator_(std::move(separator)),
      resetKey_(std::move(resetKey)),
      shown_(initial_) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    items_ = new QVBoxLayout;
    items_->setContentsMargins(0, 0, 0, 0);
    items_->setSpacing(0);
    col->addLayout(items_);
    AppTextStyle s;
    s.size = 13.5;
    s.weight = 700;
    s.color = QColor::fromRgba(BrandColors::gold);
    button_ = new AppLinkButton(QString(), s, this);
    button_->setObjectName(QStringLiteral("showMoreListButton"));
    button_->setTrailingIcon(appIcon(AppIcon::expandMore));
    connect(button_, &AppLinkButton::clicked, this, &ShowMoreList::showMore);
    col->addWidget(button_, 0, Qt::AlignHCenter);
    connect(&LanguageSignal::instance(), &LanguageSignal::changed, this, &ShowMoreList::retranslate);
    fill();
}

void ShowMoreList::rebuild(int itemCount, ItemBuilder itemBuilder, QVariant resetKey) {
    if (resetKey != resetKey_) shown_ = initial_;
    resetKey_ = std::move(resetKey);
    count_ = qMax(0, itemCount);
    builder_ = std::move(itemBuilder);
    built_.clear();  // the layout owns items and separators alike
    while (QLayoutItem* it = items_->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    fill();
}

void ShowMoreList::showMore() {
    shown_ += step_;
    fill();
}

AppLinkButton* ShowMoreList::showMoreButton() const { return hiddenCount() > 0 ? button_ : nullptr; }

QWidget* ShowMoreList::itemAt(int index) const { return index >= 0 && index < built_.size() ? built_[index] : nullptr; }

void ShowMoreList::fill() {
    // Items already on screen stay; only the newly revealed ones are built.
    const int target = visibleItemCount();
    for (int i = int(built_.size()); i < target; ++i) {
        if (i > 0 && separator_) {
            if (QWidget* sep = separator_()) items_->addWidget(sep);
        }
        QWidget* item = builder_ ? builder_(i) : nullptr;
        if (!item) item = new QWidget;
        item->setSizePolicy(QSizePolicy::Expanding, item->sizePolicy().verticalPolicy());
        items_->addWidget(item);
        built_.append(item);
    }
    retranslate();
    button_->setVisible(hiddenCount() > 0);
}

void ShowMoreList::retranslate() {
    const QString n = QString::number(hiddenCount());
    button_->setText(tr2(QStringLiteral("عرض المزيد (") + n + QStringLiteral(")"), QStringLiteral("Show more (") + n + QStringLiteral(")")));
    button_->updateGeometry();
}
