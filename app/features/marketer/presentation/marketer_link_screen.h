#pragma once

// The page a marketer's link opens ("/m/<token>"): it records the visit, so a later deal of
// the visitor is credited to the marketer, then takes its own place with what the link
// promotes (the seller's showroom on the offer, else a reel), or says the offer is gone.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider.h"

class QStackedWidget;

namespace di {
class ProviderContainer;
}

namespace marketer {

// How the visit page moves: over the container's router; tests hand in their own.
class MarketerVisitNav {
public:
    virtual ~MarketerVisitNav() = default;
    // Takes the place of the visit page.
    virtual void replace(const QString& location) = 0;
    // A new stack with this location.
    virtual void go(const QString& location) = 0;
};

std::shared_ptr<MarketerVisitNav> routerMarketerVisitNav(di::ProviderContainer& container);

// Where a visit leads: the showroom address when the template's seller has a slug, else the
// reel, else nothing (the offer is gone).
std::optional<QString> marketerVisitTarget(const std::optional<QString>& templateId, const std::optional<QString>& sellerSlug,
                                           bool isReel, const QString& itemId);

class MarketerLinkScreen : public QWidget {
    Q_OBJECT
public:
    MarketerLinkScreen(di::ProviderContainer& c, QString token, QWidget* parent = nullptr);
    bool failed() const { return failed_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> open();
    void fail();
    di::ProviderContainer* container_;
    QString token_;
    bool failed_ = false;
    bool started_ = false;
    QStackedWidget* body_;
};

}  // namespace marketer

extern const di::Provider<std::shared_ptr<marketer::MarketerVisitNav>> marketerVisitNavProvider;
