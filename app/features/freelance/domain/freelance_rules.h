#pragma once

// What the freelance screens and sheets say and decide, apart from widgets: status labels
// (the client's and the freelancer's own), tones, the lines of cards and tiles, the error
// texts and the checks of the sheets' forms. Texts follow the runtime language.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <variant>

#include "app/features/freelance/domain/freelance_records.h"

enum class FreelanceTone { none, success, danger, warning, muted };

namespace freelance {

// The client's labels of a quote status (exact comparison); any other value unchanged, none
// as the empty text.
QString quoteStatusLabel(const std::optional<QString>& status);
// The same statuses as the freelancer who sent the quote reads them.
QString freelancerQuoteStatusLabel(const std::optional<QString>& status);

// The part of an ISO-8601 date-time before its first "T".
QString datePart(const QString& isoDateTime);

// --- Quotes for me ---
// "SENT" or "VIEWED", exactly.
bool isAnswerable(const FreelancerQuote& q);
// The meta line's colour.
FreelanceTone clientQuoteTone(const std::optional<QString>& status);
// Status label, "Negotiable", "Valid until <date>", joined by " · ".
QString clientQuoteMetaLine(const FreelancerQuote& q);
// True when the card offers to open the deal of an accepted quote that never had one.
bool offersOpenDealNow(const FreelancerQuote& q);
// None for an eligible account; otherwise the warning of its reason.
std::optional<QString> eligibilityWarning(const QuoteEligibility& e);
// True when the quote names a validity end and `now` is past it: it can no longer be accepted.
bool quoteExpired(const FreelancerQuote& q, const QDateTime& now);
// What an expired quote's card says in place of its answer buttons.
QString quoteExpiredText(const FreelancerQuote& q);
// The message of a refused answer (codes containing "INVALID_TRANSITION" have their own, and so has "QUOTE_EXPIRED").
QString answerErrorText(const FreelancerException& e);
// The message of a failed "Open the deal".
QString openDealErrorText(std::exception_ptr e);

// --- The freelancer's lists ---
// Upper-cased status: ACCEPTED success, REJECTED/EXPIRED danger, SENT warning, else none.
FreelanceTone freelancerQuoteTone(const std::optional<QString>& status);
QString freelancerQuoteSubtitle(const FreelancerQuote& q);
// None for a published service, muted for any other status.
FreelanceTone serviceTone(const std::optional<QString>& status);
QString serviceSubtitle(const FreelancerService& s);

// --- The deal's work ---
QString dealWorkKindLabel(const QString& kind);
bool isMine(const Deliverable& d, const std::optional<QString>& userId);
QString deliverableMetaLine(const Deliverable& d, bool mine);
// "Change requests: n · open: m" when any was asked; warning while one is open.
std::optional<std::pair<QString, FreelanceTone>> revisionLine(const Deliverable& d);
// The text of a failure of the deal's work page and sheets; server texts are not consulted.
QString dealWorkErrorText(std::exception_ptr e);

// --- The sheets ---
// Split at ",", "،" and line feeds, trimmed, empties and exact repeats dropped, first order kept.
QStringList listFromTextForTest(const QString& text);
// Minor units as an editable pounds text: "150" for 15000, "150.50" for 15050, "" for no integer.
QString majorFromMinorForTest(const QString& minor);
// The checked new service, or the error text of the first failing check.
std::variant<ServiceDraft, QString> checkNewService(const QString& name, const QString& description, const QString& price,
                                                    const QString& days, bool listed);
// The service edit sheet's starting values and form.
struct ServiceEditForm {
    QString name;
    QString description;
    QString price;
    QString days;
    bool active = true;

    static ServiceEditForm of(const FreelancerService& s);
};
// The fields that changed, or the error text of the first failing check ("You changed nothing."
// included). The status goes only when the switch was moved from where it started, so a draft
// stays a draft while the switch is left alone.
std::variant<ServiceEdit, QString> checkServiceEdit(const FreelancerService& s, const ServiceEditForm& form);
// The checked quote draft, or the error text of the first failing check.
std::variant<QuoteDraft, QString> checkNewQuote(const QString& client, const QString& title, const QString& description,
                                                const QString& amount, bool negotiable);
// The message of a refused create.
QString createQuoteErrorText(std::exception_ptr e);

QString saveFailedText();
QString loadFailedText();
QString quoteSentText();
QString quoteDraftText();
QString quoteNotSentText();

}  // namespace freelance
