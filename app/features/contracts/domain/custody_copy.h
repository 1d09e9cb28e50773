#pragma once

#include <QString>

#include "app/features/contracts/domain/custody_records.h"

// Every custody text, read in the runtime language at the time of the call.
class CustodyCopy {
public:
    static QString stateLabel(CustodyState state);
    // By the exact, case-sensitive type text; "Movement" for any other.
    static QString movementTypeLabel(const QString& type);
    // "—" for an absent or unknown holder type.
    static QString holderTypeLabel(const std::optional<QString>& holderType);
    // The generic try-again text for any code without its own.
    static QString messageForError(const std::optional<QString>& code);
    // "Line reference: …" for one inventory id.
    static QString referenceLine(const QString& inventoryId);

    static QString inventoryTitle();
    static QString receiveCta();
    static QString inventorySectionTitle();
    static QString noInventory();
    static QString receiveTitle();
    static QString noPendingHandoffs();
    static QString receiveSuccess();
    static QString receiveConfirmCta();
    static QString fromLabel();
    static QString referenceLabel();
    static QString itemTitle();
    static QString currentStateLabel();
    static QString fileReportCta();
    static QString historyTitle();
    static QString noHistory();
    static QString reportSuccess();
    static QString reportDialogTitle();
    static QString reportTypeLabel();
    static QString reportDescriptionLabel();
    static QString reportDescriptionHint();
    static QString submitReportCta();
    static QString cancel();
};
