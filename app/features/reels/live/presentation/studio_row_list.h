#pragma once

// The studio's lists (clips, drafts, series): one model and one painted row each (a lead
// tile or symbol, title, subtitle and the row's buttons at the end, hit-tested by the view).

#include <QListView>

#include <vector>

#include "app/core/widgets/vector_list_model.h"

struct StudioRowButton {
    QString key;   // names the button for tests and the click signal
    QString icon;  // from the icon set
    QString tip;
};

struct StudioRow {
    QString id;
    QString key;   // the row's key, "studioClip_" and the id
    QString lead;  // the lead symbol
    bool leadTile = true;  // the symbol on a gold tile (clips, drafts), else alone (series)
    QString title, subtitle;
    std::vector<StudioRowButton> buttons;
};

class StudioRowList : public QListView {
    Q_OBJECT
public:
    explicit StudioRowList(QWidget* parent = nullptr);
    void setRows(std::vector<StudioRow> rows);
    const std::vector<StudioRow>& rows() const;
    // The row of an id, -1 when absent.
    int rowOf(const QString& id) const;
    // Where a row's button sits, in viewport coordinates (empty when there is none).
    QRect buttonRect(int row, int button) const;
    // Presses a row's button by its key, as a click on it does; false when there is none.
    bool press(const QString& id, const QString& buttonKey);

Q_SIGNALS:
    void buttonPressed(QString id, QString buttonKey, QPoint globalAnchor);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    using Model = VectorListModel<StudioRow>;
    Model* model_;
};
