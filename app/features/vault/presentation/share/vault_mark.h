#pragma once

// The copy mark on papers that leave the vault, the question that asks for it, the bytes
// that go out, and the end-date picker.

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>
#include <vector>

#include "app/features/vault/domain/vault_records.h"

namespace di {
class ProviderContainer;
}

struct VaultMarkChoice {
    std::optional<QString> text;
};

// Where the watermark draws: the output size, the font size and the text origins in the
// rotated frame (centre at 0,0) for a text `textWidth` wide.
struct VaultMarkGeometry {
    QSize size;
    double fontSize = 0;
    double rowStep = 0;
    double columnStep = 0;
    std::vector<QPointF> origins;
};
inline constexpr double kVaultMarkAngle = -0.4487989505128276;  // -pi/7
VaultMarkGeometry vaultMarkGeometry(QSize source, int maxSide, double textWidth);
double vaultMarkFontSize(QSize output);

// The picture with the mark repeated over it, as PNG (JPEG when a compressor exists);
// none when it cannot be decoded or drawn.
std::optional<QByteArray> vaultWatermark(const QByteArray& bytes, const QString& text, int maxSide = 2400);
QString vaultMarkWords(bool english, const QString& who, QDate today = QDate::currentDate());
QString vaultLongDay(QDate date, std::optional<bool> arabic = std::nullopt);
// The end-date line of a paper: "Ends today", "Ended 5 March 2026", or the days left ("1 day left",
// "باقي ٣ أيّام"), after "Ends <day> · " unless compact. Empty when the paper has no end date.
QString vaultExpiryText(const VaultItem& item, bool compact, QDate today = QDate::currentDate(),
                        std::optional<bool> arabic = std::nullopt);
// Red once ended, amber for the last 30 days, quieter further off.
QColor vaultExpiryColor(int daysLeft, bool onDark);
// The bytes and type that go out: a picture stamped when a mark is given.
std::pair<QByteArray, QString> vaultOutgoing(const QByteArray& bytes, const VaultItem& item,
                                             const std::optional<QString>& markText);

QCoro::Task<std::optional<VaultMarkChoice>> askVaultMark(QWidget* context, std::vector<VaultItem> items);
QWidget* buildVaultMarkSheet(QWidget* overlay, di::ProviderContainer& container, VaultItem item);

// The date picker's bounds for `today`.
struct VaultExpiryBounds {
    QDate initial, first, last;
};
VaultExpiryBounds vaultExpiryBounds(std::optional<QDate> initial, QDate today = QDate::currentDate());
QCoro::Task<std::optional<QDate>> pickVaultExpiry(QWidget* context, std::optional<QDate> initial);
QCoro::Task<std::optional<VaultItem>> vaultEditExpiry(QWidget* context, VaultItem item, bool remove);
