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
};

std::vector<GalleryShot> componentGallery();
