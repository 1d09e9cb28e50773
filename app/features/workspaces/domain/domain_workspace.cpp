/*
 * Reads the server's description of the held business domains into plain values and answers the
 * questions the presentation asks of them. Control runs from the reply's list through each
 * workspace to its item lists, and an entry whose required texts are missing or empty is left out
 * at its own level. A text field holding another kind of value throws instead and ends the whole
 * reading. The state is a plain value too: changing the chosen domain gives a new copy.
 */
#include "app/features/workspaces/domain/domain_workspace.h"

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {

// Absent and null read as none; any other kind than text fails the reading.
std::optional<QString> workspaceText(const json::Value& object, const char* key) {
    const json::Value& v = object[key];
    if (v.isNull()) return std::nullopt;
    if (!v.isString()) throw WorkspaceFormatError(QString::fromLatin1(key));
    return v.toString();
}

// A bad item costs only itself: without "labelAr" the label reads as empty, isValid() fails and
// the item is dropped. A "labelAr" holding a number throws through here and takes the whole reply
// with it.
std::vector<DomainWorkspaceItem> workspaceItems(const json::Value& object, const char* key) {
    std::vector<DomainWorkspaceItem> out;
    const json::Value& v = object[key];
    if (!v.isArray()) return out;
    for (const json::Value& e : v.toArray()) {
        if (!e.isObject()) continue;
        DomainWorkspaceItem item = DomainWorkspaceItem::fromJson(e);
        if (item.isValid()) out.push_back(std::move(item));
    }
    return out;
}

}  // namespace

QString DomainWorkspaceItem::label() const { return tr2(labelAr, labelEn); }

DomainWorkspaceItem DomainWorkspaceItem::fromJson(const json::Value& o) {
    DomainWorkspaceItem item;
    item.targetKey = workspaceText(o, "targetKey").value_or(QString());
    item.labelAr = workspaceText(o, "labelAr").value_or(QString());
    item.labelEn = workspaceText(o, "labelEn").value_or(QString());
    item.icon = workspaceText(o, "icon").value_or(QString());
    return item;
}

// The first navigation entry is the home page, so the reply's order of "nav" matters.
std::optional<QString> DomainWorkspace::homeTargetKey() const {
    if (nav.empty()) return std::nullopt;
    return nav.front().targetKey;
}

QColor DomainWorkspace::accent() const { return workspaceAccentOf(accentColor); }

QString DomainWorkspace::title() const { return tr2(titleAr, titleEn); }

// The other language is not tried: in English a workspace with only an Arabic subtitle has none.
std::optional<QString> DomainWorkspace::subtitle() const { return RuntimeLocalizations::isEnglish() ? subtitleEn : subtitleAr; }

DomainWorkspace DomainWorkspace::fromJson(const json::Value& o) {
    DomainWorkspace w;
    w.domainType = workspaceText(o, "domainType").value_or(QString());
    w.titleAr = workspaceText(o, "titleAr").value_or(QString());
    w.titleEn = workspaceText(o, "titleEn").value_or(QString());
    w.subtitleAr = workspaceText(o, "subtitleAr");
    w.subtitleEn = workspaceText(o, "subtitleEn");
    w.accentColor = workspaceText(o, "accentColor").value_or(QString());
    // The default icon replaces an absent or null value only; an empty text is kept as it is.
    w.icon = workspaceText(o, "icon").value_or(QStringLiteral("workspace"));
    w.nav = workspaceItems(o, "nav");
    w.quickActions = workspaceItems(o, "quickActions");
    w.showroom = workspaceItems(o, "showroom");
    w.topBar = workspaceItems(o, "topBar");
    return w;
}

QColor workspaceAccentOf(const QString& accentColor) {
    QString hex = accentColor;
    const qsizetype hash = hex.indexOf(QLatin1Char('#'));
    if (hash >= 0) hex.remove(hash, 1);
    if (hex.size() != 6) return QColor::fromRgba(kWorkspaceFallbackAccent);
    for (QChar ch : hex)
        if (!ch.isDigit() && !(ch.toLower() >= QLatin1Char('a') && ch.toLower() <= QLatin1Char('f')))
            return QColor::fromRgba(kWorkspaceFallbackAccent);
    // Six digits carry no alpha, and fromRgba reads it from the top byte, so it is set to opaque
    // here: "#AF8B3A" gives 0xFFAF8B3A.
    return QColor::fromRgba(0xFF000000u | hex.toUInt(nullptr, 16));
}

// The pointer leads into this state's own vector, so it must not outlive the state or a change of
// the list. Null also covers a chosen type that the list does not hold.
const DomainWorkspace* WorkspaceState::active() const {
    if (!activeDomainType) return nullptr;
    for (const DomainWorkspace& w : workspaces)
        if (w.domainType == *activeDomainType) return &w;
    return nullptr;
}

bool WorkspaceState::holds(const QString& domainType) const {
    for (const DomainWorkspace& w : workspaces)
        if (w.domainType == domainType) return true;
    return false;
}

// clearActive wins over a given type. The type is not checked against the list.
WorkspaceState WorkspaceState::copyWith(std::optional<QString> type, bool clearActive) const {
    WorkspaceState next = *this;
    if (clearActive) next.activeDomainType.reset();
    else if (type) next.activeDomainType = std::move(type);
    return next;
}

std::vector<DomainWorkspace> readWorkspacesReply(const json::Value& body) {
    std::vector<DomainWorkspace> out;
    const json::Value& data = body["data"];
    if (!data.isObject()) return out;
    const json::Value& list = data["workspaces"];
    if (!list.isArray()) return out;
    for (const json::Value& e : list.toArray()) {
        if (!e.isObject()) continue;
        DomainWorkspace w = DomainWorkspace::fromJson(e);
        if (w.isValid()) out.push_back(std::move(w));
    }
    return out;
}
