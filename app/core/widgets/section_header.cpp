#include "app/core/widgets/section_header.h"

#include <QHBoxLayout>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_typography.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_text.h"

SectionHeader::SectionHeader(const QString& title, const QString& actionLabel, std::function<void()> action, QWidget* parent)
    : QWidget(parent), onAction_(std::move(action)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    title_ = new AppText(title, AppTypography::sectionTitle(), this);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(title_, 1);
    if (!actionLabel.isEmpty()) {
        AppTextStyle s;
        s.size = 13;
        s.weight = 600;
        s.color = QColor::fromRgba(BrandColors::gold);
        action_ = new AppLinkButton(actionLabel, s, this);
        connect(action_, &AppLinkButton::clicked, this, [this] {
            if (onAction_) {
                const auto a = onAction_;
                a();
            }
        });
        row->addWidget(action_, 0);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}
