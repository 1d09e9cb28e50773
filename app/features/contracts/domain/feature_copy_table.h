#pragma once

#include <QString>
#include <QStringView>

#include <iterator>

#include "app/core/l10n/runtime_localizations.h"

// One text of a keyed table in both languages; `key` is what the table is looked up by
// (a wire value, a code, a field name).
struct FeatureCopyRow {
    const char* key;
    const char* en;
    const char* ar;

    // In the runtime language.
    QString text() const { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }
};

// The row whose key equals `key` exactly, or null.
template <std::size_t N>
const FeatureCopyRow* findFeatureCopyRow(const FeatureCopyRow (&rows)[N], QStringView key) {
    for (const FeatureCopyRow& row : rows)
        if (key == QLatin1String(row.key)) return &row;
    return nullptr;
}

// The row's text for `key`, or `fallback` when no row has it.
template <std::size_t N>
QString featureCopyText(const FeatureCopyRow (&rows)[N], QStringView key, const QString& fallback) {
    const FeatureCopyRow* row = findFeatureCopyRow(rows, key);
    return row ? row->text() : fallback;
}
