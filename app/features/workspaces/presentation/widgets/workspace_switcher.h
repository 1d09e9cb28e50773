#pragma once

// Where the user is (the active workspace or "Personal") and the picker that moves between
// the personal interface and every held workspace.

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "app/core/di/provider_scope.h"

class AppIconView;
class AppText;

inline constexpr QRgb kSwitcherPersonalGold = 0xFFD4B074;

// What the chip shows for a state: colour, label and pictogram (a Material icon name).
struct WorkspaceChipLook {
    QColor color;
    QString label;
    QString icon;
};
struct WorkspaceState;
WorkspaceChipLook workspaceChipLook(const WorkspaceState& state);

// Takes no space while the user holds no workspace. Key "workspaceSwitcherChip".
class WorkspaceSwitcherChip : public QAbstractButton {
    Q_OBJECT
public:
    WorkspaceSwitcherChip(di::ProviderContainer& c, bool compact, bool prominent, QWidget* parent = nullptr);
    bool isCompact() const { return compact_; }
    bool isProminent() const { return prominent_ && !compact_; }
    const WorkspaceChipLook& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild(const WorkspaceState& state);
    di::ProviderContainer* container_;
    bool compact_;
    bool prominent_;
    WorkspaceChipLook look_;
    AppIconView* icon_ = nullptr;
    QWidget* badge_ = nullptr;
    AppText* label_ = nullptr;
    AppIconView* arrow_ = nullptr;
    di::Bindings bindings_{this};
};

// Moves the user into a workspace (none: the personal interface): switches, runs `beforeHome`
// (a picker closes), goes home and says where the user now is. The switcher's rows and the
// held cards of My domains both enter this way. With `keepWayBack` the home opens over the page
// that asked (My domains), so its back arrow and Esc return there.
QCoro::Task<> enterWorkspace(QWidget* context, di::ProviderContainer& c, std::optional<QString> domainType, QString label,
                             std::function<void()> beforeHome = {}, bool keepWayBack = false);

// Opens the picker over `context`; completes when it closes.
QCoro::Task<> showWorkspaceSwitcher(QWidget* context, di::ProviderContainer& c);

// The picker's content (tests and the screenshot tool build it directly). Refreshes the
// list once after its first frame, while still shown.
class WorkspaceSheet : public QWidget {
    Q_OBJECT
public:
    WorkspaceSheet(di::ProviderContainer& c, QWidget* parent = nullptr);
    // Picks a row: switches, closes the sheet (through `onClose`), goes home and says where
    // the user now is.
    QCoro::Task<> pick(std::optional<QString> domainType, QString label);
    void setOnClose(std::function<void()> close) { close_ = std::move(close); }

private:
    void rebuild(const WorkspaceState& state);
    di::ProviderContainer* container_;
    std::function<void()> close_;
    class QVBoxLayout* rows_;
    di::Bindings bindings_{this};
};
