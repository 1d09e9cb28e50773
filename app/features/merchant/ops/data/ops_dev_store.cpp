/*
 * Keeps the sample store in memory: the constructor fills it, the save operations change the
 * members and the fetch operations return copies of them. The sample's words are stored in
 * whichever language is shown at construction and translated on the way out by opsDevStoreShown,
 * so stored values are never rewritten by a language switch. None of the operations waits for
 * anything, and the changes are gone when the object is.
 */
#include "app/features/merchant/ops/data/ops_dev_store.h"

#include "app/features/merchant/domain/merchant_read.h"
#include "app/core/l10n/runtime_localizations.h"

#include <utility>

namespace {

// The sample's own words, in both languages: they follow the language shown until the
// merchant types others (a language switch must not leave the settings in the other one).
const std::pair<const char16_t*, const char*> kOpsDevStoreWords[] = {
    {u"متجر التجربة", "Test Store"},
    {u"إلكترونيات", "Electronics"},
    {u"القاهرة", "Cairo"},
    {u"سماعة لاسلكية بعلبة شحن", "Wireless earbuds with charging case"},
    {u"هل تأتي بضمان؟", "Does it come with a warranty?"},
    {u"حافظة جلد للهاتف", "Leather phone case"},
    {u"هل يوجد لون أسود؟", "Is there a black one?"},
};

// Matches the whole text against both languages of each pair, since the stored form depends on the
// language at construction. With Arabic shown, a stored "Cairo" comes back as its Arabic partner,
// while "Giza" is in no pair and returns unchanged. The match is by text alone, so a merchant's
// own entry equal to a sample word is translated as well.
QString opsDevStoreShown(const QString& text) {
    for (const auto& [ar, en] : kOpsDevStoreWords) {
        const QString arabic = QString::fromUtf16(ar), english = QString::fromLatin1(en);
        if (text == arabic || text == english) return tr2(arabic, english);
    }
    return text;
}

void opsDevStoreShown(std::optional<QString>& text) {
    if (text) text = opsDevStoreShown(*text);
}

}  // namespace

// Each translated word here needs its pair in kOpsDevStoreWords, spelled identically; otherwise it
// would stay in the language of construction. The slug is the same in both languages and needs
// none.
OpsDevStoreRepository::OpsDevStoreRepository() {
    profile_ = StoreProfile{};
    profile_.businessName = tr2(QStringLiteral("متجر التجربة"), QStringLiteral("Test Store"));
    profile_.businessSlug = QStringLiteral("demo-store");
    profile_.category = tr2(QStringLiteral("إلكترونيات"), QStringLiteral("Electronics"));
    profile_.city = tr2(QStringLiteral("القاهرة"), QStringLiteral("Cairo"));
    profile_.acceptReturns = true;
    profile_.returnWindowDays = 7;
    questions_.pending = {BizQuestionDto{QStringLiteral("q1"), tr2(QStringLiteral("سماعة لاسلكية بعلبة شحن"), QStringLiteral("Wireless earbuds with charging case")), tr2(QStringLiteral("هل تأتي بضمان؟"), QStringLiteral("Does it come with a warranty?"))},
                          BizQuestionDto{QStringLiteral("q2"), tr2(QStringLiteral("حافظة جلد للهاتف"), QStringLiteral("Leather phone case")), tr2(QStringLiteral("هل يوجد لون أسود؟"), QStringLiteral("Is there a black one?"))}};
    questions_.answered = 3;
}

QCoro::Task<std::optional<StoreProfile>> OpsDevStoreRepository::fetchStoreProfile() {
    // The translation works on a copy, so profile_ keeps the words as they were stored.
    StoreProfile shown = profile_;
    shown.businessName = opsDevStoreShown(shown.businessName);
    opsDevStoreShown(shown.category);
    opsDevStoreShown(shown.city);
    co_return std::optional<StoreProfile>(std::move(shown));
}

// Applies a partial change: a key that is missing leaves its field alone.
QCoro::Task<void> OpsDevStoreRepository::saveStoreProfile(json::Object changes) {
    const auto text = [&](const char* key, std::optional<QString>& field) {
        const json::Value* v = changes.find(key);
        // For the optional texts a key that is present but not a string, such as null, clears the
        // field: {"city": null} removes the city, {} keeps it.
        if (v) field = v->isString() ? std::optional<QString>(v->toString()) : std::nullopt;
    };
    // The name is not optional, so a null or other non-text value is ignored here instead of
    // clearing it.
    if (const json::Value* v = changes.find("businessName"); v && v->isString()) profile_.businessName = v->toString();
    text("description", profile_.description);
    text("category", profile_.category);
    text("governorate", profile_.governorate);
    text("city", profile_.city);
    text("address", profile_.address);
    text("googleMapsUrl", profile_.googleMapsUrl);
    if (const json::Value* v = changes.find("returnWindowDays")) profile_.returnWindowDays = v->toInt64();
    if (const json::Value* v = changes.find("hasPhysicalStore")) profile_.hasPhysicalStore = v->toBool();
    if (const json::Value* v = changes.find("acceptReturns")) profile_.acceptReturns = v->toBool();
    if (const json::Value* v = changes.find("isFindable")) profile_.isFindable = v->toBool();
    co_return;
}

QCoro::Task<void> OpsDevStoreRepository::setOpeningHours(OpeningHours hours) {
    profile_.openingHours = hours;
    co_return;
}

QCoro::Task<void> OpsDevStoreRepository::setAway(std::optional<QDateTime> until, std::optional<QString> note) {
    profile_.awayUntil = until;
    // A note is kept only along with an end time: setAway(nullopt, "Back soon") ends the away
    // period and drops the note.
    profile_.awayNote = until ? merchantTrimmedOrNone(note) : std::nullopt;
    co_return;
}

QCoro::Task<SellerLocation> OpsDevStoreRepository::fetchSellerLocation() { co_return SellerLocation(location_); }

// Replaces both coordinates at once; passing none for both removes the saved point.
QCoro::Task<void> OpsDevStoreRepository::saveSellerLocation(std::optional<double> latitude, std::optional<double> longitude) {
    location_.geoLat = latitude;
    location_.geoLng = longitude;
    co_return;
}

QCoro::Task<BizQuestionsDto> OpsDevStoreRepository::fetchSellerQuestions() {
    BizQuestionsDto shown = questions_;
    for (BizQuestionDto& q : shown.pending) {
        q.title = opsDevStoreShown(q.title);
        q.question = opsDevStoreShown(q.question);
    }
    co_return shown;
}

// The answer's text is not kept; the question leaves the pending list and the count goes up.
// Answering q1 on a fresh sample leaves q2 pending and moves answered from 3 to 4.
QCoro::Task<void> OpsDevStoreRepository::answerQuestion(QString questionId, QString) {
    std::erase_if(questions_.pending, [&](const BizQuestionDto& q) { return q.id == questionId; });
    ++questions_.answered;
    co_return;
}

// Unlike an answer, hiding leaves the answered count as it is; an id that is not pending changes
// nothing.
QCoro::Task<void> OpsDevStoreRepository::hideQuestion(QString questionId) {
    std::erase_if(questions_.pending, [&](const BizQuestionDto& q) { return q.id == questionId; });
    co_return;
}
