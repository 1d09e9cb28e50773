#pragma once

#include <QIcon>

// Simple line icons of the home, the notification centre and the account pages, drawn in
// white so that AppIconView and AppIconBadge can tint them.
enum class HomeIcon {
    search, bell, envelope, wallet, transfer, receive, bank, person, handshake, document, play, globe, close, receipt,
    shield, copy, star, chat, gavel, tag, truck, building, briefcase, folder, megaphone, comment, infinity, more, tick,
    sliders, cloudOff, filterOff, sms, inbox, lock, map, place, pause, check, edit, feedback, chevron
};

QIcon homeIcon(HomeIcon kind);
