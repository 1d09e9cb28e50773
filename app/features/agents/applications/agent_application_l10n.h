#pragma once

// Every text of the agent application screens, in the active language.

#include <QColor>
#include <QString>

#include <optional>

#include "app/features/agents/applications/agent_application_records.h"

class AgentApplicationL10n {
public:
    static QString error(const std::optional<QString>& code);
    static QString status(AgentAppStatus status);
    static QString statusHint(AgentAppStatus status);
    // The chip's text and fill colours by the status's group.
    static QColor statusText(AgentAppStatus status);
    static QColor statusFill(AgentAppStatus status);

    // The area picker.
    static QString areaTitle();
    static QString areaHint();
    static QString areaSelect();
    static QString areaRetry();
    static QString areaIncomplete();
    static QString areaSearchHint();
    static QString areaNoMatch();
    static QString areaError(const std::optional<QString>& code);
    static QString areaLevel(std::optional<GeoAreaLevel> level);

    // The form.
    static QString formTitle();
    static QString intro();
    static QString required();
    static QString ownershipTitle();
    static QString ownershipChip(std::optional<AgentOwnershipType> choice);
    static QString photosNote();
    static QString exteriorSlot();
    static QString interiorSlot();
    static QString locationTitle();
    static QString locationUnset();
    static QString locationSet();
    static QString locationUpdate();
    static QString submit();
    static QString submitting();
    static QString openTitle();
    static QString openText();
    static QString viewStatus();
    static QString checkingArea();
    static QString areaClosed();
    static QString areaFull();
    static QString areaNotAccepting();
    static QString onWaitlist();
    static QString joinWaitlist();
    static QString joinedWaitlist();
    static QString joinFailed();
    static QString photoFailed();
    static QString needArea();
    static QString needLocation();
    static QString areaClosedSubmit();
    static QString submitted();
    // "30.04440, 31.23570": five decimals each.
    static QString coordinates(double lat, double lng);

    // The map picker and the photo slots.
    static QString mapTitle();
    static QString mapHelp();
    static QString myLocation();
    static QString locating();
    static QString confirmLocation();
    static QString addPhoto();
    static QString takePhoto();
    static QString fromGallery();

    // The status screen.
    static QString statusTitle();
    static QString unavailable();
    static QString noApplications();
    static QString noApplicationsText();
    static QString applyNow();
    static QString rejectReason();
};

// One input of the form: its label, the hint inside it, and its limit in characters.
struct AgentAppFieldText {
    QString label;
    QString hint;
    int limit = 0;
};

enum class AgentAppField { placeName, placeType, ownerName, address, activity, contactPhone, hours, description, notes };

AgentAppFieldText agentAppFieldText(AgentAppField field);
