#pragma once

// The sheet that creates the point's profile: a name (at least two characters) and,
// optionally, the activity, a phone, the governorate and city, and the map choice.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"

class GoldCtaButton;
class ModalOverlay;
class QCheckBox;
class QLabel;
class QLineEdit;

class CcashOpenPointSheet : public QWidget {
    Q_OBJECT
public:
    CcashOpenPointSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<> submit();

private:
    void refresh();

    di::ProviderContainer* container_;
    QPointer<ModalOverlay> overlay_;
    QLineEdit* name_;
    QLineEdit* activity_;
    QLineEdit* phone_;
    QLineEdit* governorate_;
    QLineEdit* city_;
    QCheckBox* showOnMap_;
    QLabel* error_;
    GoldCtaButton* submit_;
    bool busy_ = false;
};

// True when the sheet closed after the point was opened; false when it was dismissed.
QCoro::Task<bool> openPointSheet(QWidget* context, di::ProviderContainer& c);
