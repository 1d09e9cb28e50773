#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "app/core/di/provider_container.h"

// A screenshot scene's page that needs a state of its own (a filled form, a pending
// document): it owns a container of its own, attached to itself, and deletes its page
// before the container.
class ScenePage : public QWidget {
    Q_OBJECT
public:
    ScenePage(std::vector<di::Override> overrides, const std::function<QWidget*(di::ProviderContainer&)>& build,
              QWidget* parent = nullptr);
    ~ScenePage() override;
    di::ProviderContainer& container() { return *container_; }
    // Overrides every scene's container takes last (the screenshot tool's fixed stand-ins for
    // what would differ from run to run, such as a playing clip).
    static void setSharedOverrides(std::function<std::vector<di::Override>()> make);
    static std::vector<di::Override> sharedOverrides();
    // The "dev" world the tool's own container holds (every module's overrides), for a scene
    // that shows it with a few things of its own on top: `inDevWorld` takes it first.
    static void setDevWorld(std::function<std::vector<di::Override>()> make);
    static ScenePage* inDevWorld(std::vector<di::Override> overrides, const std::function<QWidget*(di::ProviderContainer&)>& build);

private:
    std::unique_ptr<di::ProviderContainer> container_;
};

class QColor;

// A sheet opened over an empty page of a scene, as a page opens it: the window draws it at a
// sheet's width and its own height; a picture of the page alone stands as tall as the sheet.
QWidget* sceneSheetOverPage(QWidget* content, const QColor& background);
