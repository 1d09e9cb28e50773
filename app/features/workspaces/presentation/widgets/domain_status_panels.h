#pragma once

// The pieces of the shared domain panels that speak of the domain model: the status chip of
// a membership and the field worker's tools.

#include <QString>
#include <QWidget>

#include <vector>

#include "app/features/workspaces/domain/domain_values.h"

namespace di {
class ProviderContainer;
}

// The status's label in small grey text on a dark rounded chip; one look for every status.
class DomainStatusChip : public QWidget {
    Q_OBJECT
public:
    explicit DomainStatusChip(DomainStatus status, QWidget* parent = nullptr);
};

struct FieldTool {
    QString icon;  // a Material icon name
    QString title;
    QString subtitle;
    QString routeName;
};

// My tasks, My custody and My earnings, in the runtime language.
std::vector<FieldTool> fieldTools();

// A card listing the field tools; each tile pushes its route.
class FieldToolsSection : public QWidget {
    Q_OBJECT
public:
    explicit FieldToolsSection(di::ProviderContainer& c, QWidget* parent = nullptr);
};
