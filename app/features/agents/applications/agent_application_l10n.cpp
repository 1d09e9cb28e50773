/*
 * Supplies the words and colours of the agent application screens in Arabic and English. Texts go
 * through one helper that hands both languages to tr2, and nothing is cached, so a text is chosen
 * anew on each call. Statuses, error codes and area levels are mapped case by case with a general
 * wording for values not listed, so an unfamiliar code still gives a readable sentence. Chip
 * colours take a detour through a small group enum, which keeps text and fill in step. The form
 * flow takes its messages from here.
 */
#include "app/features/agents/applications/agent_application_l10n.h"

#include "app/core/l10n/runtime_localizations.h"

namespace {

// Arabic comes first, English second; swapping the arguments compiles but shows the wrong
// language. The literals are read as UTF-8, which the Arabic letters, the dashes and the ellipses
// need.
QString agentAppL(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

// The four looks a status chip can have. Both colour functions switch over this enum, so a status
// cannot get its text colour from one group and its fill from another.
enum class AgentAppChipGroup { grey, amber, green, red };

AgentAppChipGroup agentAppGroupOf(AgentAppStatus s) {
    using S = AgentAppStatus;
    switch (s) {
    case S::draft:
    case S::unknown: return AgentAppChipGroup::grey;
    case S::accepted:
    case S::activated: return AgentAppChipGroup::green;
    case S::rejected:
    case S::suspended:
    case S::closed: return AgentAppChipGroup::red;
    // The remaining statuses, from submitted through visited, are steps still in progress and turn
    // amber. Because of this default, a status added later also becomes amber without a compiler
    // hint, so decide its group here.
    default: break;
    }
    return AgentAppChipGroup::amber;
}

}  // namespace

QString AgentApplicationL10n::error(const std::optional<QString>& code) {
    // A missing code becomes an empty string, which matches none of the comparisons and ends at
    // the general text. The form flow relies on this when it passes std::nullopt for a failure
    // that carries no code.
    const QString c = code.value_or(QString());
    if (c == u"session_required") return agentAppL("انتهت الجلسة. سجّل الدخول من جديد.", "Your session expired. Please sign in again.");
    // The code that MyAgentApplicationsState::isUnavailable() tests for, worded like the
    // unavailable() text so that both places say the same.
    if (c == u"agent_app_not_authorized") return unavailable();
    // On this code the form flow also reloads the user's applications, besides showing the text.
    if (c == u"agent_app_open_exists") return agentAppL("لديك طلب مفتوح بالفعل.", "You already have an open application.");
    if (c == u"agent_app_admin_location_invalid")
        return agentAppL("الموقع الإداري غير صالح، اختر موقعاً آخر.", "The administrative location is invalid. Please choose another.");
    if (c == u"agent_app_network_error") return agentAppL("تعذّر الاتصال. حاول مرة أخرى.", "Connection failed. Please try again.");
    // Also the text for kUnexpectedApplicationCode and for codes the service may add; the raw code
    // is not shown to the user.
    return agentAppL("حدث خطأ. حاول مرة أخرى.", "Something went wrong. Please try again.");
}

QString AgentApplicationL10n::status(AgentAppStatus s) {
    using S = AgentAppStatus;
    // Lists each status without a default, so compilers that check enum switches can point out a
    // new one that has no name yet.
    switch (s) {
    case S::draft: return agentAppL("مسودّة", "Draft");
    case S::submitted: return agentAppL("تم الإرسال", "Submitted");
    case S::underReview: return agentAppL("قيد المراجعة", "Under review");
    case S::needsMoreInfo: return agentAppL("بحاجة لمعلومات", "Needs info");
    case S::needsVisit: return agentAppL("بحاجة لزيارة", "Needs a visit");
    case S::visitScheduled: return agentAppL("زيارة مجدولة", "Visit scheduled");
    case S::visited: return agentAppL("تمت الزيارة", "Visited");
    case S::accepted: return agentAppL("مقبول", "Accepted");
    case S::rejected: return agentAppL("مرفوض", "Rejected");
    case S::activated: return agentAppL("مُفعّل", "Activated");
    case S::suspended: return agentAppL("موقوف", "Suspended");
    case S::closed: return agentAppL("مغلق", "Closed");
    // Leaves the switch for the return below, which also covers a value outside the enum.
    case S::unknown: break;
    }
    return agentAppL("غير معروف", "Unknown");
}

// A sentence on what the status means for the applicant, to go with the short name from status().
// Statuses without a sentence of their own share the general one at the end.
QString AgentApplicationL10n::statusHint(AgentAppStatus s) {
    using S = AgentAppStatus;
    switch (s) {
    case S::accepted: return agentAppL("قُبل طلبك — سيُفعّل مكانك قريباً.", "Your application was accepted — your place will be activated soon.");
    case S::activated: return agentAppL("تم تفعيلك كوكيل. مكانك جاهز الآن.", "You've been activated as an agent. Your place is ready now.");
    case S::rejected:
        // The English wording points to a reason below, so the reason has to be placed under this
        // hint.
        return agentAppL("لم يُقبل الطلب. اطّلع على السبب، ويمكنك التقديم من جديد.", "The application wasn't accepted. See the reason below; you can apply again.");
    case S::needsMoreInfo: return agentAppL("يحتاج الفريق معلومات إضافية لإكمال المراجعة.", "The team needs additional information to complete the review.");
    // A visit that is needed and one already scheduled share this sentence, which promises no
    // date.
    case S::needsVisit:
    case S::visitScheduled: return agentAppL("قد يزور الفريق مكانك للتحقق منه.", "The team may visit your place to verify it.");
    case S::suspended: return agentAppL("أُوقف مكانك مؤقتاً. تواصل مع الدعم.", "Your place is temporarily suspended. Contact support.");
    case S::closed: return agentAppL("أُغلق هذا الطلب.", "This application was closed.");
    // Draft, submitted, under review, visited and unknown end here and are described as being
    // processed.
    default: break;
    }
    return agentAppL("طلبك قيد المعالجة لدى فريق CorvelPay.", "Your application is being processed by the Corvel Pay team.");
}

// The chip's lettering, meant to be used with statusFill() for the same status. For example,
// visited falls in the amber group and gets E59B47 here on a fill of 3A2812.
QColor AgentApplicationL10n::statusText(AgentAppStatus s) {
    switch (agentAppGroupOf(s)) {
    case AgentAppChipGroup::grey: return QColor(0xA8, 0xB0, 0xC0);
    case AgentAppChipGroup::amber: return QColor(0xE5, 0x9B, 0x47);
    case AgentAppChipGroup::green: return QColor(0x4D, 0xD2, 0xB5);
    // Red leaves the switch and is returned after it, so the function has a result on each path
    // without a default that would hide a newly added group.
    case AgentAppChipGroup::red: break;
    }
    return QColor(0xE2, 0x6B, 0x6B);
}

// The darker partner of statusText(). A new chip group needs a colour in both functions, or it
// falls through to red in the one left out.
QColor AgentApplicationL10n::statusFill(AgentAppStatus s) {
    switch (agentAppGroupOf(s)) {
    case AgentAppChipGroup::grey: return QColor(0x25, 0x22, 0x2C);
    case AgentAppChipGroup::amber: return QColor(0x3A, 0x28, 0x12);
    case AgentAppChipGroup::green: return QColor(0x15, 0x33, 0x2C);
    case AgentAppChipGroup::red: break;
    }
    return QColor(0x3A, 0x1F, 0x22);
}

QString AgentApplicationL10n::areaTitle() { return agentAppL("المنطقة الإدارية", "Administrative area"); }
QString AgentApplicationL10n::areaHint() {
    return agentAppL("اختر محافظة المكان، ثم المدينة والحي حتى أدق مستوى متاح.",
                     "Pick the governorate, then the city and district down to the most specific level available.");
}
QString AgentApplicationL10n::areaSelect() { return agentAppL("اختر…", "Select…"); }
QString AgentApplicationL10n::areaRetry() { return agentAppL("إعادة المحاولة", "Retry"); }
// Describes the condition that GeoPickerState::isComplete() tests: a choice in the last level,
// with nothing below it. A governorate alone is not enough while its cities are on offer.
QString AgentApplicationL10n::areaIncomplete() { return agentAppL("اختر المنطقة الإدارية حتى أدق مستوى.", "Select the administrative area down to its deepest level."); }
QString AgentApplicationL10n::areaSearchHint() { return agentAppL("ابحث عن منطقة…", "Search an area…"); }
QString AgentApplicationL10n::areaNoMatch() { return agentAppL("لا نتائج مطابقة.", "No matching results."); }
// Separate from error() because the area service has its own codes. A missing code,
// kUnexpectedAreaCode and unlisted codes all give the general loading text.
QString AgentApplicationL10n::areaError(const std::optional<QString>& code) {
    const QString c = code.value_or(QString());
    if (c == u"geo_dir_not_available") return agentAppL("دليل المناطق غير متاح حالياً.", "The area directory is not available right now.");
    // The same code and wording as in error(); change both together so an expired session reads
    // alike in the picker and the form.
    if (c == u"session_required") return agentAppL("انتهت الجلسة. سجّل الدخول من جديد.", "Your session expired. Please sign in again.");
    return agentAppL("تعذّر تحميل المناطق. حاول مجدداً.", "Couldn't load areas. Please try again.");
}
QString AgentApplicationL10n::areaLevel(std::optional<GeoAreaLevel> level) {
    // A missing level is treated as unknown, so both get the neutral word for area instead of a
    // wrong level name.
    switch (level.value_or(GeoAreaLevel::unknown)) {
    case GeoAreaLevel::governorate: return agentAppL("المحافظة", "Governorate");
    case GeoAreaLevel::center: return agentAppL("المركز", "Center");
    case GeoAreaLevel::city: return agentAppL("المدينة", "City");
    case GeoAreaLevel::village: return agentAppL("القرية", "Village");
    case GeoAreaLevel::district: return agentAppL("الحي", "District");
    case GeoAreaLevel::unknown: break;
    }
    return agentAppL("المنطقة", "Area");
}

QString AgentApplicationL10n::formTitle() { return agentAppL("التسجيل كوكيل", "Register as an agent"); }
QString AgentApplicationL10n::intro() {
    return agentAppL("سجّل مكانك لتصبح وكيل خدمة معتمداً لدى CorvelPay. بعد إرسال طلبك يراجعه الفريق ثم يُفعّل مكانك.",
                     "Register your place to become an approved Corvel Pay service agent. After you submit, the team reviews it and then activates your place.");
}
QString AgentApplicationL10n::required() { return agentAppL("هذا الحقل مطلوب", "This field is required"); }
QString AgentApplicationL10n::ownershipTitle() { return agentAppL("نوع الملكية (اختياري)", "Ownership (optional)"); }
// An empty choice is a valid answer and not an error. Comparing an empty optional with a value is
// false, so it passes both tests and reaches the last text.
QString AgentApplicationL10n::ownershipChip(std::optional<AgentOwnershipType> choice) {
    if (choice == AgentOwnershipType::owned) return agentAppL("ملك", "Owned");
    if (choice == AgentOwnershipType::rented) return agentAppL("إيجار", "Rented");
    return agentAppL("غير محدّد", "Not specified");
}
QString AgentApplicationL10n::photosNote() { return agentAppL("الصور اختيارية وتساعد الفريق على التحقق من المكان.", "Photos are optional and help the team verify the place."); }
QString AgentApplicationL10n::exteriorSlot() { return agentAppL("صور المكان من الخارج (اختياري)", "Exterior photos (optional)"); }
QString AgentApplicationL10n::interiorSlot() { return agentAppL("صور المكان من الداخل (اختياري)", "Interior photos (optional)"); }
QString AgentApplicationL10n::locationTitle() { return agentAppL("موقع المكان", "Place location"); }
QString AgentApplicationL10n::locationUnset() { return agentAppL("لم يُحدَّد الموقع بعد", "Location not set yet"); }
QString AgentApplicationL10n::locationSet() { return agentAppL("تحديد الموقع على الخريطة", "Set location on the map"); }
QString AgentApplicationL10n::locationUpdate() { return agentAppL("إعادة التحديد", "Update"); }
QString AgentApplicationL10n::submit() { return agentAppL("إرسال الطلب", "Submit application"); }
// Wording for the time in which AgentApplicationFormFlow::submitting() is true.
QString AgentApplicationL10n::submitting() { return agentAppL("جارٍ الإرسال…", "Submitting…"); }
QString AgentApplicationL10n::openTitle() { return agentAppL("لديك طلب قيد المعالجة", "You have an application in progress"); }
QString AgentApplicationL10n::openText() {
    return agentAppL("لا يمكنك تقديم طلب جديد ما دام لديك طلب مفتوح. تابع حالته أدناه.", "You can't submit a new application while one is open. Track its status below.");
}
QString AgentApplicationL10n::viewStatus() { return agentAppL("عرض حالة الطلب", "View application status"); }
// Wording for the time in which checking() is true; in that state no availability answer is stored
// yet.
QString AgentApplicationL10n::checkingArea() { return agentAppL("جارٍ التحقق من توفّر المنطقة…", "Checking area availability…"); }
QString AgentApplicationL10n::areaClosed() { return agentAppL("المنطقة مغلقة حالياً", "This area is currently closed"); }
QString AgentApplicationL10n::areaFull() { return agentAppL("المنطقة مكتملة بعدد الوكلاء.", "The area already has enough agents."); }
QString AgentApplicationL10n::areaNotAccepting() {
    return agentAppL("لا تقبل هذه المنطقة طلبات وكلاء جدد في الوقت الحالي.", "This area isn't accepting new agent applications right now.");
}
// States a standing fact about the area, while joinedWaitlist() is the one-time reply to a request
// just made.
QString AgentApplicationL10n::onWaitlist() { return agentAppL("أنت مسجّل في قائمة الانتظار لهذه المنطقة.", "You're on the waitlist for this area."); }
QString AgentApplicationL10n::joinWaitlist() { return agentAppL("سجّلني في قائمة الانتظار", "Add me to the waitlist"); }
// Shown when the service reports r.joined as true. The availability check that follows can then
// bring the area's new status to the screen.
QString AgentApplicationL10n::joinedWaitlist() {
    return agentAppL("تم تسجيلك في قائمة الانتظار. سنتواصل معك عند توفّر مكان.", "You're on the waitlist. We'll reach out when a spot opens.");
}
// Used both when the service answers without joining and when the call throws, so it names no
// cause.
QString AgentApplicationL10n::joinFailed() { return agentAppL("تعذّر التسجيل في قائمة الانتظار. حاول مجدداً.", "Couldn't join the waitlist. Please try again."); }
// Shown when the capture throws. A capture that returns no photo stays silent, so this text must
// not be worded as a cancellation.
QString AgentApplicationL10n::photoFailed() { return agentAppL("تعذّر إضافة الصورة.", "Couldn't add the photo."); }
// Reuses the picker's own sentence, so the message on submit and the text for an incomplete area
// cannot drift apart.
QString AgentApplicationL10n::needArea() { return areaIncomplete(); }
// The submit shows this only after the area and the typed inputs have passed, so the user meets
// one obstacle at a time.
QString AgentApplicationL10n::needLocation() { return agentAppL("حدّد موقع المكان قبل الإرسال.", "Set the place location before submitting."); }
// Points to the waitlist because a closed area cannot be solved within the form; joinWaitlist()
// works from the same chosen area.
QString AgentApplicationL10n::areaClosedSubmit() {
    return agentAppL("لا يمكن إرسال الطلب لأن المنطقة مغلقة. سجّل في قائمة الانتظار بدلاً من ذلك.", "Can't submit — the area is closed. Join the waitlist instead.");
}
// Shown just before the form is replaced by the status screen, so it has to make sense on either
// of them.
QString AgentApplicationL10n::submitted() { return agentAppL("تم إرسال طلبك. سيراجعه فريق CorvelPay.", "Your application was submitted. The Corvel Pay team will review it."); }
QString AgentApplicationL10n::coordinates(double lat, double lng) {
    // Fixed notation with five decimals, about a metre of latitude: 15.3694 and 44.191 give
    // "15.36940, 44.19100". QString::number ignores the locale, so the point and Western digits
    // stay in Arabic too. The rounding is for display; the application carries the full values.
    return QString::number(lat, 'f', 5) + QStringLiteral(", ") + QString::number(lng, 'f', 5);
}

QString AgentApplicationL10n::mapTitle() { return agentAppL("تحديد موقع المكان", "Set the place location"); }
QString AgentApplicationL10n::mapHelp() {
    return agentAppL("اسحب الخريطة وانقر لتحديد موقع المكان بدقّة، أو استخدم موقعك الحالي.",
                     "Drag the map and tap to pin the place precisely, or use your current location.");
}
QString AgentApplicationL10n::myLocation() { return agentAppL("موقعي الحالي", "My current location"); }
QString AgentApplicationL10n::locating() { return agentAppL("جارٍ تحديد موقعك…", "Locating…"); }
QString AgentApplicationL10n::confirmLocation() { return agentAppL("تأكيد الموقع", "Confirm location"); }
QString AgentApplicationL10n::addPhoto() { return agentAppL("إضافة صورة", "Add photo"); }
QString AgentApplicationL10n::takePhoto() { return agentAppL("التقاط صورة", "Take a photo"); }
QString AgentApplicationL10n::fromGallery() { return agentAppL("من المعرض", "From gallery"); }

QString AgentApplicationL10n::statusTitle() { return agentAppL("طلبات الوكالة", "Agent applications"); }
// Doubles as the answer for agent_app_not_authorized in error(), so it stays general and says
// nothing about permissions.
QString AgentApplicationL10n::unavailable() { return agentAppL("هذه الخدمة غير متاحة حالياً.", "This service is not available right now."); }
QString AgentApplicationL10n::noApplications() { return agentAppL("لا توجد طلبات بعد", "No applications yet"); }
QString AgentApplicationL10n::noApplicationsText() { return agentAppL("قدّم طلبك لتصبح وكيلاً معتمداً.", "Submit an application to become an approved agent."); }
QString AgentApplicationL10n::applyNow() { return agentAppL("قدّم طلبك", "Submit an application"); }
// Ends with a colon because the reason itself follows it; it is a lead-in and not a sentence of
// its own.
QString AgentApplicationL10n::rejectReason() { return agentAppL("سبب الرفض:", "Reason for rejection:"); }

// Returns a field's label, its example or prompt, and its number, filled in by position, so the
// order of the three must stay. The word optional in a label only informs the user: the screen's
// validateInputs() decides what is required, and the two have to agree.
AgentAppFieldText agentAppFieldText(AgentAppField field) {
    using F = AgentAppField;
    switch (field) {
    case F::placeName: return {agentAppL("اسم المكان", "Place name"), agentAppL("مثال: بقالة الحي", "e.g. Neighborhood grocery"), 120};
    case F::placeType: return {agentAppL("نوع المكان", "Place type"), agentAppL("مثال: بقالة، صيدلية، محل", "e.g. grocery, pharmacy, shop"), 40};
    case F::ownerName: return {agentAppL("اسم صاحب المكان", "Place owner name"), agentAppL("الاسم كما هو معروف", "The owner's name"), 120};
    case F::address: return {agentAppL("العنوان", "Address"), agentAppL("الحي والشارع وأقرب علامة مميّزة", "District, street, nearest landmark"), 300};
    case F::activity: return {agentAppL("النشاط (اختياري)", "Activity (optional)"), agentAppL("وصف موجز لنشاطك", "A short description of your activity"), 120};
    // The label ties the number to the place, but the form flow also sends this field and the
    // notes when the user joins a waitlist.
    case F::contactPhone:
        return {agentAppL("هاتف التواصل (اختياري)", "Contact phone (optional)"), agentAppL("رقم للتواصل بخصوص المكان", "A number to reach you about the place"), 30};
    case F::hours: return {agentAppL("ساعات العمل (اختياري)", "Working hours (optional)"), agentAppL("مثال: يومياً ٩ص - ٥م", "e.g. Daily 9am - 5pm"), 200};
    case F::description:
        return {agentAppL("وصف مختصر للمكان (اختياري)", "Short place description (optional)"), agentAppL("نبذة موجزة عن المكان وموقعه", "A brief note about the place"), 400};
    // Notes take the return below, which also serves a value outside the enum. A new field without
    // a case would therefore appear under the notes label.
    case F::notes: break;
    }
    return {agentAppL("ملاحظات إضافية (اختياري)", "Additional notes (optional)"), agentAppL("أي معلومات إضافية للفريق", "Anything else for the team"), 400};
}
