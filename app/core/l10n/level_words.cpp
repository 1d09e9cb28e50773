/*
 * Finds a level code in a fixed table and picks its word by the runtime language at the moment of
 * the call, so a text already shown must be asked for again after a switch.
 */
#include "app/core/l10n/level_words.h"

#include "app/core/l10n/runtime_localizations.h"

QString levelWords(const QString& code) {
    struct Word {
        const char* code;
        const char16_t* ar;
        const char* en;
    };
    static const Word words[] = {
        {"NEW", u"جديد", "New"},          {"STANDARD", u"عادي", "Standard"}, {"BRONZE", u"برونزي", "Bronze"},
        {"SILVER", u"فضّي", "Silver"},     {"GOLD", u"ذهبي", "Gold"},         {"PLATINUM", u"بلاتيني", "Platinum"},
    };
    for (const Word& w : words)
        if (code == QLatin1String(w.code)) return tr2(QString::fromUtf16(w.ar), QString::fromLatin1(w.en));
    return code;
}
