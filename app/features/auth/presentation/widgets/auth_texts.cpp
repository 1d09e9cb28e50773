/*
 * Turns an error key into the sentence that one sign-in page shows, in the current language, by
 * searching a fixed table. A row holds both wordings and a flag for each page. An unknown key and
 * a key not marked for the page give the same empty result, so a caller cannot tell them apart.
 */
#include "app/features/auth/presentation/widgets/auth_texts.h"

#include "app/core/l10n/runtime_localizations.h"

namespace {
struct AuthErrorRow {
    const char* key;
    const char* en;
    const char* ar;
    // Rows fill these by position, so their order must match the table. The row pin_incorrect ends
    // in false, false, false, true and thus shows on the loginPin page only.
    bool login, register_, otp, loginPin;
};

// One table for the four pages: a page shows only the keys marked for it.
const AuthErrorRow kAuthErrorRows[] = {
    {"invalid_phone", "Invalid phone number; check how many digits it has", "رقم الهاتف غير صحيح، تأكّد من عدد أرقامه",
     true, true, false, false},
    {"name_required", "Please enter your full name", "يُرجى إدخال الاسم الكامل", false, true, false, false},
    {"invalid_otp", "Invalid verification code", "رمز التحقق غير صحيح", false, false, true, false},
    {"rate_limited", "Too many attempts. Please try again later.", "حاولت كثيراً. يُرجى المحاولة لاحقاً.", true, true,
     true, false},
    {"account_frozen", "Your account is frozen. Please contact support.", "حسابك مجمّد. يُرجى التواصل مع الدعم.", true,
     true, true, false},
    {"login_expired", "This sign-in expired — request a new code and start again",
     "انتهت مهلة الدخول، اطلب كودًا جديدًا وابدأ من جديد", true, false, false, false},
    {"pin_incorrect", "The PIN is not correct", "الرمز السرّي غير صحيح", false, false, false, true},
    {"pin_locked", "Sign-in paused after wrong tries — try again in 15 minutes",
     "توقّف الدخول مؤقّتًا بعد محاولات خاطئة، حاول بعد ١٥ دقيقة", false, false, false, true},
    {"network_error", "Connection failed. Check your internet and try again.",
     "تعذّر الاتصال. تحقّق من الإنترنت وحاول مجدداً.", true, true, true, true},
    {"unknown_error", "An unexpected error occurred. Please try again.", "حدث خطأ غير متوقع. حاول مجدداً.", true, true,
     true, true},
};
}  // namespace

std::optional<QString> authErrorText(AuthErrorPage page, const QString& key) {
    for (const AuthErrorRow& r : kAuthErrorRows) {
        if (key != QLatin1String(r.key)) continue;
        // The last branch takes whatever is not one of the first three pages, so a new enum value
        // would read the loginPin column until it gets a branch of its own.
        const bool listed = page == AuthErrorPage::login      ? r.login
                            : page == AuthErrorPage::register_ ? r.register_
                            : page == AuthErrorPage::otp       ? r.otp
                                                               : r.loginPin;
        // Keys occur once in the table, so the first match decides: invalid_otp on the login page
        // ends here with nothing.
        if (!listed) return std::nullopt;
        return tr2(QString::fromUtf8(r.ar), QString::fromUtf8(r.en));
    }
    return std::nullopt;
}
