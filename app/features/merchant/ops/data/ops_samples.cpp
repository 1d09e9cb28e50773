/*
 * Keeps a merchant's alerts, stores and pay codes in memory and answers two repository interfaces
 * from them, without a server. The constructors seed the lists through small builder functions.
 * The coroutine methods then hand out copies of the records and write changes such as a read mark,
 * a new store or a cancelled sale into the same lists, so a later fetch shows what an earlier call
 * did. Refusals are thrown as MerchantDataException with a short code. The pay code methods share
 * one counter, serial_, for the ids and payloads they make up.
 */
#include "app/features/merchant/ops/data/merchant_qr_repository.h"
#include "app/features/merchant/ops/data/merchant_store_ops_repository.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {

// The seeded alerts leave severity out, so isCritical() decides on their category alone: n1 is
// critical through SECURITY_CRITICAL, n2 and n3 are not.
MerchantNotification opsSampleAlert(const char* id, const char* category, bool read, const QString& title, const QString& body,
                                    const char* at, std::optional<QString> severity = std::nullopt) {
    MerchantNotification n;
    n.notificationId = QString::fromLatin1(id);
    n.category = QString::fromLatin1(category);
    n.read = read;
    n.title = title;
    n.body = body;
    n.at = QString::fromLatin1(at);
    n.severity = std::move(severity);
    return n;
}

MerchantStore opsSampleStore(const char* id, const QString& name, bool active, qint64 products, std::optional<QString> description) {
    MerchantStore s;
    s.storeId = QString::fromLatin1(id);
    s.name = name;
    s.active = active;
    s.products = products;
    s.description = std::move(description);
    return s;
}

// The amount comes in as a whole number of minor units and is kept as decimal text, the form
// MerchantDynamicCode carries, so 125000 becomes "125000".
MerchantDynamicCode opsSampleSale(const char* id, qint64 amount, const char* status, std::optional<QString> description,
                                  std::optional<QString> ref) {
    MerchantDynamicCode c;
    c.requestId = QString::fromLatin1(id);
    c.amountMinor = QString::number(amount);
    c.status = QString::fromLatin1(status);
    c.description = std::move(description);
    c.operationRef = std::move(ref);
    if (c.isActive()) c.payload = QStringLiteral("corvelpay://pay/dyn/") + c.requestId;
    return c;
}

}  // namespace

// tr2 runs while the lists are being filled and its result is stored, so the seeded texts stay as
// they were chosen at construction.
SampleMerchantStoreOpsRepository::SampleMerchantStoreOpsRepository() {
    alerts_.push_back(opsSampleAlert("n1", "SECURITY_CRITICAL", false, tr2(QStringLiteral("دخول من جهاز جديد"), QStringLiteral("Sign-in from a new device")),
                                     tr2(QStringLiteral("دخل أحدهم إلى حسابك من جهاز لم نره قبل."), QStringLiteral("Someone signed in to your account from a device we have not seen before.")), "2026-12-15T21:04:00Z"));
    alerts_.push_back(opsSampleAlert("n2", "QUESTION", false, tr2(QStringLiteral("سؤال عن سماعة لاسلكية"), QStringLiteral("A question about wireless earbuds")),
                                     tr2(QStringLiteral("هل تأتي بضمان؟"), QStringLiteral("Does it come with a warranty?")), "2026-12-15T18:30:00Z"));
    alerts_.push_back(opsSampleAlert("n3", "STOCK", true, tr2(QStringLiteral("نفد مخزون حافظة جلد للهاتف"), QStringLiteral("Leather phone case is out of stock")),
                                     tr2(QStringLiteral("ثلاثة زوّار ينتظرون عودته."), QStringLiteral("Three visitors are waiting for it to return.")), "2026-12-14T09:12:00Z"));
    stores_.push_back(opsSampleStore("st1", tr2(QStringLiteral("فرع وسط البلد"), QStringLiteral("Downtown branch")), true, 2, tr2(QStringLiteral("السماعات والحافظات"), QStringLiteral("Earbuds and cases"))));
    stores_.push_back(opsSampleStore("st2", tr2(QStringLiteral("ركن العروض"), QStringLiteral("Offers corner")), false, 0, std::nullopt));
}

// Keeps the stored order. With unreadOnly the fresh samples give n1 and n2, because n3 is seeded
// as read; after markRead("n1") only n2 is left.
QCoro::Task<std::vector<MerchantNotification>> SampleMerchantStoreOpsRepository::fetchNotifications(bool unreadOnly) {
    std::vector<MerchantNotification> out;
    for (const MerchantNotification& n : alerts_)
        if (!unreadOnly || !n.read) out.push_back(n);
    co_return out;
}

// Refuses a category with "critical" in it, in any letter case, and accepts any other without
// recording the choice: the flag has no name because it is not used, and later fetches are not
// affected.
QCoro::Task<void> SampleMerchantStoreOpsRepository::setMuted(QString category, bool) {
    if (category.contains(QLatin1String("critical"), Qt::CaseInsensitive)) throw MerchantDataException(QStringLiteral("critical_not_muteable"));
    co_return;
}

// An unknown id changes nothing and still completes normally, and marking an alert twice has the
// same result as marking it once.
QCoro::Task<void> SampleMerchantStoreOpsRepository::markRead(QString notificationId) {
    for (MerchantNotification& n : alerts_)
        if (n.notificationId == notificationId) n.read = true;
    co_return;
}

// The explicit copy gives the caller its own vector, so stores_ itself is never moved from or
// exposed.
QCoro::Task<std::vector<MerchantStore>> SampleMerchantStoreOpsRepository::fetchStores() { co_return std::vector<MerchantStore>(stores_); }

QCoro::Task<MerchantStore> SampleMerchantStoreOpsRepository::createStore(QString name, std::optional<QString> description) {
    MerchantStore s = opsSampleStore("", name, true, 0, std::move(description));
    // The number is taken before the new store is added, so with the two seeded stores the first
    // one created is st3 and the next st4. Moving this below push_back would skip a number and
    // store the record without its id.
    s.storeId = QStringLiteral("st") + QString::number(stores_.size() + 1);
    stores_.push_back(s);
    co_return s;
}

// An unknown id and a switched-off store end in the same not_found, so the caller cannot tell them
// apart: st1 is returned, st2 is refused.
QCoro::Task<PublicStore> SampleMerchantStoreOpsRepository::fetchPublicStore(QString storeId) {
    for (const MerchantStore& s : stores_) {
        if (s.storeId != storeId) continue;
        // A switched-off store is not shown to customers.
        if (!s.active) throw MerchantDataException(QStringLiteral("not_found"));
        PublicStore p;
        p.name = s.name;
        p.description = s.description;
        p.merchantName = tr2(QStringLiteral("متجر التجربة"), QStringLiteral("Test Store"));
        // The count works only as a switch here: any number above zero gives the same two
        // products, and a store just made by createStore, with a count of 0, gives an empty list.
        if (s.products > 0) {
            p.products.push_back(PublicStoreProduct{QStringLiteral("p1"), QStringLiteral("125000"), tr2(QStringLiteral("سماعة لاسلكية بعلبة شحن"), QStringLiteral("Wireless earbuds with charging case"))});
            p.products.push_back(PublicStoreProduct{QStringLiteral("p2"), QStringLiteral("78000"), tr2(QStringLiteral("حافظة جلد للهاتف"), QStringLiteral("Leather phone case"))});
        }
        co_return p;
    }
    throw MerchantDataException(QStringLiteral("not_found"));
}

QCoro::Task<CollectResult> SampleMerchantStoreOpsRepository::collectForProduct(QString templateId, CollectMethod method) {
    CollectResult r;
    r.method = method;
    r.payUrl = (method == CollectMethod::invoice ? QStringLiteral("https://pay.invalid/invoice/") : QStringLiteral("corvelpay://pay/product/")) + templateId;
    co_return r;
}

SampleMerchantQrRepository::SampleMerchantQrRepository() {
    MerchantStaticCode counter;
    counter.codeId = QStringLiteral("sq1");
    counter.payload = QStringLiteral("corvelpay://pay/static/sq1");
    counter.shopName = tr2(QStringLiteral("متجر التجربة"), QStringLiteral("Test Store"));
    counter.displayAlias = tr2(QStringLiteral("الكاشير الرئيسي"), QStringLiteral("Main till"));
    counter.feePayerSide = FeePayerSide::merchant;
    statics_.push_back(counter);
    // The second code is inactive and has no alias and no fee side, so readers of the list also
    // meet those optional fields without a value.
    MerchantStaticCode spare;
    spare.codeId = QStringLiteral("sq2");
    spare.payload = QStringLiteral("corvelpay://pay/static/sq2");
    spare.active = false;
    spare.shopName = tr2(QStringLiteral("ركن العروض"), QStringLiteral("Offers corner"));
    statics_.push_back(spare);
    // One sale for each of four statuses. Only the first is ACTIVE, so it alone has a payload and
    // can be cancelled.
    dynamics_.push_back(opsSampleSale("dq1", 125000, "ACTIVE", tr2(QStringLiteral("سماعة لاسلكية"), QStringLiteral("Wireless earbuds")), QStringLiteral("OP-7Q4M2B")));
    dynamics_.push_back(opsSampleSale("dq2", 78000, "SCANNED", tr2(QStringLiteral("حافظة جلد"), QStringLiteral("Leather case")), std::nullopt));
    dynamics_.push_back(opsSampleSale("dq3", 35000, "PAID", std::nullopt, QStringLiteral("OP-3K9P1D")));
    dynamics_.push_back(opsSampleSale("dq4", 12000, "EXPIRED", std::nullopt, std::nullopt));
}

QCoro::Task<std::vector<MerchantStaticCode>> SampleMerchantQrRepository::fetchStatic() { co_return std::vector<MerchantStaticCode>(statics_); }

QCoro::Task<MerchantStaticCode> SampleMerchantQrRepository::createStatic(FeePayerSide side, QString shopName) {
    MerchantStaticCode c;
    // The counter is raised before use and is shared with regenerateStatic and createDynamic, so
    // numbers within one kind of code may have gaps: after sq-new-1, a new sale becomes dq-new-2.
    c.codeId = QStringLiteral("sq-new-") + QString::number(++serial_);
    c.payload = QStringLiteral("corvelpay://pay/static/") + c.codeId;
    c.shopName = shopName;
    c.feePayerSide = side;
    statics_.push_back(c);
    co_return c;
}

QCoro::Task<QString> SampleMerchantQrRepository::regenerateStatic(QString codeId) {
    for (MerchantStaticCode& c : statics_) {
        if (c.codeId != codeId) continue;
        c.payload = QStringLiteral("corvelpay://pay/static/") + codeId + QStringLiteral("/r") + QString::number(++serial_);
        co_return QString(c.payload);
    }
    throw MerchantDataException(QStringLiteral("not_found"));
}

// Unlike regenerateStatic, an unknown id is passed over silently here.
QCoro::Task<void> SampleMerchantQrRepository::setStaticActive(QString codeId, bool active) {
    for (MerchantStaticCode& c : statics_)
        if (c.codeId == codeId) c.active = active;
    co_return;
}

QCoro::Task<std::vector<MerchantDynamicCode>> SampleMerchantQrRepository::fetchDynamic() { co_return std::vector<MerchantDynamicCode>(dynamics_); }

QCoro::Task<MerchantDynamicCode> SampleMerchantQrRepository::createDynamic(qint64 amountMinor, std::optional<QString> description) {
    const QString id = QStringLiteral("dq-new-") + QString::number(++serial_);
    // serial_ was raised one statement earlier and is only read here, so the id and the reference
    // carry the same number, as in dq-new-3 and OP-DEV3.
    MerchantDynamicCode c = opsSampleSale("", amountMinor, "ACTIVE", std::move(description), QStringLiteral("OP-DEV") + QString::number(serial_));
    // The builder was given an empty id, so the payload it made for the ACTIVE status lacks one.
    // Both fields are set again here, before the record is stored.
    c.requestId = id;
    c.payload = QStringLiteral("corvelpay://pay/dyn/") + id;
    // New sales go to the front, so the list shows the latest one first; new static codes are
    // added at the end.
    dynamics_.insert(dynamics_.begin(), c);
    co_return c;
}

// A sale that is SCANNED, PAID, EXPIRED or already CANCELLED is left as it is, and the call
// completes without an error, as it does for an unknown id.
QCoro::Task<void> SampleMerchantQrRepository::cancelDynamic(QString requestId) {
    for (MerchantDynamicCode& c : dynamics_)
        if (c.requestId == requestId && c.isActive()) {
            c.status = QStringLiteral("CANCELLED");
            // Dropping the payload keeps the rule set by opsSampleSale that a sale which is not
            // ACTIVE has no code to show.
            c.payload.reset();
        }
    co_return;
}
