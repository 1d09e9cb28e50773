/*
 * Declares the preferences page; its widgets are made once in the constructor, and rebuild then
 * updates them from each state the controller publishes.
 */
#pragma once

#include <QWidget>

#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/notifications/presentation/controllers/notification_prefs_controller.h"

class QCheckBox;
class QStackedLayout;

// The channel switches per group of notifications.
class NotificationPrefsScreen : public QWidget {
    Q_OBJECT
public:
    explicit NotificationPrefsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    // The switch of one group and channel ("deals", push), or null.
    QCheckBox* switchFor(const QString& groupKey, NotificationPrefChannel channel) const;
    static QString saveFailedText();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Switch {
        QString group;
        NotificationPrefChannel channel;
        QCheckBox* box;
    };
    void rebuild(const NotificationPrefsValue& value);
    static QCoro::Task<> toggle(QPointer<NotificationPrefsScreen> self, NotificationPrefGroup group,
                                NotificationPrefChannel channel, bool enabled);
    di::ProviderContainer* container_;
    QStackedLayout* body_;
    QWidget* loading_;
    QWidget* error_;
    // Content of the scroll area, not a page of body_ itself.
    QWidget* loaded_;
    // One entry per checkbox, filled in the constructor; Qt's parent tree owns the boxes.
    std::vector<Switch> switches_;
    // Declared last, so it is destroyed before the members that rebuild reads.
    di::Bindings bindings_{this};
};
