#pragma once

// The company treasury: where the money is (breakdown and segments), the card top-up, reports,
// integration keys and the external withdrawal. No panel depends on the member's role; the
// server refuses what a role may not do and the sheets say so.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <map>
#include <optional>

#include "app/core/di/provider_scope.h"

class AppText;
class QPushButton;
class QVBoxLayout;
struct CompanyReport;

// The reports panel: six report types over the last thirty days and a one-line summary.
class TreasuryReportsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TreasuryReportsPanel(di::ProviderContainer& c, QWidget* parent = nullptr);
    void chooseType(const QString& type);
    void generate();
    const QString& type() const { return type_; }
    bool generating() const { return generating_; }

private:
    void render();
    static QCoro::Task<> runGenerate(QPointer<TreasuryReportsPanel> self, di::ProviderContainer* c, QString companyId, QString from, QString to,
                                     QString type);

    di::ProviderContainer* container_;
    QString type_ = QStringLiteral("DAILY_BALANCE");
    bool generating_ = false;
    std::optional<QString> result_;
    std::optional<QString> error_;
    std::map<QString, QPushButton*> chips_;
    AppText* errorText_;
    AppText* resultText_;
    QPushButton* generate_;
};

class CompanyTreasuryScreen : public QWidget {
    Q_OBJECT
public:
    explicit CompanyTreasuryScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    void refresh();
    void openSettleSheet();
    void openApiKeySheet();
    void openTopupSheet();

private:
    void rebuildFigures();
    di::ProviderContainer* container_;
    QVBoxLayout* figuresLayout_ = nullptr;
    QWidget* figures_ = nullptr;
    di::Bindings bindings_{this};
};
