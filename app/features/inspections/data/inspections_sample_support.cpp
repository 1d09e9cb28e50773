/*
 * Turns the samples' JSON literals into typed records and keeps their words readable in either
 * language afterwards. One table of English and Arabic pairs feeds both jobs: the text is swapped
 * before it is parsed, and the same pairs fill the shared SampleWords through which the
 * inspFollowed overloads pass a record at read time. A new sample text therefore needs its pair in
 * the table, spelled exactly as in the JSON, or an Arabic page shows it in English. The rest
 * supports the fee, delivery and lookup steps of the sample repositories.
 */
#include "app/features/inspections/data/inspections_sample_support.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_world.h"

namespace insp::samples {

namespace {

// The samples' names, places and texts are written in English; an Arabic page reads them in Arabic.
const std::pair<const char16_t*, const char16_t*> inspSampleArabic[] = {
    {u"Ahmed Mahmoud", u"أحمد محمود"},
    {u"A light scratch on the back glass, lower left", u"خدش خفيف على الزجاج الخلفي، أسفل اليسار"},
    {u"Battery health 86%", u"حالة البطارية 86%"},
    {u"Body, screen, cameras, battery health and the IMEI against the box.", u"الهيكل والشاشة والكاميرات وحالة البطارية ومطابقة IMEI للعلبة."},
    {u"Bosta Express", u"بوسطة إكسبريس"},
    {u"Cairo", u"القاهرة"},
    {u"Dokki", u"الدقي"},
    {u"Fair for the price; ask for the original charger.", u"مناسب لسعره؛ اطلب الشاحن الأصلي."},
    {u"Giza", u"الجيزة"},
    {u"Hany Fathy", u"هاني فتحي"},
    {u"Heliopolis", u"مصر الجديدة"},
    {u"Karim Nabil", u"كريم نبيل"},
    {u"Leather sofa, three seats", u"كنبة جلد بثلاثة مقاعد"},
    {u"Lenovo ThinkPad X1, 16 GB", u"لابتوب لينوفو X1، رام 16 جيجا"},
    {u"Maadi", u"المعادي"},
    {u"Mona Adel", u"منى عادل"},
    {u"Nasr City", u"مدينة نصر"},
    {u"Omar Reda", u"عمر رضا"},
    {u"Phones and laptops for ten years.", u"هواتف ولابتوبات منذ عشر سنوات."},
    {u"Phones and tablets for twelve years; board-level repairs.", u"هواتف وأجهزة لوحية منذ اثنتي عشرة سنة؛ إصلاح اللوحات."},
    {u"Salma Ashraf", u"سلمى أشرف"},
    {u"Samsung S22 Ultra", u"سامسونج S22 ألترا"},
    {u"This report describes the item as seen at the time of the inspection; it is not a warranty.", u"يصف هذا التقرير السلعة كما رُئيت وقت الفحص؛ وليس ضمانًا."},
    {u"Weekdays after 5 PM", u"أيام الأسبوع بعد 5 م"},
    {u"iPad Air, 64 GB", u"آيباد إير، 64 جيجا"},
    {u"iPhone 13, 128 GB", u"آيفون 13، 128 جيجا"}};

// The swap works on raw JSON text, before parsing, so it needs no knowledge of which fields hold
// words.
QByteArray inspSampleInLanguage(const char* text) {
    QString json = QString::fromUtf8(text);
    if (RuntimeLocalizations::isEnglish()) return json.toUtf8();
    // Matching includes both quote marks, so a pair replaces a complete JSON string and nothing
    // inside a longer one: "Giza" as a city changes, while a sentence mentioning Giza would stay.
    for (const auto& [en, ar] : inspSampleArabic)
        json.replace(QLatin1Char('"') + QString::fromUtf16(en) + QLatin1Char('"'), QLatin1Char('"') + QString::fromUtf16(ar) + QLatin1Char('"'));
    return json.toUtf8();
}

}  // namespace

json::Object inspSampleObject(const char* text) { return json::parse(inspSampleInLanguage(text)).value.toObject(); }

// Built on the first call and kept for the run; callers share this one mutable object.
SampleWords& inspSampleWords() {
    static SampleWords words = [] {
        SampleWords w;
        // The table lists English first, but SampleWords takes Arabic first, hence the reversed
        // arguments.
        for (const auto& [en, ar] : inspSampleArabic) w(QString::fromUtf16(ar), QString::fromUtf16(en));
        return w;
    }();
    return words;
}

namespace {

// Each read gives the samples' words in the language shown now (the records were read in the
// language of the start), so a switch reaches the pages at once; words a person typed stay.
void inspFollow(QString& text) { inspSampleWords().follow(text); }
// For record fields that may be absent; what happens to an empty one is left to
// SampleWords::follow.
void inspFollow(std::optional<QString>& text) { inspSampleWords().follow(text); }

}  // namespace

// Takes its record by value, as the other overloads do, so a repository's stored record is
// untouched when a copy is passed in.
InspectionRequest inspFollowed(InspectionRequest r) {
    inspFollow(r.itemTitle);
    inspFollow(r.expertName);
    return r;
}
InspectionDetail inspFollowed(InspectionDetail d) {
    d.request = inspFollowed(std::move(d.request));
    inspFollow(d.shipmentCarrierName);
    return d;
}
ExpertOffer inspFollowed(ExpertOffer o) {
    inspFollow(o.displayName);
    inspFollow(o.city);
    return o;
}
ExpertSearchResult inspFollowed(ExpertSearchResult e) {
    inspFollow(e.displayName);
    inspFollow(e.city);
    inspFollow(e.experience);
    return e;
}
OpenInspectionRequest inspFollowed(OpenInspectionRequest r) {
    inspFollow(r.itemTitle);
    inspFollow(r.sellerCity);
    return r;
}
ExpertProfile inspFollowed(ExpertProfile p) {
    inspFollow(p.displayName);
    inspFollow(p.city);
    inspFollow(p.region);
    inspFollow(p.freeExperienceText);
    inspFollow(p.availability);
    return p;
}
ShipmentOffer inspFollowed(ShipmentOffer o) {
    inspFollow(o.companyName);
    return o;
}
TrackedShipment inspFollowed(TrackedShipment s) {
    inspFollow(s.item);
    inspFollow(s.carrierName);
    // Either end of the route may be absent, so it is tested before its name is reached.
    if (s.from) inspFollow(s.from->name);
    if (s.to) inspFollow(s.to->name);
    return s;
}

// Returning early is no failure: without a world, or with a fee of 0, the caller carries on as if
// paid.
void inspSampleBookFee(SampleWorld* world, qint64 amountMinor, const QString& payee, const QString& heldFor) {
    if (!world || amountMinor <= 0) return;
    const auto [ar, en] = inspSampleWords().forms(payee);
    try {
        world->book(heldFor.isEmpty() ? SampleMove::fee : SampleMove::feeHold, amountMinor, ar, en, heldFor);
    } catch (const SampleWorldRefusal& refusal) {
        // Screens of this feature handle ExpertException, so the world's refusal is rethrown as
        // one with its code kept.
        throw ExpertException(refusal.code, MoneyOutcome::refused);
    }
}

QCoro::Task<void> inspSampleDone() { co_return; }

// payFee and decide must build the same key, or the held fee is not found again: "insp-fee-1" is
// held under "inspection-fee-insp-fee-1".
QString inspSampleFeeHold(const QString& requestId) { return QStringLiteral("inspection-fee-") + requestId; }

// Returns the exception instead of throwing it, so the `throw` stands visibly at the place where a
// lookup fails.
ExpertException inspSampleMissing() { return ExpertException(QStringLiteral("not_found")); }

bool isInspSampleTrade(const QString& id) { return id == QLatin1String(kSampleTradeId) || id == u"trade-demo-ready"; }

}  // namespace insp::samples
