#pragma once

// Asks why a reel is reported. It only collects the reason: the caller sends the report.

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class ModalOverlay;
class QWidget;

struct ReelReportReason {
    QString code;  // what the report sends as its category, the same in both languages
    QString icon;
    QString label;
};
// In the order shown, labelled in the active language.
std::vector<ReelReportReason> reelReportReasons();

// The sheet's content; a row closes `sheet` with its code.
QWidget* makeReelReportSheet(ModalOverlay* sheet);
// The chosen code, nothing when dismissed.
QCoro::Task<std::optional<QString>> showReelReportSheet(QWidget* context);
