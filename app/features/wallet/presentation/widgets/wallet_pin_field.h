#pragma once

#include <QLineEdit>
#include <QString>

// One six-digit entry: digits only (pasted text keeps its digits, cut to six), hidden
// behind "•", centred.
class WalletPinField : public QLineEdit {
    Q_OBJECT
public:
    explicit WalletPinField(const QString& hint, QWidget* parent = nullptr);
};
