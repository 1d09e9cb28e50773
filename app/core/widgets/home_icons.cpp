/*
 * Maps each HomeIcon value to a name in the icon set and asks symbols::icon for that glyph in
 * white. Callers depend only on the enum, so a different glyph for a meaning is chosen in this one
 * table.
 */
#include "app/core/widgets/home_icons.h"

#include "app/core/widgets/app_symbols.h"

namespace {

// The home's icons, by their names in the program's icon set.
QStringView homeIconName(HomeIcon kind) {
    // The switch has no default, so a compiler that checks enum switches can point out a new
    // HomeIcon value without a case. The names are string literals, which live as long as the
    // program, so returning a view of them is valid.
    switch (kind) {
    case HomeIcon::search: return u"search";
    case HomeIcon::bell: return u"notifications_none";
    case HomeIcon::envelope: return u"mail_outline";
    case HomeIcon::wallet: return u"account_balance_wallet";
    case HomeIcon::transfer: return u"swap_horiz";
    case HomeIcon::receive: return u"call_received";
    case HomeIcon::bank: return u"account_balance";
    case HomeIcon::person: return u"person_outline";
    case HomeIcon::handshake: return u"handshake";
    case HomeIcon::document: return u"description";
    case HomeIcon::play: return u"play_arrow";
    case HomeIcon::globe: return u"language";
    case HomeIcon::close: return u"close";
    case HomeIcon::receipt: return u"receipt_long";
    case HomeIcon::shield: return u"shield";
    case HomeIcon::copy: return u"content_copy";
    case HomeIcon::star: return u"star_outline";
    case HomeIcon::chat: return u"chat_bubble_outline";
    case HomeIcon::gavel: return u"gavel";
    case HomeIcon::tag: return u"sell";
    case HomeIcon::truck: return u"local_shipping";
    case HomeIcon::building: return u"apartment";
    case HomeIcon::briefcase: return u"work_outline";
    case HomeIcon::folder: return u"folder_open";
    case HomeIcon::megaphone: return u"campaign";
    case HomeIcon::comment: return u"comment";
    case HomeIcon::infinity: return u"all_inclusive";
    case HomeIcon::more: return u"more_horiz";
    // A bare tick, unlike check below, which names the outlined circle with a tick in it.
    case HomeIcon::tick: return u"done";
    case HomeIcon::sliders: return u"tune";
    case HomeIcon::cloudOff: return u"cloud_off";
    case HomeIcon::filterOff: return u"filter_alt_off";
    case HomeIcon::sms: return u"sms";
    case HomeIcon::inbox: return u"inbox";
    case HomeIcon::lock: return u"lock_outline";
    case HomeIcon::map: return u"map";
    case HomeIcon::place: return u"place";
    case HomeIcon::pause: return u"pause";
    case HomeIcon::check: return u"check_circle_outline";
    case HomeIcon::edit: return u"edit";
    case HomeIcon::feedback: return u"feedback";
    // The name is fixed to the right-pointing form; the reading direction plays no part in this
    // lookup.
    case HomeIcon::chevron: return u"chevron_right";
    }
    // Reached only by a value with no case above, such as an integer cast to HomeIcon; it yields a
    // question-mark icon's name instead of an empty one.
    return u"help_outline";
}

}  // namespace

// In white, so that AppIconView and AppIconBadge tint them.
QIcon homeIcon(HomeIcon kind) { return symbols::icon(homeIconName(kind), Qt::white); }
