#pragma once

// A dev sample's words in both languages. A sample keeps its records as the page reads them, so
// a record written in the language of the moment would keep that language after a switch; the
// sample repositories name their texts through such a table and turn every text back into the
// language shown when a page asks. Words a person typed are not in it and stay as written.

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

#include "app/core/l10n/runtime_localizations.h"

class SampleWords {
public:
    // The text in the language shown now, both forms remembered.
    QString operator()(const QString& ar, const QString& en) {
        const auto pair = std::make_shared<const std::pair<QString, QString>>(ar, en);
        forms_.insert(ar, pair);
        forms_.insert(en, pair);
        return tr2(ar, en);
    }
    // A remembered text in the language shown now; any other text (a name the user typed) as it is.
    QString shown(const QString& text) const {
        const auto found = forms_.constFind(text);
        return found == forms_.constEnd() ? text : tr2((*found)->first, (*found)->second);
    }
    // Both forms of a remembered text, Arabic first; any other text stands for both.
    std::pair<QString, QString> forms(const QString& text) const {
        const auto found = forms_.constFind(text);
        return found == forms_.constEnd() ? std::pair{text, text} : **found;
    }
    void follow(QString& text) const { text = shown(text); }
    void follow(std::optional<QString>& text) const {
        if (text) text = shown(*text);
    }

private:
    QHash<QString, std::shared_ptr<const std::pair<QString, QString>>> forms_;
};
