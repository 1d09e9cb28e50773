#pragma once

// The frame every company screen shares: the workspace scaffold with a refresh action (also
// F5) and, when given, a floating button.

#include <QString>

#include <functional>

class QWidget;
namespace di {
class ProviderContainer;
}

struct CompanyFrame {
    QString title;
    QWidget* body = nullptr;
    QString currentKey;
    QString refreshName;
    std::function<void()> reload;
    QWidget* floatingButton = nullptr;
};

// Lays the frame out as `screen`'s only content.
void frameCompanyScreen(QWidget* screen, di::ProviderContainer& c, const CompanyFrame& frame);
