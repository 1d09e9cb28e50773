#pragma once

// What the account page shows for a profile, apart from widgets.

#include <QColor>
#include <QString>

#include <exception>
#include <optional>

#include "app/features/auth/domain/account_profile.h"

// The first and last names that are not blank, trimmed, joined by one space.
std::optional<QString> accountFullName(const AccountProfile& profile);

struct AccountStatusLook {
    QString text;
    QColor color;
    QString icon;
};
// Frozen wins over a pending closure; anything else reads as active.
AccountStatusLook accountStatusLook(const AccountProfile& profile);

// The page's failure text: the connection text for "profile_network_error", else one try-again text.
QString accountProfileLoadError(std::exception_ptr error);

// Day and month in the active language, without the year; the date as parsed.
QString accountMemberSince(const QDateTime& createdAt);
