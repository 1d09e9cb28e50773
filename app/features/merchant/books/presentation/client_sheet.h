#pragma once

// What the merchant knows of one customer: how they pay, his labels for them, his private
// notes with their deals and invoices, and their statement of instalments.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "app/core/di/provider_container.h"
#include "app/features/merchant/books/domain/collect_records.h"

class GoldCtaButton;
class ModalOverlay;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CollectClientSheet : public QWidget {
    Q_OBJECT
public:
    CollectClientSheet(di::ProviderContainer& c, ClientKey key, const QString& title, QWidget* parent = nullptr);

private:
    di::ProviderContainer* container_;
    ClientKey key_;
};

// One label of the panel: a tap sticks it on the customer, the × takes it off.
class CollectLabelChip : public QWidget {
    Q_OBJECT
public:
    CollectLabelChip(di::ProviderContainer& c, ClientLabel label, ClientKey key, QWidget* parent = nullptr);
    // Sticks the label on (attach) or takes it off, then tells how it went.
    QCoro::Task<void> act(bool attach);

private:
    di::ProviderContainer* container_;
    ClientLabel label_;
    ClientKey key_;
};

class CollectNoteSheet : public QWidget {
    Q_OBJECT
public:
    CollectNoteSheet(di::ProviderContainer& c, ClientKey key, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<void> submit();

private:
    void refresh();
    di::ProviderContainer* container_;
    ClientKey key_;
    QPointer<ModalOverlay> overlay_;
    QPlainTextEdit* text_ = nullptr;
    QLabel* counter_ = nullptr;
    QLabel* error_ = nullptr;
    GoldCtaButton* submit_ = nullptr;
    bool busy_ = false;
};

class CollectNewLabelSheet : public QWidget {
    Q_OBJECT
public:
    CollectNewLabelSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<void> submit();
    void choose(const QString& colour);
    QString chosen() const { return colour_; }

private:
    void refresh();
    di::ProviderContainer* container_;
    QPointer<ModalOverlay> overlay_;
    QLineEdit* name_ = nullptr;
    std::vector<QPushButton*> discs_;
    QLabel* error_ = nullptr;
    GoldCtaButton* submit_ = nullptr;
    QString colour_ = QStringLiteral("#4DD2B5");
    bool busy_ = false;
};

// The colours a label can take, in the order offered.
const QStringList& collectLabelColours();
ModalOverlay* showClientSheet(QWidget* context, di::ProviderContainer& c, ClientKey key, const QString& title);
