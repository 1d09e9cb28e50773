#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// One picture: a name and a function that builds the page to photograph. `afterShow` runs
// once the page is on screen (to open a dialog over it).
struct GalleryShot {
    QString name;
    int width;
    int height;  // 0: the page's own height
    std::function<QWidget*()> build;
    std::function<void(QWidget* page)> afterShow;
    // Built as a desktop window (DesktopFrames) at its own fixed size: taken as it is.
    bool window = false;
    // The page whose look decides whether the dark chat look is taken too (the window's own
    // conversation list wears the chat look in every picture).
    std::function<QWidget*(QWidget* built)> lookOf = {};
    std::function<void(QWidget* built)> release = {};
};

std::vector<GalleryShot> componentGallery();
