// The yardstick for the host's start-up: a bare Qt program that opens one window and prints
// the wall-clock time of its first frame.
#include <QApplication>
#include <QDateTime>
#include <QLabel>

#include <cstdio>

class Window : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override {
        QLabel::paintEvent(e);
        if (printed_) return;
        printed_ = true;
        std::printf("first-frame-epoch-ms=%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
    }

private:
    bool printed_ = false;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w(QStringLiteral("Ovalo Brendix"));
    w.setAlignment(Qt::AlignCenter);
    w.resize(1180, 690);
    w.show();
    return app.exec();
}
