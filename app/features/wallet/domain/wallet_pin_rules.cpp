/*
 * Filters passcode text as it is typed, judges a submitted passcode and words each refusal. The
 * submit check trims and tests its own input and does not rely on the field filter having run. It
 * reports the first problem it meets, or nothing when the passcode may go on.
 */
#include "app/features/wallet/domain/wallet_pin_rules.h"

#include "app/core/l10n/runtime_localizations.h"

QString walletPinFieldText(const QString& typed) {
    QString out;
    for (QChar c : typed) {
        // The range is ASCII on purpose, so Arabic-Indic digits are dropped like letters:
        // "12a٣45678" gives "124567".
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out.append(c);
        if (out.size() == 6) break;
    }
    return out;
}

bool isSixDigitCode(const QString& text) {
    if (text.size() != 6) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

bool isWeakWalletPin(const QString& pin) {
    if (!isSixDigitCode(pin)) return false;
    // The digit check above guarantees a first character here.
    if (pin == QString(6, pin.at(0))) return true;
    return pin == QStringLiteral("123456") || pin == QStringLiteral("654321");
}

std::optional<WalletPinProblem> checkWalletPin(WalletPinMode mode, const QString& pin, const QString& confirmation) {
    const QString p = pin.trimmed();
    if (!isSixDigitCode(p)) return WalletPinProblem::length;
    // Entering an existing passcode skips both checks, so 123456 passes there; when creating,
    // 111111 confirmed as 222222 reports the mismatch first.
    if (mode == WalletPinMode::create) {
        if (confirmation.trimmed() != p) return WalletPinProblem::mismatch;
        if (isWeakWalletPin(p)) return WalletPinProblem::weak;
    }
    return std::nullopt;
}

QString walletPinProblemText(WalletPinProblem problem) {
    switch (problem) {
    case WalletPinProblem::length:
        return tr2(QStringLiteral("الرقم السرّي يجب أن يكون ٦ أرقام"), QStringLiteral("The passcode must be 6 digits"));
    case WalletPinProblem::mismatch:
        return tr2(QStringLiteral("الرقمان غير متطابقين"), QStringLiteral("The passcodes do not match"));
    case WalletPinProblem::weak:
        return tr2(QStringLiteral("اختر رقمًا سرّيًّا أقوى — لا تكرار ولا تسلسل"),
                   QStringLiteral("Choose a stronger passcode — avoid repeated or sequential digits"));
    }
    return {};
}
