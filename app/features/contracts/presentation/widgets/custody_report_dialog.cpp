/*
 * Shows a modal form for an incident report and hands its content back to the awaiting caller.
 * showCustodyReportDialog opens a ModalOverlay with the form as its panel and suspends until the
 * overlay yields a result. Submit packs the form into a two-part list, type number and
 * description, and custodyReportInputOf unpacks it on the other side, so the two must change
 * together.
 */
#include "app/features/contracts/presentation/widgets/custody_report_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/contracts/domain/custody_copy.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"

namespace {

// The order matters twice: the first entry is the one preselected, and custodyReportInputOf uses
// the submitted enum number as an index here. The round trip needs each type to stand at the
// position equal to its enum value.
constexpr IncidentReportType kCustodyReportTypes[] = {IncidentReportType::damage, IncidentReportType::loss, IncidentReportType::returned};

// The same words as the movements of those kinds.
QString custodyReportTypeLabel(IncidentReportType type) {
    switch (type) {
    case IncidentReportType::damage: return CustodyCopy::movementTypeLabel(QStringLiteral("damage"));
    case IncidentReportType::loss: return CustodyCopy::movementTypeLabel(QStringLiteral("loss"));
    // The enumerator is `returned`, but the movement kind is spelled "return".
    case IncidentReportType::returned: return CustodyCopy::movementTypeLabel(QStringLiteral("return"));
    }
    return {};
}

}  // namespace

CustodyReportDialog::CustodyReportDialog(ModalOverlay* overlay) : QWidget(overlay) {
    setObjectName(QStringLiteral("custodyReportDialog"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 22, 24, 14);
    col->setSpacing(10);
    col->addWidget(contract_ui::text(CustodyCopy::reportDialogTitle(), 17, 800, this, 3));
    col->addWidget(contract_ui::mutedText(CustodyCopy::reportTypeLabel(), 13, this));
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("custodyReportType"));
    // The enum number rides along as item data, so input() reads the choice without depending on
    // the shown label.
    for (IncidentReportType t : kCustodyReportTypes) type_->addItem(custodyReportTypeLabel(t), int(t));
    type_->setCurrentIndex(0);
    type_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    col->addWidget(type_);
    col->addWidget(contract_ui::mutedText(CustodyCopy::reportDescriptionLabel(), 13, this));
    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("custodyReportDescription"));
    description_->setPlaceholderText(CustodyCopy::reportDescriptionHint());
    // Up to three visible lines; longer text scrolls.
    const int lineHeight = description_->fontMetrics().lineSpacing();
    // Three lines, the document margin above and below, and 6 extra pixels: a line spacing of 18
    // and a margin of 4 give 54 + 8 + 6 = 68.
    description_->setFixedHeight(lineHeight * 3 + 2 * int(description_->document()->documentMargin()) + 6);
    col->addWidget(description_);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    cancel_ = contract_ui::textButton(CustodyCopy::cancel(), [overlay] {
        if (overlay) overlay->dismiss();
    }, this);
    cancel_->setObjectName(QStringLiteral("custodyReportCancel"));
    submit_ = new QPushButton(CustodyCopy::submitReportCta(), this);
    submit_->setObjectName(QStringLiteral("custodyReportSubmit"));
    submit_->setCursor(Qt::PointingHandCursor);
    submit_->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 12px; padding: 10px 16px; color: #1A1408;"
                                          " background: #D4B074; font-weight: 700; }"));
    // The overlay is the connection's context object, so the connection ends when the overlay is
    // destroyed.
    if (overlay)
        connect(submit_, &QPushButton::clicked, overlay, [this, overlay] {
            const NewIncidentInput in = input();
            overlay->close(QVariantList{int(in.type), in.description});
        });
    actions->addWidget(cancel_);
    actions->addWidget(submit_);
    col->addLayout(actions);
}

NewIncidentInput CustodyReportDialog::input() const {
    NewIncidentInput in;
    // A choice of nothing keeps damage.
    const QVariant chosen = type_->currentData();
    // currentData() is invalid when the box has no current item; converting it anyway would give 0
    // instead of leaving the default alone.
    if (chosen.isValid()) in.type = IncidentReportType(chosen.toInt());
    in.description = description_->toPlainText();
    return in;
}

int CustodyReportDialog::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

void CustodyReportDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A 1-pixel pen is centred on its path, so the half-pixel inset keeps the whole border inside
    // the widget: 300 x 200 is outlined from 0.5 to 299.5 and from 0.5 to 199.5.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    p.fillPath(shape, QColor::fromRgba(AppTheme::of(this).palette.surfaceElevated));
    p.setPen(QPen(QColor::fromRgba(AppTheme::of(this).palette.border), 1));
    p.drawPath(shape);
}

ModalOverlay* openCustodyReportDialog(QWidget* context) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::center, QColor::fromRgba(kDefaultBarrierColor));
    overlay->setPanel(new CustodyReportDialog(overlay));
    overlay->open();
    return overlay;
}

std::optional<NewIncidentInput> custodyReportInputOf(const std::optional<QVariant>& result) {
    if (!result) return std::nullopt;
    const QVariantList parts = result->toList();
    // A value that cannot be read as a list converts to an empty one, so it ends here as well.
    if (parts.size() != 2) return std::nullopt;
    NewIncidentInput in;
    const int type = parts.at(0).toInt();
    // A number outside the array leaves the type at the default of NewIncidentInput, and the
    // description is still kept.
    if (type >= 0 && type < int(std::size(kCustodyReportTypes))) in.type = kCustodyReportTypes[type];
    in.description = parts.at(1).toString();
    return in;
}

QCoro::Task<std::optional<NewIncidentInput>> showCustodyReportDialog(QWidget* context) {
    ModalOverlay* overlay = openCustodyReportDialog(context);
    // `context` is not touched after this suspension, so the function does not need it to outlive
    // the open dialog.
    const std::optional<QVariant> result = co_await ModalOverlay::result(overlay);
    co_return custodyReportInputOf(result);
}
