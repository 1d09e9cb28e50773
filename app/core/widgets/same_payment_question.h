#pragma once

#include <QWidget>

#include <memory>

class MoneyIntents;

// Installs the session's same-payment question: a dialog over `window` with the question's words,
// "Yes, the same one" (the kept key goes) and "No, a new one"; closing it sends nothing.
void installSamePaymentQuestion(const std::shared_ptr<MoneyIntents>& intents, QWidget* window);
