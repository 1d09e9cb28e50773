#pragma once

// The administrative area picker: one field per level of the chain, each opening a search
// sheet of that level's areas; the error with its retry, and the "go deeper" hint once the
// form has asked for a complete area.

#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/features/agents/applications/agent_application_controllers.h"

class QLabel;
class QVBoxLayout;

namespace agent_app {
// The options whose display name, plain name or Arabic name holds the trimmed, lower-cased
// query; all of them for an empty query; in their order.
std::vector<GeoArea> matchingAreas(const std::vector<GeoArea>& options, const QString& query, const QString& languageCode);
// The level's name from its first option; "Area" without options.
QString levelName(const GeoPickerLevel& level);
}  // namespace agent_app

class GeoAreaPicker : public QWidget {
    Q_OBJECT
public:
    explicit GeoAreaPicker(di::ProviderContainer& c, QWidget* parent = nullptr);
    void setShowErrors(bool show);
    // Opens the search sheet of a level, as a tap on its field does.
    void openLevel(int level);

private:
    void show(const GeoPickerState& s);
    QCoro::Task<void> pick(int level);
    di::ProviderContainer* container_;
    QVBoxLayout* fields_;
    QWidget* loading_;
    QLabel* error_;
    QWidget* retry_;
    QLabel* incomplete_;
    bool showErrors_ = false;
    GeoPickerState state_;
    di::Bindings bindings_{this};
};
