#pragma once

// The offer to send content shared into the application to the open conversation.

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

#include "app/platform/incoming_share.h"

// The first shared file whose type is a picture, or nothing.
const IncomingShareFile* chatSharePreviewFile(const IncomingSharePayload& payload);

// The sheet's content: title, the target line, the picture (nothing when it cannot be
// decoded), up to 4 file names and 5 lines of text, then "Cancel" and "Send".
QWidget* buildChatShareOfferPanel(const QString& targetName, const IncomingSharePayload& payload, std::function<void(bool)> done);

// True only when the user chose "Send".
QCoro::Task<bool> showChatShareOffer(QWidget* context, QString targetName, IncomingSharePayload payload);
