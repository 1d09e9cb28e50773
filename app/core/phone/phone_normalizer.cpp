/*
 * Keeps the digits and plus signs of a typed number, then rewrites its beginning into the
 * country's dial prefix.
 */
#include "app/core/phone/phone_normalizer.h"

namespace {

QString normalizeWith(QStringView typed, QStringView digits, QChar lead) {
    QString t;
    t.reserve(typed.size());
    for (QChar c : typed)
        if ((c >= u'0' && c <= u'9') || c == u'+') t.append(c);
    if (t.isEmpty()) return t;

    const QString plus = QStringLiteral("+") + digits.toString();
    // The order of these tests matters. "00" must be tried before the single "0", or
    // "00201001234567" would become "+200201001234567" instead of "+201001234567".
    if (t.startsWith(plus)) return t;
    if (t.startsWith(QStringLiteral("00") + digits.toString())) return QStringLiteral("+") + t.mid(2);
    if (t.startsWith(digits)) return QStringLiteral("+") + t;
    // The trunk 0 gives way to the prefix: "01001234567" becomes "+201001234567".
    if (t.startsWith(u'0')) return plus + t.mid(1);
    if (t.startsWith(lead)) return plus + t;
    // Nothing fitted, such as a number with another country's plus prefix; it goes back without
    // the dial prefix, which `display` tests for.
    return t;
}

}  // namespace

QString PhoneNormalizer::normalize(QStringView typed, CountryCode country) {
    return country == CountryCode::sa ? normalizeSaudi(typed) : normalizeEgyptian(typed);
}

QString PhoneNormalizer::normalizeEgyptian(QStringView typed) { return normalizeWith(typed, u"20", u'1'); }

QString PhoneNormalizer::normalizeSaudi(QStringView typed) { return normalizeWith(typed, u"966", u'5'); }

QString PhoneNormalizer::display(QStringView typed, CountryCode country) {
    const QString dial = country.dial();
    const QString international = normalize(typed, country);
    if (international.startsWith(dial)) return dial + QLatin1Char(' ') + international.mid(dial.size());
    return dial + QLatin1Char(' ') + typed.trimmed().toString();
}
