#pragma once

// Papers as pictures and files on this device: picture thumbnails, file names, the icons of
// the paper types, opening a paper with the system and saving a copy.

#include <QByteArray>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/features/vault/domain/vault_records.h"

class VaultRepository;

namespace di {
class ProviderContainer;
}
namespace platform {
class ImageEncoder;
}

// "Could not do that — try again", the text of every failure without a refusal of its own.
QString vaultTryAgainText();

// "title.ext" with the characters no file system takes made spaces ("file" for a blank title).
QString vaultFileName(const QString& title, const QString& contentType);
// A picked file's name without its extension, white space runs made single, at most 120.
QString vaultBaseName(const QString& fileName);
// A JPEG of at most 480 px on the longer side, none when the platform cannot make one.
std::optional<QByteArray> vaultThumb(const platform::ImageEncoder& encoder, const QByteArray& bytes);
// A rounded half away from zero.
int vaultRound(double v);
// True when the bytes begin with "%PDF-".
bool vaultLooksPdf(const QByteArray& bytes);
// True when the bytes begin with the JPEG start marker.
bool vaultLooksJpeg(const QByteArray& bytes);

// The fixed set of paper-type icons.
enum class VaultTypeIconKind { picture, pdf, film, sound, table, slideshow, document, note };
VaultTypeIconKind vaultTypeIconKind(const QString& contentType);
// A note shows the note icon whatever its content type.
VaultTypeIconKind vaultItemIconKind(const VaultItem& item);
QIcon vaultTypeIcon(const QString& contentType);
QIcon vaultItemIcon(const VaultItem& item);

// A paper's bytes: its address (the download one when `download`), then what lies there.
QCoro::Task<QByteArray> vaultItemBytes(std::shared_ptr<VaultRepository> repo, QString id, bool download);

// Writes the bytes to the private folder and opens them with the system; a refusal is told.
QCoro::Task<void> vaultOpenWithPhone(QWidget* context, di::ProviderContainer* container, QByteArray bytes,
                                     QString title, QString contentType);
// The save dialog with the paper's file name; "File saved" when a place was chosen.
QCoro::Task<void> vaultSaveCopy(QWidget* context, di::ProviderContainer* container, QByteArray bytes, QString title,
                                QString contentType);
