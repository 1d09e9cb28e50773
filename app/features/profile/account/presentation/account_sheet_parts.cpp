#include "app/features/profile/account/presentation/account_sheet_parts.h"

#include <QVBoxLayout>

#include "app/core/widgets/app_text.h"
#include "app/core/widgets/app_text_field.h"

AccountSheetField::AccountSheetField(const QString& key, const QString& label, const QString& hint, int maxLength, bool leftToRight,
                                     QWidget* parent)
    : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    AppTextStyle ls;
    ls.size = 12.5;
    ls.weight = 700;
    ls.color = QColor(0xA8, 0xB0, 0xC0);
    col->addWidget(new AppText(label, ls, this));
    auto* field = new AppTextField(QString(), this);
    editor_ = field->editor();
    editor_->setObjectName(key);
    editor_->setMaxLength(maxLength);
    editor_->setAccessibleName(label);
    if (leftToRight) {
        editor_->setLayoutDirection(Qt::LeftToRight);
        editor_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    col->addWidget(field);
    if (!hint.isEmpty()) {
        AppTextStyle hs;
        hs.size = 11;
        hs.color = QColor(0x6B, 0x76, 0x89);
        col->addWidget(new AppText(hint, hs, this));
    }
}

QString AccountSheetField::text() const { return editor_->text(); }

void AccountSheetField::setText(const QString& text) { editor_->setText(text); }

AppText* accountSheetTitle(const QString& text, QWidget* parent) {
    AppTextStyle ts;
    ts.size = 18;
    ts.weight = 900;
    ts.color = QColor(0xF5, 0xF1, 0xE8);
    auto* t = new AppText(text, ts, parent);
    t->setMaxLines(2);
    t->setAccessibleDescription(QStringLiteral("heading"));
    return t;
}

AppText* accountSheetBody(const QString& text, QWidget* parent) {
    AppTextStyle bs;
    bs.size = 13;
    bs.lineHeight = 1.45;
    bs.color = QColor(0xA8, 0xB0, 0xC0);
    auto* t = new AppText(text, bs, parent);
    t->setMaxLines(6);
    return t;
}
