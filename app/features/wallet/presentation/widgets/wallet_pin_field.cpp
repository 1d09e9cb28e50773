#include "app/features/wallet/presentation/widgets/wallet_pin_field.h"

#include "app/core/theme/app_theme.h"
#include "app/features/wallet/domain/wallet_pin_rules.h"

WalletPinField::WalletPinField(const QString& hint, QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(hint);
    // The hint is the field's label; the nearest text above is the sheet's subtitle.
    setAccessibleName(hint);
    setEchoMode(QLineEdit::Password);
    setAlignment(Qt::AlignCenter);
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The sheet's own rule names the radius, so the edge is named too: without it the field has
    // no box on the dark sheet. The edge reads on the sheet (3:1) in either look; gold when typing.
    const AppPalette& look = AppTheme::of(parent ? parent : this).palette;
    const QColor ground = QColor::fromRgba(look.surface);
    const QColor edge = readableOn(QColor::fromRgba(look.borderStrong), ground, look);
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; font-size: 20px; padding: 10px;"
                                 " border-radius: 12px; border: 1px solid %1; }"
                                 " QLineEdit:focus { border-color: %2; }")
                      .arg(edge.name(), QColor::fromRgba(BrandColors::gold).name()));
    // Filter after the edit, so a paste of "12ab3456789" keeps "123456".
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString kept = walletPinFieldText(typed);
        if (kept != typed) setText(kept);
    });
}
