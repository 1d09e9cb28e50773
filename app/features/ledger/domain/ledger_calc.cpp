/*
 * Turns a typed amount or small sum into whole minor units. evalLedgerAmount unifies the operator
 * signs, splits the text into numbers and operators, folds products and quotients into terms
 * through ledgerRoundDiv, then adds the terms up. Nothing is kept between calls.
 */
#include "app/features/ledger/domain/ledger_calc.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

MinorUnits ledgerRoundDiv(const MinorUnits& n, const MinorUnits& d) {
    const MinorUnits an = n < 0 ? MinorUnits(-n) : n;
    const MinorUnits ad = d < 0 ? MinorUnits(-d) : d;
    // Adding half the divisor to absolute values rounds halves up: 250 / 100 gives (500 + 100) /
    // 200 = 3, and the sign put back makes -250 / 100 give -3.
    const MinorUnits magnitude = (2 * an + ad) / (2 * ad);
    return ((n < 0) != (d < 0)) ? MinorUnits(-magnitude) : magnitude;
}

bool ledgerAmountIsSum(QStringView text) {
    const QStringView t = text.trimmed();
    for (QChar c : t) {
        switch (c.unicode()) {
        case u'+':
        case u'-':
        case u'*':
        case u'/':
        case u'\u00D7':
        case u'x':
        case u'\u00F7':
        case u'\u2212':
        case u'\u2013':
            return true;
        default:
            break;
        }
    }
    return false;
}

std::optional<MinorUnits> evalLedgerAmount(QStringView text) {
    QString s = normalizeAmountInput(text);
    s.replace(QChar(0x00D7), u'*').replace(u'x', u'*').replace(u'X', u'*');
    s.replace(QChar(0x00F7), u'/').replace(QChar(0x2212), u'-').replace(QChar(0x2013), u'-');
    if (s.isEmpty()) return std::nullopt;
    static const QRegularExpression tokenRe(QStringLiteral("[0-9]+(?:\\.[0-9]{1,2})?|[+\\-*/]"));
    QStringList tokens;
    auto it = tokenRe.globalMatch(s);
    while (it.hasNext()) tokens.append(it.next().captured(0));
    // The match skips characters it does not know, so the joined tokens must equal the text. An
    // even count means a missing operand, as in 5+.
    if (tokens.join(QString()) != s || tokens.size() % 2 == 0) return std::nullopt;

    std::vector<MinorUnits> numbers;
    for (int i = 0; i < tokens.size(); i += 2) {
        const std::optional<MinorUnits> v = parseMajorToMinorUnits(tokens[i]);
        if (!v) return std::nullopt;
        numbers.push_back(*v);
    }
    std::vector<MinorUnits> terms{numbers[0]};
    std::vector<QChar> additive;
    for (int i = 1; i < tokens.size(); i += 2) {
        if (tokens[i].size() != 1) return std::nullopt;
        const QChar op = tokens[i][0];
        const MinorUnits& r = numbers[size_t(i / 2 + 1)];
        if (op == u'*') {
            // Both factors count hundredths, so one 100 is divided out: 12.50×3 is 1250 * 300 /
            // 100 = 3750.
            terms.back() = ledgerRoundDiv(terms.back() * r, 100);
        } else if (op == u'/') {
            if (r == 0) return std::nullopt;
            // Rounding happens at each step: 10/3*3 gives 333, then 999, not 1000.
            terms.back() = ledgerRoundDiv(terms.back() * 100, r);
        } else if (op == u'+' || op == u'-') {
            additive.push_back(op);
            terms.push_back(r);
        } else {
            return std::nullopt;
        }
    }
    MinorUnits total = terms[0];
    for (size_t k = 0; k < additive.size(); ++k) total += additive[k] == u'+' ? terms[k + 1] : MinorUnits(-terms[k + 1]);
    if (total <= 0) return std::nullopt;
    return total;
}
