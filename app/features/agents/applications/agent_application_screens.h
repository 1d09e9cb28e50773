#pragma once

// The application form (behind the user's open application, if any) and the status screen
// listing the user's applications; both follow the shared applications controller.

#include <QWidget>

#include <array>

#include "app/core/di/provider_scope.h"
#include "app/features/agents/applications/agent_application_form_flow.h"
#include "app/features/agents/applications/agent_application_l10n.h"

class QLabel;
class QStackedLayout;
class QVBoxLayout;
class GeoAreaPicker;
class GoldCtaButton;
namespace agents {
class AgentsPage;
}

// The status as a small rounded chip in its group's colours.
QWidget* agentApplicationStatusChip(AgentAppStatus status, QWidget* parent = nullptr);

class AgentApplicationFormScreen : public QWidget, private AgentApplicationFormUi {
    Q_OBJECT
public:
    explicit AgentApplicationFormScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    ~AgentApplicationFormScreen() override;
    AgentApplicationFormFlow* flow() const { return flow_; }
    // Opens the map picker as the location button does.
    QCoro::Task<void> pickLocation();

private:
    bool validateInputs() override;
    AgentApplicationFormInputs inputs() const override;
    void snack(const QString& text) override;
    void openStatus() override;
    void redraw() override;

    void show(const MyAgentApplicationsState& s);
    QWidget* buildForm();
    QWidget* textInput(AgentAppField field, const char* key, int lines);
    QString text(AgentAppField field) const;

    di::ProviderContainer* container_;
    agents::AgentsPage* page_;
    QStackedLayout* stack_;
    QWidget* loading_;
    QWidget* message_;
    QWidget* notice_;
    QWidget* form_;
    AgentApplicationFormFlow* flow_ = nullptr;
    GeoAreaPicker* picker_ = nullptr;
    std::array<QWidget*, 9> editors_{};
    std::array<QLabel*, 9> errors_{};
    QWidget* availability_ = nullptr;
    QVBoxLayout* availabilityBox_ = nullptr;
    QLabel* locationIcon_ = nullptr;
    QLabel* locationText_ = nullptr;
    class QPushButton* locationButton_ = nullptr;
    QWidget* ownershipRow_ = nullptr;
    QVBoxLayout* photosBox_ = nullptr;
    GoldCtaButton* submit_ = nullptr;
    di::Bindings bindings_{this};
};

class AgentApplicationStatusScreen : public QWidget {
    Q_OBJECT
public:
    explicit AgentApplicationStatusScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    void show(const MyAgentApplicationsState& s);
    di::ProviderContainer* container_;
    agents::AgentsPage* page_;
    di::Bindings bindings_{this};
};

// One application: its place name, chip, the status's explanation and a rejection's reason.
QWidget* agentApplicationCard(const AgentApplication& application);
