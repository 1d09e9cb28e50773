#pragma once

// A control of the deal page as data: its key, texts, look and what it does when pressed.
// Kept apart from the page's content so the content's small makers need no more than this.

#include <QString>

namespace deal_page {

enum class Tone { accent, lightAccent, success, warning, danger, information, muted, secondary, neutral };

enum class Handler {
    amend,
    reject,
    approveAmendment,
    rejectAmendment,
    shareInvite,
    invite,
    cancelUnpaid,
    buyerCancel,
    buyerReturn,
    returnReceived,
    returnRefuse,
    confirm,
    openDispute,
    openDisputeFile,
    openDealChat,
    none,
};

struct Control {
    QString key;
    QString label;
    QString icon;              // a name of the icon set, shown before the label
    enum class Style { filled, outlined, text } style = Style::outlined;
    Tone tone = Tone::neutral;
    Handler handler = Handler::none;
    bool enabled = true;
    bool spinner = false;      // a progress ring in place of the icon
    QString note;              // a small muted line under the control
};

}  // namespace deal_page
