/*
 * Takes a dispute from the user's answers to an opened case with its photos. The wizard collects a
 * reason, a description and evidence in its model and closes its sheet with the result;
 * openDisputeWithEvidence sends that as one keyed money step, tells the page through its hooks,
 * and only then uploads the photos, since they need the id of the dispute. Adding photos later
 * from the deal page shares the same picker and upload helpers. The page can disappear during any
 * wait, so `alive` is checked before its hooks are used again.
 */
#include "app/features/trades/presentation/disputes/dispute_opening.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"
#include "app/features/trades/presentation/widgets/trade_label.h"
#include "app/platform/file_picker.h"
#include "app/platform/platform_providers.h"

// The wizard closes its sheet with its result inside a QVariant.
Q_DECLARE_METATYPE(std::shared_ptr<DisputeWizardResult>)

QCoro::Task<std::optional<Trade>> openDisputeWithEvidence(DisputeOpeningDeps deps, QString tradeId,
                                                          DisputeWizardResult result, QPointer<QObject> alive,
                                                          DisputePageHooks hooks) {
    if (hooks.setBusy) hooks.setBusy(true);
    std::optional<Trade> opened;
    bool refetchFailed = false;
    // One key per dispute of this deal with these answers, kept while its outcome is unknown,
    // on the rules of every money step (the same-payment and new-payment questions included).
    MoneyWrite own;
    // `own` lives in the coroutine's frame and survives the waits, but its key is forgotten when
    // this call ends. A key passed by the caller can carry over to a repeated attempt, and must
    // outlive this call.
    MoneyWrite* step = deps.key ? deps.key : &own;
    const MoneyIntent intent{QStringLiteral("trade_dispute"), tradeId, {}, result.disputeType + QLatin1Char('\n') + result.reason};
    auto run = step->run<Trade>(
        intent,
        [center = deps.center, trades = deps.trades, tradeId, type = result.disputeType, reason = result.reason](QString key) {
            // The controller goes first when there is one, otherwise the repository is called
            // directly, so at least one of them has to be set. The key is handed on either way.
            return center ? center->openDispute(tradeId, type, reason, key) : trades->openDispute(tradeId, type, reason, key);
        },
        [](std::exception_ptr e) {
            // Sorts a failure by what it says about the dispute: done when it exists, refused when
            // a TradeException carries no outcome of its own, and unknown for anything else,
            // because the request may have reached the server.
            try {
                std::rethrow_exception(e);
            } catch (const TradeRefetchFailed&) {
                return MoneyOutcome::done;  // the dispute exists; only reading the deal back failed
            } catch (const TradeException& t) {
                return t.moneyOutcome().value_or(MoneyOutcome::refused);
            } catch (...) {
            }
            return MoneyOutcome::unknown;
        });
    const MoneyWriteResult<Trade> r = co_await std::move(run);
    // The hooks belong to the page, so nothing is called once it is gone, not even the one that
    // clears the busy state.
    if (!alive) co_return std::nullopt;
    // A silent result ends here with no message and no upload; only the busy state is cleared.
    if (r.silent) {
        if (hooks.setBusy) hooks.setBusy(false);
        co_return std::nullopt;
    }
    if (r.done()) {
        opened = r.value;
        // Done without a value means that the dispute was opened but the deal could not be read
        // back.
        refetchFailed = !r.value;
    } else if (hooks.snack && !(r.sentNothing && moneyExitPromptCancelled(r.error))) {
        // Reached for a failure that deserves a message; a cancelled prompt with nothing sent
        // stays quiet. Errors other than TradeException leave the code empty.
        QString code;
        try {
            if (r.error) std::rethrow_exception(r.error);
        } catch (const TradeException& e) {
            code = e.code();
        } catch (...) {
        }
        // An unknown outcome has its own text, whatever the error code, so that the user is not
        // told it was refused.
        hooks.snack(r.unknown() ? moneyOutcomeUnknownText() : trade_detail_texts::tradeErrorMessage(code));
    }
    if (!alive) co_return std::nullopt;
    if (refetchFailed && deps.trades) {
        // The dispute exists; only reading the deal back failed. One more read gives the
        // dispute id the photos go to, rather than dropping them.
        try {
            auto reread = deps.trades->fetchTrade(tradeId);
            // If this read fails too, `opened` stays empty and the flow still continues, because
            // the dispute does exist.
            opened = co_await std::move(reread);
        } catch (...) {
        }
        if (!alive) co_return std::nullopt;
    }
    // Cleared before the upload, so the page is not held busy while the photos are sent.
    if (hooks.setBusy) hooks.setBusy(false);
    if (!opened && !refetchFailed) co_return std::nullopt;  // the refusal's text stays; nothing is uploaded
    if (opened && hooks.store) hooks.store(*opened);
    if (hooks.snack)
        hooks.snack(tr2(QStringLiteral("فُتح النزاع — المبلغ مجمّد حتى صدور القرار"),
                        QStringLiteral("Dispute opened — the funds are frozen until a decision is made")));
    if (!result.evidence.empty()) {
        // When the deal could not be read there is no id; the upload then sends nothing and tells
        // the user to add the photos later.
        const std::optional<QString> disputeId = opened ? opened->disputeId : std::nullopt;
        auto upload = uploadDisputeEvidence(deps.dealV2, disputeId, result.evidence, alive, hooks.snack);
        co_await std::move(upload);
    }
    // The deal is returned even if some photos failed. It is empty after a refusal, but also when
    // the dispute was opened and both reads failed.
    co_return opened;
}

QCoro::Task<int> uploadDisputeEvidence(std::shared_ptr<DealV2Repository> dealV2, std::optional<QString> disputeId,
                                       std::vector<dispute_rules::EvidencePhoto> photos, QPointer<QObject> alive,
                                       std::function<void(const QString&)> snack) {
    // A missing id and a blank one are treated alike.
    const QString id = disputeId.value_or(QString()).trimmed();
    if (id.isEmpty()) {
        if (alive && snack)
            snack(tr2(QStringLiteral("تعذر رفع الأدلة الآن — أعد المحاولة من بطاقة النزاع"),
                      QStringLiteral("Evidence cannot be uploaded right now — try again from the dispute card")));
        // The return value counts failed uploads, and none was attempted here, so 0 does not mean
        // that the photos arrived.
        co_return 0;
    }
    int failed = 0;
    // The photos go one at a time, and a failure is counted without stopping the rest. If the page
    // goes away, the remaining ones are not sent.
    for (const dispute_rules::EvidencePhoto& p : photos) {
        if (!alive) co_return failed;
        try {
            // A photo without content joins the failures through the handler below, without a
            // request being made for it.
            if (p.bytes.isEmpty()) throw std::runtime_error("empty evidence");
            auto up = dealV2->uploadDisputeEvidence(id, p.bytes, dispute_rules::evidenceFileName(p.name),
                                                    dispute_rules::evidenceContentType(p.mimeType));
            co_await std::move(up);
        } catch (...) {
            ++failed;
        }
    }
    if (!alive || !snack) co_return failed;
    // With 3 photos of which one is empty, the other two are sent, `failed` is 1 and the message
    // names 1. The success text, with the full number, appears only when nothing failed.
    if (failed > 0)
        snack(tr2(QStringLiteral("تعذر رفع ") + QString::number(failed) + QStringLiteral(" من الأدلة — أعد المحاولة من بطاقة النزاع"),
                  QString::number(failed) + QStringLiteral(" evidence files could not be uploaded — try again from the dispute card")));
    else
        snack(tr2(QStringLiteral("رُفعت الأدلة (") + QString::number(photos.size()) + QStringLiteral(") إلى ملف النزاع"),
                  QStringLiteral("Evidence uploaded (") + QString::number(photos.size()) + QStringLiteral(") to the dispute file")));
    co_return failed;
}

QCoro::Task<std::vector<dispute_rules::EvidencePhoto>> pickEvidencePhotos(QWidget* context, di::ProviderContainer& container,
                                                                         int maxCount) {
    // Holding the picker by shared pointer keeps it alive in this frame while the user is
    // choosing.
    std::shared_ptr<platform::FilePicker> picker = container.read(platform::filePickerProvider);
    auto pick = picker->pickImages(context, maxCount);
    const QList<platform::PickedFile> files = co_await std::move(pick);
    std::vector<dispute_rules::EvidencePhoto> out;
    // A file without a name goes by its path. One without bytes is kept with empty content, so
    // uploadDisputeEvidence later reports it as failed instead of it vanishing unnoticed. Errors
    // from the picker pass to the caller.
    for (const platform::PickedFile& f : files)
        out.push_back({f.name.isEmpty() ? f.path : f.name, f.mimeType, f.bytes.value_or(QByteArray())});
    co_return out;
}

namespace {

// The wizard's panel; rebuilt from its model after every change.
class DisputeWizardPanel : public QWidget {
public:
    DisputeWizardPanel(di::ProviderContainer& container, ModalOverlay* overlay) : container_(container), overlay_(overlay) {
        setObjectName(QStringLiteral("disputeWizardSheet"));
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(24, 16, 24, 24);
        render();
    }

private:
    // Empties the layout for the next render.
    void clear() {
        while (QLayoutItem* item = layout_->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->hide();
                // render can run inside the click signal of a button that is being removed, so
                // deleting it at once would destroy the sender mid-signal. Hiding it first keeps
                // the old widget from showing until the event loop deletes it.
                w->deleteLater();
            }
            if (QLayout* l = item->layout()) {
                // Goes one level down, which is enough for the photo and button rows; deleting a
                // row's layout alone would leave its widgets on the panel.
                while (QLayoutItem* inner = l->takeAt(0)) {
                    if (QWidget* w = inner->widget()) {
                        w->hide();
                        w->deleteLater();
                    }
                    delete inner;
                }
            }
            // takeAt hands over ownership. For a nested row the item is the layout itself, so this
            // deletes the row.
            delete item;
        }
    }
    QLabel* label(const QString& text, bool bold = false) {
        QLabel* l = tradeLabel(text, bold);
        layout_->addWidget(l);
        return l;
    }
    // Widgets are thrown away on each call, so whatever must survive a step change has to be in
    // the model. Typing and choosing a reason update the model without calling this, which keeps
    // the focus and the cursor in place.
    void render() {
        clear();
        label(model_.title(), true);
        if (model_.step() == 0) {
            label(tr2(QStringLiteral("ما سبب النزاع؟"), QStringLiteral("What is the reason for the dispute?")));
            for (DisputeReason r : dispute_rules::allReasons()) {
                auto* radio = new QRadioButton(dispute_rules::reasonLabel(r));
                radio->setObjectName(QStringLiteral("disputeReason_") + dispute_rules::reasonName(r).mid(14));
                // Set before the signal is connected, so restoring an earlier choice does not
                // count as a new one.
                radio->setChecked(model_.reason() == r);
                connect(radio, &QRadioButton::toggled, this, [this, r](bool on) {
                    // toggled also fires for the button being switched off; only the newly
                    // selected one may write to the model.
                    if (on) model_.choose(r);
                });
                layout_->addWidget(radio);
            }
        } else if (model_.step() == 1) {
            label(tr2(QStringLiteral("اشرح المشكلة وارفع الأدلة"), QStringLiteral("Explain the problem and upload evidence")), true);
            label(tr2(QStringLiteral("صور الفحص التي التقطتها ورسائل الشات تظهر تلقائيًّا في ملف النزاع."),
                      QStringLiteral("The inspection photos you took and the chat messages appear automatically in the dispute file.")));
            auto* description = new QPlainTextEdit(model_.description);
            description->setObjectName(QStringLiteral("disputeWizardDescriptionField"));
            alignWithReading(description);
            description->setPlaceholderText(tr2(QStringLiteral("وصف المشكلة"), QStringLiteral("Problem description")));
            description->setMaximumHeight(100);
            connect(description, &QPlainTextEdit::textChanged, this, [this, description] {
                QString t = description->toPlainText();
                // Text beyond 800 characters is cut here, since QPlainTextEdit has no length limit
                // of its own. setPlainText fires this handler again, but with exactly 800
                // characters the condition is false and the nesting stops there.
                if (t.size() > 800) {
                    t = t.left(800);
                    description->setPlainText(t);
                }
                model_.description = t;
            });
            layout_->addWidget(description);
            auto* tracking = new QLineEdit(model_.tracking);
            tracking->setObjectName(QStringLiteral("disputeWizardTrackingField"));
            tracking->setMaxLength(60);
            tracking->setPlaceholderText(tr2(QStringLiteral("رقم تتبّع الشحنة (اختياري)"), QStringLiteral("Shipment tracking number (optional)")));
            // textEdited reports the user's edits and not text set by code, so filling the field
            // does not write back to the model.
            connect(tracking, &QLineEdit::textEdited, this, [this](const QString& t) { model_.tracking = t; });
            layout_->addWidget(tracking);
            auto* pick = new QPushButton(model_.evidenceButtonLabel());
            pick->setObjectName(QStringLiteral("disputeWizardPickEvidenceButton"));
            pick->setEnabled(model_.canAddEvidence());
            connect(pick, &QPushButton::clicked, this, [this] { pickEvidence(); });
            layout_->addWidget(pick);
            auto* chips = new QHBoxLayout;
            for (int i = 0; i < int(model_.evidence().size()); ++i) {
                auto* chip = new QPushButton(tr2(QStringLiteral("صورة "), QStringLiteral("Photo ")) + QString::number(i + 1) + QStringLiteral(" ×"));
                // The index fits the list as it was at this render. Removing photo 1 of 3 shifts
                // the others down, so the row is rebuilt at once to renumber the chips and their
                // handlers.
                connect(chip, &QPushButton::clicked, this, [this, i] {
                    model_.removeEvidence(i);
                    render();
                });
                chips->addWidget(chip);
            }
            layout_->addLayout(chips);
        } else {
            label(tr2(QStringLiteral("مراجعة قبل الإرسال"), QStringLiteral("Review before sending")), true);
            label(tr2(QStringLiteral("السبب: "), QStringLiteral("Reason: ")) +
                  (model_.reason() ? dispute_rules::reasonLabel(*model_.reason()) : QString()));
            label(tr2(QStringLiteral("الوصف: "), QStringLiteral("Description: ")) + model_.description.trimmed());
            if (!model_.tracking.trimmed().isEmpty())
                label(tr2(QStringLiteral("رقم التتبع: "), QStringLiteral("Tracking number: ")) + model_.tracking.trimmed());
            QLabel* notice = label(tr2(QStringLiteral("بفتح النزاع يتجمّد مبلغ الصفقة في الضمان حتى صدور القرار بعد مراجعة الأدلة."),
                                                              QStringLiteral("Opening a dispute freezes the deal amount in escrow until a decision is made after reviewing the evidence.")));
            notice->setStyleSheet(QStringLiteral("color: #E26B6B;"));
        }
        // Shown below whichever step is on screen, using what the model holds after the last
        // action.
        if (model_.error()) {
            QLabel* e = label(*model_.error());
            e->setObjectName(QStringLiteral("disputeWizardError"));
            e->setStyleSheet(QStringLiteral("color: #E26B6B;"));
        }
        auto* buttons = new QHBoxLayout;
        if (model_.step() > 0) {
            auto* prev = new QPushButton(tr2(QStringLiteral("السابق"), QStringLiteral("Previous")));
            prev->setObjectName(QStringLiteral("disputeWizardPrevious"));
            connect(prev, &QPushButton::clicked, this, [this] {
                model_.previous();
                render();
            });
            buttons->addWidget(prev);
        }
        auto* main = new QPushButton(model_.step() == 2 ? tr2(QStringLiteral("تأكيد فتح النزاع"), QStringLiteral("Confirm opening the dispute"))
                                                        : tr2(QStringLiteral("التالي"), QStringLiteral("Next")));
        main->setObjectName(QStringLiteral("disputeWizardNext"));
        if (model_.step() == 2) main->setStyleSheet(QStringLiteral("background: #E26B6B; color: white;"));
        connect(main, &QPushButton::clicked, this, [this] {
            if (model_.step() == 2) {
                // Without a complete result the click does nothing and the sheet stays open.
                if (std::optional<DisputeWizardResult> r = model_.result(); r && overlay_)
                    overlay_->close(QVariant::fromValue(std::make_shared<DisputeWizardResult>(*r)));
                return;
            }
            // The model decides where this leads; the render that follows shows the resulting step
            // and any error.
            model_.next();
            render();
        });
        buttons->addWidget(main);
        layout_->addLayout(buttons);
    }

    QCoro::Task<void> pickEvidence() {
        // The sheet may be closed while the picker is open, so the panel is checked before its
        // model is touched.
        QPointer<QWidget> self(this);
        try {
            auto pick = pickEvidencePhotos(this, container_, dispute_rules::DisputeWizardModel::kMaxEvidence);
            const std::vector<dispute_rules::EvidencePhoto> photos = co_await std::move(pick);
            // Choosing nothing leaves the step as it is, without a rebuild.
            if (!self || photos.empty()) co_return;
            model_.addEvidence(photos);
            // Rebuilding adds the new chips and refreshes the pick button's label and enabled
            // state.
            render();
        } catch (...) {
        }
    }

    // Held by reference, so the container must outlive the panel.
    di::ProviderContainer& container_;
    ModalOverlay* overlay_;
    dispute_rules::DisputeWizardModel model_;
    QVBoxLayout* layout_;
};

}  // namespace

QCoro::Task<std::optional<DisputeWizardResult>> showDisputeWizard(QWidget* context, di::ProviderContainer& container) {
    // The builder copies a pointer to the container, which has to stay alive until the sheet is
    // closed.
    di::ProviderContainer* c = &container;
    AppSheetBuilder build = [c](ModalOverlay* sheet) -> QWidget* { return new DisputeWizardPanel(*c, sheet); };
    auto task = showAppBottomSheet(context, std::move(build));
    const std::optional<QVariant> value = co_await std::move(task);
    // Covers a sheet dismissed without a value as well as one closed with a value of another type;
    // both count as no dispute.
    if (!value || !value->canConvert<std::shared_ptr<DisputeWizardResult>>()) co_return std::nullopt;
    std::shared_ptr<DisputeWizardResult> r = value->value<std::shared_ptr<DisputeWizardResult>>();
    if (!r) co_return std::nullopt;
    co_return DisputeWizardResult(*r);
}

QCoro::Task<void> addDisputeEvidenceFromDealPage(QWidget* context, di::ProviderContainer& container, Trade trade) {
    QPointer<QObject> alive(context);
    std::shared_ptr<DealV2Repository> v2 = container.read(dealV2RepositoryProvider);
    std::vector<dispute_rules::EvidencePhoto> photos;
    try {
        auto pick = pickEvidencePhotos(context, container, 100);
        photos = co_await std::move(pick);
    } catch (...) {
        // A picker that fails ends the action quietly, like choosing nothing.
        co_return;
    }
    if (!alive || photos.empty()) co_return;
    QPointer<QWidget> w(context);
    // The snack runs after the uploads, when the page may be gone, so it carries a guarded pointer
    // of its own instead of the raw `context`.
    std::function<void(const QString&)> snack = [w](const QString& t) {
        if (w) showAppSnack(w, t);
    };
    // A deal without a dispute id is not caught before the photos are picked;
    // uploadDisputeEvidence reports it to the user.
    auto upload = uploadDisputeEvidence(v2, trade.disputeId, std::move(photos), alive, snack);
    co_await std::move(upload);
}
