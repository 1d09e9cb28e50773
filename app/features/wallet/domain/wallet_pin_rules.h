#pragma once

#include <QString>

#include <optional>

enum class WalletPinMode { create, enter };

// Why a typed PIN is refused before it is sent.
enum class WalletPinProblem { length, mismatch, weak };

// What the PIN fields keep of typed or pasted text: ASCII digits only, at most 6.
QString walletPinFieldText(const QString& typed);

// Exactly six ASCII digits.
bool isSixDigitCode(const QString& text);

// Six equal digits, 123456 or 654321: the whole rule; other runs and repeats pass.
bool isWeakWalletPin(const QString& pin);

// The checks of a submit, in order: length, then (creating) the confirmation, then strength.
// Both texts are trimmed first.
std::optional<WalletPinProblem> checkWalletPin(WalletPinMode mode, const QString& pin, const QString& confirmation);

QString walletPinProblemText(WalletPinProblem problem);
