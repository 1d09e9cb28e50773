#pragma once

// The frame every company screen shares: the workspace scaffold with a refresh action (also
// F5) and, when given, a floating button.

#include <QString>

#include <functional>

class QPushButton;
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

// An action button of the company screens: its text, an optional Material icon and its key.
QPushButton* companyActionButton(const QString& text, const QString& icon, const QString& name);
