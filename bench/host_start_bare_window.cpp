// The yardstick for the host's start-up: a bare Qt program that opens one window and prints
// the wall-clock time of its first frame.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <ctime>

class Window : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override {
        QLabel::paintEvent(e);
        if (printed_) return;
        printed_ = true;
        // CPU time too: on a loaded machine it varies far less than the wall clock.
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        std::printf("first-frame-epoch-ms=%lld first-frame-cpu-ms=%.1f\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                    double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
        std::fflush(stdout);
        // APP_START_QUIT=1 ends at once, as the start benchmark does, so a profile holds the start only.
        if (qEnvironmentVariableIntValue("APP_START_QUIT")) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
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
