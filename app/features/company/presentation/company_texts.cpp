/*
 * Turns failure codes and wire values into Arabic or English wording, and reads the amounts and
 * phone numbers typed for a deal. The label functions compare exactly against fixed values and end
 * in a fallback. A failure takes two steps: companyErrorCodeOf gets the code out of a caught
 * exception, then companySetupErrorText finds its message. The amount and phone readers clean up a
 * copy of the text before matching it against one pattern.
 */
#include "app/features/company/presentation/company_texts.h"

#include <QRegularExpression>

#include <array>
#include <initializer_list>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/network/server_refusals.h"
#include "app/features/company/domain/company_records.h"

namespace {

// One message for one or more codes. English stands before Arabic here while tr2 takes Arabic
// first, so the lookup swaps them; keep this order when adding rows.
struct CompanyErrorRow {
    std::vector<const char*> codes;
    const char* en;
    const char* ar;
};

const std::vector<CompanyErrorRow>& companyErrorRows() {
    // Built on the first call and then shared. Each row holds both languages, so the list does not
    // depend on the language in use at that moment.
    static const std::vector<CompanyErrorRow> rows{
        {{"COMPANY_DOMAIN_REQUIRED"}, "A company account needs the Company domain first.", "حساب الشركة يحتاج مجال «شركة» أولًا."},
        {{"COMPANY_KYB_INCOMPLETE"},
         "Complete the company name and register number, and photograph the register and the tax card",
         "أكمل اسم الشركة ورقم السجل التجاري، وصوّر السجل والبطاقة الضريبية"},
        {{"COMPANY_PROFILE_LOCKED"}, "The papers are under review and cannot be changed now",
         "المستندات قيد المراجعة ولا يمكن تعديلها الآن"},
        {{"COMMERCIAL_REG_DUPLICATE"}, "This commercial register number belongs to another company", "رقم السجل التجاري مسجّل لشركة أخرى"},
        {{"TAX_ID_DUPLICATE"}, "This tax number belongs to another company", "الرقم الضريبي مسجّل لشركة أخرى"},
        {{"upload_failed"}, "The photo could not be uploaded, try again", "تعذّر رفع الصورة، حاول مرة أخرى"},
        {{"INSUFFICIENT_CORPORATE_BALANCE"}, "The company treasury is not enough for this deal", "رصيد الشركة لا يكفي لهذه الصفقة"},
        {{"COMPANY_DEAL_NOT_FUNDABLE"}, "The deal is paid once the supplier accepts", "تُدفع الصفقة بعد أن يقبلها المورّد"},
        {{"INSUFFICIENT_PERMISSIONS", "CORPORATE_NOT_MEMBER"}, "Your role in the company does not allow this step",
         "دورك في الشركة لا يسمح بهذه الخطوة"},
        {{"USER_NOT_FOUND"}, "No supplier found with this number", "لم نجد مورّدًا بهذا الرقم"},
        {{"CORPORATE_RISK_LIMIT_EXCEEDED", "EXCEEDS_DAILY_LIMIT", "EXCEEDS_MONTHLY_LIMIT", "EXCEEDS_MAX_TX_LIMIT",
          "EXCEEDS_DAILY_TX_COUNT"},
         "This exceeds the company's daily or monthly limits", "تجاوزت حدود الشركة اليومية أو الشهرية"},
    };
    return rows;
}

}  // namespace

// The table is searched before the server's texts, so a code listed there keeps the wording given
// here even when the server has a text of its own.
QString companySetupErrorText(const QString& code) {
    for (const CompanyErrorRow& row : companyErrorRows())
        for (const char* c : row.codes)
            if (code == QLatin1StringView(c)) return tr2(QString::fromUtf8(row.ar), QString::fromUtf8(row.en));
    if (code == u"TRADE_AMOUNT_BELOW_MINIMUM") return companyDealBelowMinimumText();
    if (auto server = ServerRefusals::text(code, RuntimeLocalizations::localeCode())) return *server;
    return tr2(QStringLiteral("تعذّر تنفيذ الطلب"), QStringLiteral("That did not go through"));
}

// Rethrows the stored exception because an exception_ptr does not reveal its type otherwise. Null
// is tested first, as std::rethrow_exception is undefined on it; null and foreign exceptions both
// end in the empty string.
QString companyErrorCodeOf(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const CompanyException& e) {
        return e.code();
    } catch (...) {
    }
    return {};
}

QString companyLegalFormLabel(const QString& form) {
    if (form == u"LLC") return tr2(QStringLiteral("شركة ذات مسؤولية محدودة"), QStringLiteral("Limited liability company"));
    if (form == u"JSC") return tr2(QStringLiteral("شركة مساهمة"), QStringLiteral("Joint-stock company"));
    if (form == u"SOLE") return tr2(QStringLiteral("منشأة فردية"), QStringLiteral("Sole proprietorship"));
    if (form == u"BRANCH") return tr2(QStringLiteral("فرع شركة"), QStringLiteral("Company branch"));
    // NGO has no test of its own and lands here, as does any unlisted value; a form added to
    // companyLegalForms needs a line above or it gets this text.
    return tr2(QStringLiteral("جمعية أو مؤسسة"), QStringLiteral("Association or foundation"));
}

QString companyPaperLabel(const QString& type) {
    if (type == u"COMMERCIAL_REGISTER") return tr2(QStringLiteral("السجل التجاري"), QStringLiteral("Commercial register"));
    if (type == u"TAX_CARD") return tr2(QStringLiteral("البطاقة الضريبية"), QStringLiteral("Tax card"));
    if (type == u"SIGNATORY_PROOF")
        return tr2(QStringLiteral("إثبات صفتك (توكيل أو عقد تأسيس)"), QStringLiteral("Proof of your role (power of attorney or articles)"));
    return tr2(QStringLiteral("مستند آخر"), QStringLiteral("Another paper"));
}

// Goes by the name alone and never opens the file. Both separators are cut in turn:
// C:\scans/Card.PNG becomes scans/Card.PNG, then card.png, which gives image/png. A path ending in
// a backslash would leave nothing, so it is used whole.
QString companyPaperContentType(const QString& path) {
    QString name = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
    if (name.isEmpty()) name = path;
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).toLower();
    if (name.endsWith(QLatin1String(".png"))) return QStringLiteral("image/png");
    if (name.endsWith(QLatin1String(".webp"))) return QStringLiteral("image/webp");
    return QStringLiteral("image/jpeg");
}

QString companyRoleLabel(const std::optional<QString>& wire) {
    if (!wire) return QStringLiteral("—");
    if (*wire == u"COMPANY_OWNER") return tr2(QStringLiteral("مالك"), QStringLiteral("Owner"));
    if (*wire == u"COMPANY_FINANCE") return tr2(QStringLiteral("مالية"), QStringLiteral("Finance"));
    if (*wire == u"COMPANY_OPERATIONS") return tr2(QStringLiteral("تشغيل"), QStringLiteral("Operations"));
    if (*wire == u"COMPANY_VIEWER") return tr2(QStringLiteral("مطالعة"), QStringLiteral("Viewer"));
    return *wire;
}

QString companyDealStatusLabel(const CompanyDeal& deal) {
    const QString& s = deal.status;
    const auto among = [&s](std::initializer_list<const char16_t*> wires) {
        for (const char16_t* w : wires)
            if (s == QStringView(w)) return true;
        return false;
    };
    // Must stay ahead of the status tests: a deal awaiting its second signature says so whatever
    // its status is.
    if (deal.awaitsSecondSignature()) return tr2(QStringLiteral("بانتظار توقيع ثانٍ"), QStringLiteral("Waiting for a second signature"));
    if (among({u"PendingAcceptance", u"Draft"}))
        return tr2(QStringLiteral("بانتظار قبول المورّد"), QStringLiteral("Waiting for the supplier to accept"));
    if (among({u"AwaitingFunding"}))
        return tr2(QStringLiteral("قبلها المورّد — جاهزة للدفع"), QStringLiteral("Accepted by the supplier — ready to pay"));
    if (among({u"FundedAwaitingCommitment", u"Active"}))
        return tr2(QStringLiteral("مدفوعة — المال محفوظ حتى تستلم"), QStringLiteral("Paid — the money is held until you receive"));
    if (among({u"InDelivery", u"DeliveryOverdue"}))
        return tr2(QStringLiteral("سلّمها المورّد — أكّد الاستلام"), QStringLiteral("Delivered — confirm receipt"));
    if (among({u"Completed", u"Released", u"FundsReleased", u"BuyerConfirmed"}))
        return tr2(QStringLiteral("اكتملت — وصل المال للمورّد"), QStringLiteral("Completed — the supplier was paid"));
    if (among({u"Cancelled", u"Expired", u"Refunded"}))
        return tr2(QStringLiteral("أُلغيت — يعود المال للخزينة"), QStringLiteral("Cancelled — the money returns to the treasury"));
    if (among({u"Disputed", u"UnderReview", u"Resolved"})) return tr2(QStringLiteral("في نزاع"), QStringLiteral("In dispute"));
    return s;
}

std::optional<long long> companyDealAmountMinor(const QString& typed) {
    QString t = typed.trimmed();
    t.remove(QLatin1Char(','));
    // Each part may be empty, so 250, 250. and .5 all match, but so do an empty text and a lone
    // point; the test for two empty parts turns those away.
    static const QRegularExpression plain(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = plain.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const QString whole = m.captured(2), fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    // Past this many pounds the count would not fit; no deal is that large.
    if (whole.size() > 15) return std::nullopt;
    long long minor = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    // Padding makes a single digit count as tens: .5 gives 50, not 5. For 1,234.565 the whole part
    // gives 123400, the cents add 56, and the third digit rounds up to 123457.
    const QString cents = (fraction + QStringLiteral("00")).left(2);
    minor += cents.toLongLong();
    if (fraction.size() > 2 && fraction.at(2) >= QLatin1Char('5')) ++minor;  // half away from zero
    // The sign goes on after rounding, which sends halves away from zero: -0.005 becomes -1.
    // Checking the range is left to the caller.
    return m.captured(1) == u"-" ? -minor : minor;
}

bool companyDealSupplierIsPhone(const QString& supplier) {
    QString s = supplier.trimmed();
    s.remove(QLatin1Char(' '));
    // The first branch wants exactly nine digits after the 1, so 010 0000 0000 matches once its
    // spaces are gone. The second is anchored only at the start and accepts whatever follows +20.
    static const QRegularExpression phone(QStringLiteral("^\\+?0?1[0-9]{9}$|^\\+20"));
    return phone.match(s).hasMatch();
}

// Fixed wording: the bounds are part of the sentence, not amounts formatted at run time.
QString companyDealBelowMinimumText() {
    // The 50 is kCompanyDealMinMinor, 5000, divided by 100. Changing the constant does not change
    // the sentence, so both languages must be edited with it; the two top-up bounds below work the
    // same way.
    return tr2(QStringLiteral("أقلّ قيمة للصفقة 50 جنيه"), QStringLiteral("The minimum deal is 50 EGP"));
}

QString companyTopupBelowMinimumText() {
    return tr2(QStringLiteral("أقلّ مبلغ للشحن جنيه واحد"), QStringLiteral("The minimum top-up is 1 EGP"));
}

QString companyTopupAboveMaximumText() {
    return tr2(QStringLiteral("أكبر مبلغ للشحن في المرّة الواحدة ١٠٠٬٠٠٠ جنيه"), QStringLiteral("The most you can top up at once is 100,000 EGP"));
}

QString companyUnreadableAmountText() {
    return tr2(QStringLiteral("اكتب المبلغ بالأرقام، مثل 250 أو 250.50"), QStringLiteral("Enter the amount in numbers, such as 250 or 250.50"));
}
