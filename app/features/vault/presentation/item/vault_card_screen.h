#pragma once

// The full-screen card view: the sides of identity papers on black, the screen kept awake.

#include <QByteArray>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

#include "app/features/vault/domain/vault_records.h"

class VaultFullPage;
namespace di {
class ProviderContainer;
}

// The papers the card view shows: the first 6 images and PDFs.
std::vector<VaultItem> vaultCardItems(const std::vector<VaultItem>& items);
QString vaultSideCaption(int index, int count);
QCoro::Task<void> showVaultCard(QWidget* context, std::vector<VaultItem> items);

class VaultCardScreen : public QWidget {
    Q_OBJECT
public:
    VaultCardScreen(di::ProviderContainer& container, std::vector<VaultItem> items, VaultFullPage* page = nullptr,
                    QWidget* parent = nullptr);
    ~VaultCardScreen() override;
    int sideCount() const { return int(sides_.size()); }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<void> load();
    void step(int delta);
    void relabel();
    di::ProviderContainer& container_;
    std::vector<VaultItem> items_;
    std::vector<QPixmap> sides_;
    bool loading_ = true;
    int index_ = 0;
    class QLabel* caption_;
    class QPushButton* prev_;
    class QPushButton* next_;
};
