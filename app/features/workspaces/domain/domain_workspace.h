#pragma once

// The server's description of one held business domain as the application presents it, and
// the controller's state: the valid workspaces of the last fetch and the chosen one.

#include <QColor>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace json {
class Value;
}

// A workspace field that should hold text held another kind of value; the whole reading
// fails, as a transport failure would.
class WorkspaceFormatError : public std::runtime_error {
public:
    explicit WorkspaceFormatError(const QString& key)
        : std::runtime_error(("WorkspaceFormatError(" + key + ")").toStdString()) {}
};

struct DomainWorkspaceItem {
    QString targetKey;
    QString labelAr;
    QString labelEn;
    QString icon;

    bool isValid() const { return !targetKey.isEmpty() && !labelAr.isEmpty() && !labelEn.isEmpty(); }
    // The label in the runtime language.
    QString label() const;
    bool operator==(const DomainWorkspaceItem&) const = default;

    static DomainWorkspaceItem fromJson(const json::Value& object);
};

inline constexpr QRgb kWorkspaceFallbackAccent = 0xFFAF8B3A;

struct DomainWorkspace {
    QString domainType;
    QString titleAr;
    QString titleEn;
    std::optional<QString> subtitleAr;
    std::optional<QString> subtitleEn;
    QString accentColor;
    QString icon = QStringLiteral("workspace");
    std::vector<DomainWorkspaceItem> nav;
    std::vector<DomainWorkspaceItem> quickActions;
    std::vector<DomainWorkspaceItem> showroom;
    std::vector<DomainWorkspaceItem> topBar;

    bool isValid() const { return !domainType.isEmpty() && !titleAr.isEmpty() && !titleEn.isEmpty(); }
    std::optional<QString> homeTargetKey() const;
    QColor accent() const;
    // Title and subtitle in the runtime language.
    QString title() const;
    std::optional<QString> subtitle() const;
    bool operator==(const DomainWorkspace&) const = default;

    // Throws WorkspaceFormatError when a text field holds another kind of value.
    static DomainWorkspace fromJson(const json::Value& object);
};

// The accent of a "#RRGGBB" text: the first "#" anywhere is dropped, the rest must be six
// hexadecimal digits, else the fallback gold.
QColor workspaceAccentOf(const QString& accentColor);

struct WorkspaceState {
    std::vector<DomainWorkspace> workspaces;
    std::optional<QString> activeDomainType;

    const DomainWorkspace* active() const;
    bool hasWorkspaces() const { return !workspaces.empty(); }
    bool holds(const QString& domainType) const;
    // Passing none keeps the old type unless clearActive.
    WorkspaceState copyWith(std::optional<QString> activeDomainType, bool clearActive = false) const;
    bool operator==(const WorkspaceState&) const = default;
};

// The "workspaces" array of a reply's data, valid workspaces only, in reply order; every
// other shape gives an empty list. Throws WorkspaceFormatError for a mistyped text field.
std::vector<DomainWorkspace> readWorkspacesReply(const json::Value& body);
