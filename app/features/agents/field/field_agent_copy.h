/*
 * Defines one static function per text through a macro, each asking tr2 at the moment of the call,
 * so no chosen translation is kept here. Stage words from the backend are translated in stage(),
 * while holder types and failure codes are mapped to these texts by the two functions declared
 * last. The macro is undefined after the class and does not reach the files that include this
 * header.
 */
#pragma once

// Every text of the field agent's hand-over screens, in the runtime language (English when
// that is English, Arabic otherwise).

#include <QString>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/agents/field/field_agent_records.h"

// The macro takes English first but hands tr2 the Arabic first; direct calls of tr2, as in
// stage(), have to keep that second order. Both texts must be string literals, because
// QStringLiteral builds its data at compile time.
#define FIELD_AGENT_TEXT(name, en, ar) \
    static QString name() { return tr2(QStringLiteral(ar), QStringLiteral(en)); }

class FieldAgentCopy {
public:
    FIELD_AGENT_TEXT(tasksTitle, "Line delivery tasks", "مهام تسليم الخطوط")
    FIELD_AGENT_TEXT(tasksIntro, "These are the free-line delivery tasks assigned to you.", "هذه هي مهام تسليم الخطوط المجانية المسندة إليك.")
    FIELD_AGENT_TEXT(noTasks, "There are currently no delivery tasks assigned to you.", "لا توجد مهام تسليم مسندة إليك حاليًا.")
    FIELD_AGENT_TEXT(detailTitle, "Delivery task details", "تفاصيل مهمة التسليم")
    FIELD_AGENT_TEXT(referenceLabel, "Reservation reference", "مرجع الحجز")
    FIELD_AGENT_TEXT(holderTypeLabel, "Delivery type", "نوع التسليم")
    FIELD_AGENT_TEXT(holderNearestAgent, "Pickup from agent", "استلام من الوكيل")
    FIELD_AGENT_TEXT(holderRepresentativeDelivery, "Representative delivery", "توصيل بمندوب")
    FIELD_AGENT_TEXT(holderUnknown, "Not specified", "غير محدد")
    FIELD_AGENT_TEXT(statusLabel, "Status", "الحالة")
    // The backend's word for a stage, in words for the ones this build knows; any other as sent.
    static QString stage(const QString& status) {
        // Trimmed for the comparison only, and case counts: " delivered " reads as "Delivered" in
        // English, while "DELIVERED" matches nothing and comes back unchanged.
        const QString s = status.trimmed();
        if (s == u"out_for_delivery") return tr2(QStringLiteral("في الطريق إلى العميل"), QStringLiteral("On the way to the customer"));
        if (s == u"awaiting_customer") return tr2(QStringLiteral("بانتظار تأكيد العميل"), QStringLiteral("Waiting for the customer"));
        if (s == u"delivered") return tr2(QStringLiteral("تم التسليم"), QStringLiteral("Delivered"));
        // A stage the backend adds later shows up as its raw word in both languages until it gets
        // a line above. An empty status stays empty.
        return status;
    }
    // Of the texts below, the three whose names begin with `state` go with the three flags of
    // FreeLineDeliveryState. locationAddressOnlyNote is worded for a location with an address
    // label but no coordinates, and the last three are what messageForError() returns for its
    // session, authorization and not-found codes.
    FIELD_AGENT_TEXT(createdAtLabel, "Created on", "تاريخ الإنشاء")
    FIELD_AGENT_TEXT(expiresAtLabel, "Expires on", "تنتهي الصلاحية")
    FIELD_AGENT_TEXT(deliveryStateTitle, "Delivery status", "حالة التسليم")
    FIELD_AGENT_TEXT(stateAgentAcknowledged, "Line handed over by the representative", "تم تسليم الخط من المندوب")
    FIELD_AGENT_TEXT(stateWaitingCustomerReceived, "Awaiting customer receipt confirmation", "بانتظار تأكيد العميل للاستلام")
    FIELD_AGENT_TEXT(stateLineActivationReady, "Line ready for the next step", "الخط جاهز للخطوة التالية")
    FIELD_AGENT_TEXT(deliveryLocationTitle, "Delivery location", "موقع التسليم")
    FIELD_AGENT_TEXT(locationUnavailable, "No delivery location is available for this task.", "لا يتوفر موقع تسليم لهذه المهمة.")
    FIELD_AGENT_TEXT(locationAddressOnlyNote, "The address was entered manually without coordinates, so map directions are unavailable.",
                     "العنوان مُدخل يدويًا بدون إحداثيات، لذا لا تتوفر الاتجاهات على الخريطة.")
    FIELD_AGENT_TEXT(openDirectionsCta, "Directions to the delivery location", "الاتجاهات إلى موقع التسليم")
    FIELD_AGENT_TEXT(ackCta, "Line delivered", "تم تسليم الخط")
    FIELD_AGENT_TEXT(ackAlreadyDone, "Line delivery confirmed.", "تم تأكيد تسليم الخط.")
    FIELD_AGENT_TEXT(ackSuccessMessage, "The line delivery was recorded successfully.", "تم تسجيل تسليم الخط بنجاح.")
    FIELD_AGENT_TEXT(sessionRequiredMessage, "Your session has expired. Sign in again to continue.", "انتهت صلاحية الجلسة. فضلًا سجّل الدخول مرة أخرى للمتابعة.")
    FIELD_AGENT_TEXT(notAuthorizedMessage, "This page is available only to accredited delivery representatives.",
                     "هذه الصفحة متاحة لمندوبي التوصيل المعتمدين فقط.")
    FIELD_AGENT_TEXT(notFoundMessage, "This task is unavailable or is not assigned to you.", "هذه المهمة غير متاحة أو غير مسندة إليك.")

    static QString holderTypeLabelFor(FreeLineHolderType type);
    // The text of a failure code; unknown codes (and the empty one) read as a temporary error.
    static QString messageForError(const QString& code);
};

#undef FIELD_AGENT_TEXT
