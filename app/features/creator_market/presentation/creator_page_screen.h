#pragma once

// A creator's public page: who they are, their rating and sales, their listed videos, and a
// way to ask them for a custom video.

#include <QWidget>

#include "app/core/di/provider_scope.h"
#include "app/features/creator_market/domain/creator_records.h"

class QVBoxLayout;
class AppText;
class QToolButton;
namespace di {
class ProviderContainer;
}

namespace creator_page {
// Rating, "Sold n videos" and the expert mark, joined by " · ".
QString statsLine(const CreatorPage& p);
}

class CreatorPageScreen : public QWidget {
    Q_OBJECT
public:
    CreatorPageScreen(di::ProviderContainer& c, QString publicId, QWidget* parent = nullptr);

private:
    di::ProviderContainer* c_;
    QString id_;
    QVBoxLayout* body_ = nullptr;
    AppText* title_ = nullptr;
    QToolButton* share_ = nullptr;
    QString shareUrl_;
    di::Bindings bindings_{this};
};
