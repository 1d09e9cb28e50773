#pragma once

// A paint device that keeps every text drawn on it: the text, where it starts and the pen it
// was drawn with. For delegates whose painted rows have no widgets to look at.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <vector>

struct DrawnText {
    QString text;
    QPointF at;  // the start of its base line, left end
    qreal width = 0;
    QColor pen;
};

class TextRecorder final : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : size_(size), engine_(texts) {}
    std::vector<DrawnText> texts;
    // The first drawn text that contains `part`; null when none does.
    const DrawnText* find(const QString& part) const {
        for (const DrawnText& t : texts)
            if (t.text.contains(part)) return &t;
        return nullptr;
    }
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine_); }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(std::vector<DrawnText>& out) : QPaintEngine(QPaintEngine::AllFeatures), out_(out) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            out_.push_back({item.text(), painter()->transform().map(p), item.width(), state->pen().color()});
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        std::vector<DrawnText>& out_;
    };
    QSize size_;
    Engine engine_;
};
