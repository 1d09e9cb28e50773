#pragma once

// The work handed over in one freelance deal, and the changes asked for it. Any party may hand
// over work or ask for a change to the other party's; the server decides who may. No money
// moves here.

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/features/freelance/domain/freelance_records.h"
#include "app/features/freelance/presentation/freelance_ui.h"

class GoldCtaButton;
class ModalOverlay;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace freelance_ui {
class FreelanceBodySlot;
}

// Opens the deal's work page over the current page.
void openDealWork(di::ProviderContainer& c, const QString& dealId);

class DealWorkScreen : public QWidget {
    Q_OBJECT
public:
    DealWorkScreen(di::ProviderContainer& c, QString dealId, QWidget* parent = nullptr);

private:
    void render(const std::vector<Deliverable>& work);
    QCoro::Task<> openSubmit();
    QCoro::Task<> openRevision(QString deliverableId);

    di::ProviderContainer* container_;
    QString dealId_;
    freelance_ui::FreelanceBodySlot* slot_;
    QPushButton* deliver_;
    di::Bindings bindings_{this};
};

class DealWorkSubmitSheet : public freelance_ui::FreelanceWriteSheet {
    Q_OBJECT
public:
    DealWorkSubmitSheet(di::ProviderContainer& c, ModalOverlay* overlay, QString dealId, QWidget* parent = nullptr);

private:
    void send();

    di::ProviderContainer* container_;
    QString dealId_;
    QButtonGroup* kind_;
    QWidget* linkBlock_;
    QLineEdit* link_;
    QPlainTextEdit* note_;
    QLineEdit* milestone_;
};

class DealWorkRevisionSheet : public freelance_ui::FreelanceWriteSheet {
    Q_OBJECT
public:
    DealWorkRevisionSheet(di::ProviderContainer& c, ModalOverlay* overlay, QString deliverableId, QWidget* parent = nullptr);

private:
    void send();

    di::ProviderContainer* container_;
    QString deliverableId_;
    QPlainTextEdit* reason_;
};
