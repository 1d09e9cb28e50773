/*
 * Turns a contract, its optional detail, the user and the escrow deal into plain values that say
 * what the page shows and which action it offers. flagsOf runs first and gathers the user's
 * standing; sectionsOf and the shows... functions read those flags together with the same inputs,
 * so both must come from the same contract and user. The escrow section has its own path:
 * showsEscrow decides whether it appears, and escrowViewOf picks its hint, tone and single action.
 * The rest maps codes, statuses and roles to wording in two languages. Nothing here keeps state,
 * so a result is only as fresh as the inputs passed in.
 */
#include "app/features/contracts/presentation/controllers/contract_page_rules.h"

#include "app/core/l10n/runtime_localizations.h"

namespace contract_page {

namespace {

// Groups the two statuses in which a contract is not yet in effect. Signing, cancelling, the
// signed notice and the witness sections all test it, so a change here moves them together.
bool draftOrPending(ContractStatus s) { return s == ContractStatus::draft || s == ContractStatus::pending; }

// Arabic goes first and English second, as tr2 expects. The literals are decoded as UTF-8, without
// which the Arabic text would come out garbled.
QString pageT(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

}  // namespace

bool isMe(const ContractParty& party, const User& user) {
    // A non-empty user id settles the question alone, and the phone is not tried after a mismatch.
    // A party with id u7 is not user u9 even if both carry the same phone number.
    if (party.userId && !party.userId->isEmpty()) return *party.userId == user.id;
    // Only a party without an id is matched by phone. The comparison is exact, so the same number
    // written in two formats does not match.
    if (party.phone && !party.phone->isEmpty()) return *party.phone == user.phone;
    return false;
}

// Later flags build on earlier ones: canSign and canSend read awaitsParty, isParty, hasSigned and
// isCreator, and incomingTermination reads myRole. Keep those assignments in this order, or the
// later ones would see the defaults from Flags.
Flags flagsOf(const Contract& c, const std::optional<ContractDetail>& detail, const User& user, const ContractRoleLabels& labels,
              const std::optional<QString>& amountLabel) {
    Flags f;
    f.amountLabel = amountLabel;
    // An amount made only of spaces counts as no amount. This looks at the contract's raw amount,
    // while amountLabel is the caller's formatted text, and the two are tested separately in
    // sectionsOf.
    f.hasAmount = c.amountMinor && !c.amountMinor->trimmed().isEmpty();
    f.myRole = c.myRole(user.id);
    f.isCreator = detail && detail->isCreator(user.id);
    f.hasSigned = detail && detail->hasSigned(user.id, user.phone);
    // Without the detail there is no party list to search, so the role found on the contract
    // itself stands in. The flags that lead to an action still stay false until the detail is
    // there.
    f.isParty = detail ? detail->isParty(user.id, user.phone) : f.myRole.has_value();
    // A draft with one side's id unset cannot be signed or sent yet, since both flags below
    // require this one to be false.
    f.awaitsParty = c.status == ContractStatus::draft && (!c.partyAId || !c.partyBId);
    // Meaningful only while awaitsParty is true; with both ids set it still holds party B's label.
    // If both sides are absent, party A is named first.
    f.missingRoleLabel = !c.partyAId ? labels.partyA : labels.partyB;
    // Signing stays possible after sending, as pending is accepted too. For a draft with both ids
    // set, a party who has not signed gets true; once hasSigned turns true, the flag drops.
    f.canSign = detail && !f.awaitsParty && f.isParty && !f.hasSigned && draftOrPending(c.status);
    // Sending is for the creator and only from draft, so the flag goes false as soon as the
    // contract is pending.
    f.canSend = detail && !f.awaitsParty && f.isCreator && c.status == ContractStatus::draft;
    // The creator may act here without holding a role in the contract, and a role holder without
    // being its creator.
    f.canCancelOrDecline = detail && draftOrPending(c.status) && (f.isCreator || f.myRole.has_value());
    // True only for a termination request that came from the other side. The user's own request
    // leaves it false, which keeps the card in its normal place instead of at the top of the page.
    f.incomingTermination = detail && c.status == ContractStatus::active && f.myRole && detail->terminationRequest &&
                            !detail->terminationRequest->requestedByMe;
    return f;
}

// A user with no party of their own in the detail gets false, the same answer as a verified one,
// so false does not prove verification.
bool ownPartyUnverified(const ContractDetail& detail, const User& user) {
    const std::optional<ContractParty> mine = detail.myParty(user.id);
    return mine && mine->verified == false;
}

bool showsCertifiedWitness(const PageInputs& in, const Flags& f) {
    if (!in.detail || !draftOrPending(in.contract.status) || !f.isParty) return false;
    if (!in.witnessService || !in.witnessService->enabled) return false;
    // An existing witness is recognised by role and display name together, so the section
    // disappears once the service's witness is among the parties. A witness with another name does
    // not hide it.
    for (const ContractParty& p : in.detail->parties)
        if (p.role == ContractPartyRole::witness && p.displayName == in.witnessService->witnessDisplayName) return false;
    return true;
}

// A pending amendment blocks a second proposal, and a blank body leaves no text to start an
// amendment from.
bool showsProposeAmendment(const PageInputs& in, const Flags& f) {
    return in.detail && in.contract.status == ContractStatus::active && f.myRole && !in.detail->pendingAmendment &&
           in.detail->body && !in.detail->body->trimmed().isEmpty();
}

// Also true while a request from the other side is open; sectionsOf then uses incomingTermination
// to choose the position.
bool showsTerminationCard(const PageInputs& in, const Flags& f) {
    return in.detail && in.contract.status == ContractStatus::active && f.myRole.has_value();
}

bool showsEscrow(const Contract& c, bool hasAmountLabel, bool dealHeld) {
    // An existing deal wins over both later tests, so the section stays for a cancelled contract
    // or one without an amount label. Without a deal, a draft gets false even when it has a label.
    if (dealHeld) return true;
    if (!hasAmountLabel) return false;
    switch (c.status) {
    case ContractStatus::active:
    case ContractStatus::completed:
    case ContractStatus::disputed:
    case ContractStatus::frozen: return true;
    default: return false;
    }
}

// The push order is the display order, so moving a line moves a section. Header and signatures are
// always present; the others depend on the detail, the status or the flags. For a draft with both
// ids set, opened by its creator as an unsigned party, with body text but no amount, witness
// service or extra records, the result is header, signatures, signingButtons, witnessRow,
// officialText, information.
std::vector<Section> sectionsOf(const PageInputs& in, const Flags& f) {
    std::vector<Section> out{Section::header};
    const bool hasDetail = in.detail.has_value();
    const ContractStatus s = in.contract.status;
    if (f.awaitsParty && hasDetail) out.push_back(Section::awaitsParty);
    if (hasDetail && in.detail->pendingAmendment) out.push_back(Section::pendingAmendment);
    if (f.incomingTermination) out.push_back(Section::terminationTop);
    if (showsEscrow(in.contract, f.amountLabel.has_value(), in.escrowDealHeld)) out.push_back(Section::escrow);
    out.push_back(Section::signatures);
    // The identity prompt is tied to a contract that has an amount and has not ended by
    // cancellation, expiry or termination. It is shown to party B alone, and only when verified
    // equals false.
    if (hasDetail && f.hasAmount && s != ContractStatus::cancelled && s != ContractStatus::expired && s != ContractStatus::terminated) {
        const std::optional<ContractParty> mine = in.detail->myParty(in.user.id);
        if (mine && mine->role == ContractPartyRole::partyB && mine->verified == false) out.push_back(Section::identityPrompt);
    }
    if (hasDetail && !in.detail->identityAnnexes.empty()) out.push_back(Section::identityAnnexes);
    // Proof files start once the contract has left draft, and only for the two main parties; a
    // witness or an outsider does not get the section.
    if (hasDetail && s != ContractStatus::draft) {
        const std::optional<ContractParty> mine = in.detail->myParty(in.user.id);
        if (mine && (mine->role == ContractPartyRole::partyA || mine->role == ContractPartyRole::partyB)) out.push_back(Section::proofFiles);
    }
    // The same function that later names the button decides whether the section exists, so an
    // empty button area cannot appear.
    if (signingButtonOf(f) != SigningButton::none) out.push_back(Section::signingButtons);
    // Tells a user who has signed that the contract is still not in effect; it goes away once the
    // status leaves draft and pending.
    if (f.hasSigned && draftOrPending(s)) out.push_back(Section::signedNotice);
    if (showsCertifiedWitness(in, f)) out.push_back(Section::certifiedWitness);
    if (hasDetail && draftOrPending(s)) out.push_back(Section::witnessRow);
    if (hasDetail && in.detail->amendmentOf) out.push_back(Section::amendmentOf);
    if (hasDetail && in.detail->supersededBy) out.push_back(Section::supersededBy);
    if (showsProposeAmendment(in, f)) out.push_back(Section::proposeAmendment);
    // The exclusion keeps the termination card from appearing twice, because terminationTop was
    // already added above for an incoming request.
    if (showsTerminationCard(in, f) && !f.incomingTermination) out.push_back(Section::terminationNormal);
    if (hasDetail && in.detail->body && !in.detail->body->trimmed().isEmpty()) out.push_back(Section::officialText);
    if (hasDetail) out.push_back(Section::information);
    if (hasDetail && !in.detail->milestones.empty()) out.push_back(Section::milestones);
    if (hasDetail && !in.detail->auditLog.empty()) out.push_back(Section::auditLog);
    return out;
}

// The combined case must be tested first. A creator who is also an unsigned party has both flags,
// and testing canSend earlier would offer sending without the signature.
SigningButton signingButtonOf(const Flags& f) {
    if (f.canSend && f.canSign) return SigningButton::signAndSend;
    if (f.canSend) return SigningButton::send;
    if (f.canSign) return SigningButton::sign;
    return SigningButton::none;
}

QString signingButtonLabel(SigningButton b) {
    switch (b) {
    case SigningButton::signAndSend: return pageT("وقّع وأرسل للطرف الآخر", "Sign and send to the other party");
    case SigningButton::send: return pageT("أرسل العقد للتوقيع", "Send the contract for signature");
    case SigningButton::sign: return pageT("وقّع العقد بكود التحقق", "Sign the contract with a verification code");
    // Leaves the switch to return an empty label; there is no default case, so a compiler with
    // switch warnings can point out a newly added button.
    case SigningButton::none: break;
    }
    return {};
}

// The tests run by priority: frozen, then no deal, then the deal's status. In the status part the
// payer may fund and confirm, while the other side may commit and deliver; whoever is not due to
// act gets a hint with no action. An in-delivery deal gives the payer confirm and the other side
// only a waiting text.
EscrowView escrowViewOf(bool frozen, const std::optional<Trade>& deal, bool loadFailed, bool isPayer) {
    EscrowView v;
    // Set before the early returns, so a frozen contract still offers the way to its deal although
    // it has no action.
    v.openDeal = deal.has_value();
    // Must stay ahead of the status switch. Otherwise a frozen contract with a delivered deal
    // would still offer the payer the button that releases the money.
    if (frozen) {
        v.hint = pageT("العقد موقوف للمراجعة، ومال ضمانه لا يتحرّك لأيّ طرف حتى تنتهي المراجعة. إن كان لديك سؤال فراسل الدعم من «مساعدة».",
                       "This contract is frozen for review; its escrow money moves for no one until the review ends. If you have a question, "
                       "message support from «Help».");
        v.tone = Tone::warning;
        return v;
    }
    if (!deal) {
        // No deal and no failure means it is still being prepared, so there is nothing to press.
        // Only a failed load offers retry.
        if (!loadFailed) {
            v.hint = pageT("جارٍ تجهيز صفقة الضمان خلف العقد…", "Preparing the escrow deal behind this contract…");
        } else {
            v.hint = pageT("تعذّر تحميل حالة الضمان.", "The escrow status could not be loaded.");
            v.tone = Tone::warning;
            v.action = EscrowAction::retry;
            v.actionLabel = pageT("أعد المحاولة", "Try again");
        }
        return v;
    }
    switch (deal->status) {
    case TradeStatus::awaitingFunding:
        if (isPayer) {
            v.hint = pageT("العقد سارٍ — تبقّى حجز قيمته في الضمان ليبدأ الطرف الآخر التنفيذ. الدفع برمز محفظتك (الرقم السري)، والمال يبقى محجوزًا حتى "
                           "تأكيدك تنفيذ الشروط. الرسوم بنفس نسب الصفقات.",
                           "The contract is in effect — its value still needs to be held in escrow before the other party can begin. You pay "
                           "with your wallet PIN, and the funds stay held until you confirm the terms were fulfilled. Fees are the same as for deals.");
            v.action = EscrowAction::fund;
            v.actionLabel = pageT("ادفع قيمة العقد في الضمان", "Pay the contract value into escrow");
        } else {
            v.hint = pageT("بانتظار دفع الطرف الآخر قيمة العقد في الضمان — يصلك إشعار فور الحجز لتبدأ التنفيذ.",
                           "Awaiting the other party to pay the contract value into escrow — you will be notified as soon as it is held so you can begin.");
            v.tone = Tone::warning;
        }
        break;
    case TradeStatus::fundedAwaitingCommitment:
        // The tone is set before the split because both sides see the money as held; only the
        // other side has a next step here.
        v.tone = Tone::success;
        if (isPayer) {
            v.hint = pageT("مالك محجوز بأمان في الضمان — بانتظار تأكيد الطرف الآخر التزامه بالعقد وبدء التنفيذ.",
                           "Your funds are safely held in escrow — awaiting the other party to confirm their obligation and begin.");
        } else {
            v.hint = pageT("دُفعت قيمة العقد وحُجزت في الضمان. أكّد التزامك لتبدأ التنفيذ — المال محفوظ لك حتى إتمام الشروط.",
                           "The contract value has been paid and is held in escrow. Confirm your obligation to begin — the funds are reserved for "
                           "you until the terms are fulfilled.");
            v.action = EscrowAction::commit;
            v.actionLabel = pageT("أكّد التزامي وابدأ", "Confirm my obligation and begin");
        }
        break;
    case TradeStatus::active:
        if (isPayer) {
            v.hint = pageT("الطرف الآخر ملتزم ويعمل على تنفيذ شروط العقد. يصلك إشعار عند تسجيله الإتمام لتؤكد وتُحرَّر قيمته.",
                           "The other party is committed and is working to fulfil the contract terms. You will be notified once they mark it "
                           "complete, so you can confirm and release the value.");
        } else {
            v.hint = pageT("أنت ملتزم بالعقد — عند إتمام الشروط سجّل الإتمام ليؤكد الطرف الآخر ويتحرر مالك.",
                           "You are committed to this contract — once the terms are fulfilled, mark it complete so the other party can confirm and "
                           "your funds are released.");
            v.action = EscrowAction::deliver;
            v.actionLabel = pageT("نفّذت الشروط — سجّل الإتمام", "I fulfilled the terms — mark it complete");
        }
        break;
    case TradeStatus::inDelivery:
    // Both statuses mean the work was reported as done, so they share the wording and the payer's
    // release step.
    case TradeStatus::conditionProofSubmitted:
        v.tone = Tone::warning;
        if (isPayer) {
            v.hint = pageT("سجّل الطرف الآخر إتمام الشروط. راجع التنفيذ ثم أكّد ليتحرر المال — وإن وجدت خللًا فافتح النزاع من صفقة الضمان.",
                           "The other party marked the terms fulfilled. Review the work, then confirm to release the funds — if something is "
                           "wrong, open a dispute from the escrow deal.");
            v.action = EscrowAction::confirm;
            v.actionLabel = pageT("أكّد التنفيذ — حرّر المال", "Confirm fulfilment — release the funds");
        } else {
            v.hint = pageT("سجّلت الإتمام — بانتظار تأكيد الطرف الآخر ليتحرر المال إليك.",
                           "You marked it complete — awaiting the other party's confirmation for the funds to be released to you.");
        }
        break;
    // The buyer's confirmation already counts as finished here, and both sides read the same text
    // with no action left.
    case TradeStatus::buyerConfirmed:
    case TradeStatus::completed:
        v.tone = Tone::success;
        v.hint = pageT("اكتمل العقد وتحرر المال المحجوز للطرف المنفِّذ", "The contract is complete and the held funds were released to the performing party");
        break;
    case TradeStatus::disputed:
        v.tone = Tone::danger;
        v.hint = pageT("نزاع مفتوح على هذا العقد — المال مجمّد حتى الحسم. تُدار التفاصيل والأدلة من صفقة الضمان بالأسفل.",
                       "A dispute is open on this contract — the funds are frozen until it is resolved. Details and evidence are handled in the "
                       "escrow deal below.");
        break;
    case TradeStatus::cancelled:
        v.tone = Tone::muted;
        v.hint = pageT("أُلغيت صفقة الضمان.", "The escrow deal was cancelled.");
        break;
    case TradeStatus::refunded:
        v.hint = pageT("رُدّت قيمة العقد إلى الدافع.", "The contract value was refunded to the payer.");
        break;
    case TradeStatus::expired:
        v.tone = Tone::warning;
        v.hint = pageT("انتهت مهلة الدفع دون حجز القيمة — تواصلا لإعادة الترتيب.",
                       "The payment window closed without the value being held — get in touch to arrange it again.");
        break;
    case TradeStatus::pendingAcceptance:
    // A status the app does not recognise is shown as preparation, with neutral tone and no
    // action, so no money step is offered on it.
    case TradeStatus::unknown: v.hint = pageT("جارٍ تجهيز الضمان…", "Preparing the escrow…"); break;
    }
    return v;
}

// The wording follows the reader: party A is told they pay, party B that they receive. A missing
// role, or any other such as a witness, falls through to the last text, which names both sides by
// label. The amount is inserted exactly as passed, so it must already be formatted.
QString moneyPlan(std::optional<ContractPartyRole> role, const ContractRoleLabels& l, const QString& v) {
    if (role == ContractPartyRole::partyA)
        return tr2(QStringLiteral("بعد توقيعكما تدفع أنت ") + v + QStringLiteral(" في ضمان CorvelPay. يبقى المال محجوزًا، ولا يصل إلى ") + l.partyB +
                       QStringLiteral(" حتى تؤكّد أنت أنّ الشروط تمّت."),
                   QStringLiteral("Once you both sign, you pay ") + v + QStringLiteral(" into CorvelPay escrow. The money stays held and does not reach the ") +
                       l.partyB + QStringLiteral(" until you confirm the terms were met."));
    if (role == ContractPartyRole::partyB)
        return tr2(QStringLiteral("بعد توقيعكما يدفع ") + l.partyA + QStringLiteral(" ") + v +
                       QStringLiteral(" في ضمان CorvelPay، ويصلك حين يؤكّد أنّ الشروط تمّت. لا تبدأ التنفيذ قبل أن يُحجز المال، يصلك إشعار حين يُحجز."),
                   QStringLiteral("Once you both sign, the ") + l.partyA + QStringLiteral(" pays ") + v +
                       QStringLiteral(" into CorvelPay escrow, and it reaches you when they confirm the terms were met. Do not start before the money "
                                      "is held — you will be notified when it is."));
    return tr2(QStringLiteral("بعد توقيع الطرفين يدفع ") + l.partyA + QStringLiteral(" ") + v + QStringLiteral(" في ضمان CorvelPay، ويصل إلى ") + l.partyB +
                   QStringLiteral(" حين يؤكّد ") + l.partyA + QStringLiteral(" أنّ الشروط تمّت."),
               QStringLiteral("Once both sign, the ") + l.partyA + QStringLiteral(" pays ") + v + QStringLiteral(" into CorvelPay escrow, and it reaches the ") +
                   l.partyB + QStringLiteral(" when the ") + l.partyA + QStringLiteral(" confirms the terms were met."));
}

// Codes are compared exactly, including case. Both balance codes share one text, and a code not
// listed gets the general message.
QString escrowErrorMessage(const QString& code) {
    if (code == QLatin1String("INSUFFICIENT_FUNDS") || code == QLatin1String("INSUFFICIENT_BALANCE"))
        return pageT("رصيد محفظتك لا يكفي لقيمة العقد — أودِع أولًا ثم ادفع", "Your wallet balance does not cover the contract value — top up first, then pay");
    if (code == QLatin1String("PAYMENT_AUTHORIZATION_REQUIRED"))
        return pageT("الدفع يتطلب رمز المحفظة — حدّث التطبيق ثم أعد المحاولة", "Payment requires your wallet PIN — update the app and try again");
    if (code == QLatin1String("trade_network_error")) return pageT("تعذّر الاتصال بالخادم. حاول مرة أخرى.", "Could not reach the server. Please try again.");
    return pageT("تعذّر تنفيذ إجراء الضمان — حاول مجددًا", "The escrow action could not be completed — please try again");
}

QString walletAuthMessage(const QString& code, const std::optional<QString>& serverMessage) {
    if (code == QLatin1String("INVALID_PIN") || code == QLatin1String("WALLET_PIN_INVALID")) return pageT("رمز المحفظة غير صحيح", "Incorrect wallet PIN");
    if (code == QLatin1String("WALLET_LOCKED") || code == QLatin1String("WALLET_LOCKED_RETRY"))
        return pageT("رمز المحفظة موقوف مؤقتًا بعد محاولات خاطئة", "Your wallet PIN is temporarily locked after failed attempts");
    if (code == QLatin1String("validation")) return pageT("رمز المحفظة غير صالح", "Invalid wallet PIN");
    if (code == QLatin1String("session_expired")) return pageT("انتهت الجلسة — سجّل الدخول من جديد", "Your session has expired — please sign in again");
    if (code == QLatin1String("network_error")) return pageT("تعذّر الاتصال — تحقّق من الشبكة", "Connection failed — check your network");
    // The server's text is used only for codes not handled above, so known codes keep the app's
    // own wording. A blank message is skipped in favour of the general one.
    if (serverMessage && !serverMessage->trimmed().isEmpty()) return *serverMessage;
    return pageT("تعذّر تأكيد رمز المحفظة", "Your wallet PIN could not be confirmed");
}

QString milestoneStatusLabel(const std::optional<QString>& status) {
    const QString s = status.value_or(QString());
    if (s == QLatin1String("IN_PROGRESS")) return pageT("قيد التنفيذ", "In progress");
    if (s == QLatin1String("DELIVERED")) return pageT("سُلّمت — تنتظر الاعتماد", "Delivered — awaiting approval");
    if (s == QLatin1String("APPROVED")) return pageT("اعتُمدت", "Approved");
    if (s == QLatin1String("DISPUTED")) return pageT("معترَض عليها", "Disputed");
    // A missing status, PENDING and values not listed all end here.
    return pageT("لم تبدأ", "Not started");
}

std::vector<MilestoneButton> milestoneButtons(const std::optional<QString>& status) {
    // Only a missing status is treated as PENDING. Unlike the label, an unrecognised value is not
    // taken as not started and gets no buttons at all.
    const QString s = status.value_or(QStringLiteral("PENDING"));
    const MilestoneButton started{pageT("بدأت", "I started"), QStringLiteral("IN_PROGRESS")};
    const MilestoneButton delivered{pageT("سلّمت هذه المرحلة", "I delivered this milestone"), QStringLiteral("DELIVERED")};
    // Delivery is offered straight away too, so a milestone can skip IN_PROGRESS.
    if (s == QLatin1String("PENDING")) return {started, delivered};
    if (s == QLatin1String("IN_PROGRESS")) return {delivered};
    // The third value marks the objection as a dangerous choice; the approval leaves it at its
    // default of false. APPROVED and DISPUTED themselves offer nothing further.
    if (s == QLatin1String("DELIVERED"))
        return {{pageT("اعتمد التسليم", "Approve the delivery"), QStringLiteral("APPROVED")}, {pageT("اعتراض", "Object"), QStringLiteral("DISPUTED"), true}};
    return {};
}

QString deliveryLabel(const QString& type) { return contractDeliveryLabel(type); }

// Shortens for display only: a 64-character hash shows its first 16 characters, and one of 16 or
// fewer is shown whole. Compare full hashes, not this result.
QString annexFingerprint(const QString& bodyHash) { return bodyHash.size() > 16 ? bodyHash.left(16) : bodyHash; }

QString shareText(const Contract& c) {
    return tr2(QStringLiteral("عقد CorvelPay رقم ") + c.contractNumber + QStringLiteral(" — «") + c.title +
                   QStringLiteral("». افتح تطبيق CorvelPay ثم «العقود» للاطلاع والتوقيع."),
               QStringLiteral("Corvel Pay contract no. ") + c.contractNumber + QStringLiteral(" — \"") + c.title +
                   QStringLiteral("\". Open the Corvel Pay app, then \"Contracts\" to review and sign."));
}

// Spaces at the ends do not count, so nine letters padded with spaces still fail. QString counts
// UTF-16 units, so an emoji outside the basic plane counts as two.
bool longEnough(const QString& text) { return text.trimmed().size() >= 10; }

}  // namespace contract_page
