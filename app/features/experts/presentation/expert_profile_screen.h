#pragma once

// The expert's own page: whether buyers find them, what buyers read, the location for nearby
// searches, the specializations and a price per inspection type. Profile and specializations
// are saved together; each price row on its own. Every seeding happens once per opening, so
// reloads after a save never overwrite what the expert is typing.

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/inspections/domain/expert_records.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace insp {
class InspListPane;
}

namespace experts {

class ExpertPriceRows;

class ExpertProfileScreen : public QWidget {
    Q_OBJECT
public:
    explicit ExpertProfileScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

    QCoro::Task<void> save();
    QCoro::Task<void> useMyLocation();

private:
    void buildForm(const std::optional<insp::ExpertProfile>& profile);
    void seedSpecializations(const QStringList& codes);
    void renderChips();
    void renderLocation();
    void renderVisibility();

    di::ProviderContainer* container_;
    insp::InspListPane* pane_;
    QWidget* form_ = nullptr;
    QCheckBox* active_ = nullptr;
    QLabel* activeLine_ = nullptr;
    QWidget* activeCard_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* city_ = nullptr;
    QLineEdit* region_ = nullptr;
    QPlainTextEdit* experience_ = nullptr;
    QPlainTextEdit* availability_ = nullptr;
    QCheckBox* shipping_ = nullptr;
    QCheckBox* onsite_ = nullptr;
    QLabel* locationLine_ = nullptr;
    QPushButton* locate_ = nullptr;
    QPushButton* save_ = nullptr;
    QWidget* chipsBox_ = nullptr;
    std::optional<double> lat_, lng_;
    bool locationSaved_ = false;
    bool locating_ = false;
    bool saving_ = false;
    QStringList selected_;
    std::vector<insp::ExpertSpecialization> catalogue_;
    bool catalogueFailed_ = false;
    bool catalogueLoading_ = true;
    bool profileSeeded_ = false;
    bool specializationsSeeded_ = false;
    // The selection reached the screen (loaded or tapped): only then is it sent.
    bool specializationsKnown_ = false;
    di::Bindings bindings_{this};
};

// One row per inspection type the expert may price; each saved on its own.
class ExpertPriceRows : public QWidget {
    Q_OBJECT
public:
    explicit ExpertPriceRows(di::ProviderContainer& c, QWidget* parent = nullptr);
    QCoro::Task<void> saveRow(QString type);

private:
    void seed(const std::vector<insp::ExpertInspectionType>& types);
    void renderBusy();
    di::ProviderContainer* container_;
    std::optional<QString> saving_;
    bool seeded_ = false;
    di::Bindings bindings_{this};
};

}  // namespace experts
