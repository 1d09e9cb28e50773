#include "app/core/contracts/public_account_id.h"

#include <QRegularExpression>

const QString& PublicAccountId::pattern() {
    static const QString p = QStringLiteral("^KX-[23456789BCDFGHJKMNPQRSTVWXYZ]{6}$");
    return p;
}

QString PublicAccountId::normalize(const QString& text) { return text.trimmed().toUpper(); }

std::optional<QString> PublicAccountId::normalizeValid(const QString& text) {
    // "$" would also match before a final line break; the whole text must match.
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral("KX-[23456789BCDFGHJKMNPQRSTVWXYZ]{6}")));
    const QString n = normalize(text);
    if (!whole.match(n).hasMatch()) return std::nullopt;
    return n;
}
