// The Qt Multimedia camera (the on-demand media library).
#include <QBoxLayout>
#include <QBuffer>
#include <QCamera>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImageCapture>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "app/core/l10n/runtime_localizations.h"
#include "app/platform/dialog_await.h"
#include "app/platform/platform_failure.h"
#include "app/platform/file_picker.h"
#include "app/platform/image_encoder.h"
#include "app/core/loader/on_demand_library.h"
#include "app/platform/platform_error.h"
#include "app/platform/platform_providers.h"
#include "app/platform/video_picture.h"

namespace platform {

namespace {

// The capture window: the camera's picture, one action button and Cancel. Accepted with a
// file in the private folder, rejected when closed without one.
class CameraCaptureDialog : public QDialog {
    Q_OBJECT
public:
    // Builds the controls first, then either a recorder or a still capture, and starts the camera
    // last, when the signal handlers are in place.
    CameraCaptureDialog(QWidget* parent, bool video, std::shared_ptr<PrivateFiles> files, QString folder, int quality,
                        int maxDurationMs)
        : QDialog(parent), video_(video), files_(std::move(files)), folder_(std::move(folder)), quality_(quality), maxDurationMs_(maxDurationMs) {
        setObjectName(QStringLiteral("cameraCaptureDialog"));
        setWindowTitle(video ? tr2(QStringLiteral("تصوير فيديو"), QStringLiteral("Record video"))
                             : tr2(QStringLiteral("الكاميرا"), QStringLiteral("Camera")));
        resize(640, 520);
        auto* layout = new QVBoxLayout(this);
        view_ = new VideoPicture(this);
        layout->addWidget(view_, 1);
        status_ = new QLabel(this);
        layout->addWidget(status_);
        auto* row = new QHBoxLayout();
        action_ = new QPushButton(this);
        action_->setObjectName(QStringLiteral("cameraCaptureAction"));
        auto* cancel = new QPushButton(tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), this);
        row->addWidget(cancel);
        row->addStretch();
        row->addWidget(action_);
        layout->addLayout(row);
        // Cancel rejects without setting failed_, which lets run() tell a user who changed their
        // mind from a capture that broke.
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(action_, &QPushButton::clicked, this, &CameraCaptureDialog::act);

        camera_ = new QCamera(QMediaDevices::defaultVideoInput(), this);
        session_.setCamera(camera_);
        session_.setVideoSink(view_->sink());
        connect(camera_, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) { fail(text); });
        // Only one of recorder_ and imageCapture_ is created and the other stays null, so code
        // outside this branch must test video_ before using either.
        if (video_) {
            recorder_ = new QMediaRecorder(this);
            session_.setRecorder(recorder_);
            QMediaFormat format(QMediaFormat::MPEG4);
            format.setVideoCodec(QMediaFormat::VideoCodec::H264);
            recorder_->setMediaFormat(format);
            // The video goes straight into the folder of this capture, so removing that folder
            // also removes a partial recording.
            recorder_->setOutputLocation(QUrl::fromLocalFile(QDir(folder_).filePath(QStringLiteral("video.mp4"))));
            connect(recorder_, &QMediaRecorder::errorOccurred, this,
                    [this](QMediaRecorder::Error, const QString& text) { fail(text); });
            // Stops at the first report that reaches the limit: with 10000 ms, a report of 9900
            // passes and one of 10040 stops the recording.
            connect(recorder_, &QMediaRecorder::durationChanged, this, [this](qint64 ms) {
                if (maxDurationMs_ > 0 && ms >= maxDurationMs_ && recorder_->recorderState() == QMediaRecorder::RecordingState)
                    recorder_->stop();
            });
            connect(recorder_, &QMediaRecorder::recorderStateChanged, this, [this](QMediaRecorder::RecorderState s) {
                // A stopped state counts only after act() has started a recording. Clearing the
                // flag next ensures that one recording gives one result.
                if (s != QMediaRecorder::StoppedState || !recording_) return;
                recording_ = false;
                // The recorder may settle on another location than the one requested, so the path
                // is read back from it.
                const QString path = recorder_->actualLocation().toLocalFile();
                // A missing file has size 0 in QFileInfo, so this one test covers both a missing
                // and an empty recording.
                if (!path.isEmpty() && QFileInfo(path).size() > 0) {
                    path_ = path;
                    accept();
                } else {
                    fail(QString());
                }
            });
        } else {
            imageCapture_ = new QImageCapture(this);
            session_.setImageCapture(imageCapture_);
            // The picture arrives in memory, and keep() writes it through PrivateFiles, which
            // gives it the same name and mode rules as other private files.
            connect(imageCapture_, &QImageCapture::imageCaptured, this, [this](int, const QImage& image) { keep(image); });
            connect(imageCapture_, &QImageCapture::errorOccurred, this,
                    [this](int, QImageCapture::Error, const QString& text) { fail(text); });
        }
        showIdle();
        camera_->start();
    }

    QString path() const { return path_; }
    bool failed() const { return failed_; }

private:
    void showIdle() {
        action_->setText(video_ ? tr2(QStringLiteral("ابدأ التسجيل"), QStringLiteral("Start recording"))
                                : tr2(QStringLiteral("التقط صورة"), QStringLiteral("Take photo")));
    }
    // Starts the work and returns; the outcome arrives later through the signals connected in the
    // constructor. In video mode the same button starts and then stops.
    void act() {
        if (!video_) {
            // Stays disabled while the picture is on its way, so a second click cannot request
            // another one.
            action_->setEnabled(false);
            imageCapture_->capture();
            return;
        }
        if (!recording_) {
            // Set before record(), so that a state change reported during that call already sees a
            // recording under way.
            recording_ = true;
            recorder_->record();
            action_->setText(tr2(QStringLiteral("أوقف التسجيل"), QStringLiteral("Stop recording")));
            // A second limit that does not depend on duration reports: 10000 ms fires at 10500 and
            // does nothing if the recorder has already stopped. With `this` as context, the call
            // is dropped when the dialog is destroyed.
            if (maxDurationMs_ > 0) QTimer::singleShot(maxDurationMs_ + 500, this, [this] {
                    if (recorder_->recorderState() == QMediaRecorder::RecordingState) recorder_->stop();
                });
        } else {
            action_->setEnabled(false);
            recorder_->stop();
        }
    }
    // Turns the captured picture into a JPEG file and accepts the dialog only once that file is
    // written, so an accepted photo has a path.
    void keep(const QImage& image) {
        QtImageEncoder encoder;
        QByteArray png;
        {
            // The encoder takes encoded bytes, so the picture passes through PNG, which loses no
            // detail before the JPEG step. The inner block ends the buffer before `png` is read.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "png");
        }
        const QByteArray jpeg = encoder.encodeJpeg(png, QSize(), quality_);
        if (jpeg.isEmpty()) return fail(QString());
        try {
            path_ = files_->writeFile(folder_, QStringLiteral("photo.jpg"), jpeg);
        } catch (const PlatformError&) {
            // This runs inside a signal handler, and exceptions must not travel through Qt's
            // signal delivery. The write error therefore becomes a failed dialog.
            return fail(QString());
        }
        accept();
    }
    void fail(const QString& text) {
        // Set before reject(), since finishing the dialog leads run() to read the flag.
        failed_ = true;
        status_->setText(text);
        reject();
    }

    bool video_;
    std::shared_ptr<PrivateFiles> files_;
    QString folder_;
    int quality_;
    // In milliseconds; zero or less means no limit.
    int maxDurationMs_;
    VideoPicture* view_ = nullptr;  // a child, so freed after session_, which stops the frames first
    QLabel* status_ = nullptr;
    QPushButton* action_ = nullptr;
    QCamera* camera_ = nullptr;
    QMediaCaptureSession session_;
    QImageCapture* imageCapture_ = nullptr;
    QMediaRecorder* recorder_ = nullptr;
    // True from the start of a recording until the recorder reports that it stopped.
    bool recording_ = false;
    bool failed_ = false;
    // Empty until a finished file exists.
    QString path_;
};

class QtCameraCapture : public CameraCapture {
public:
    explicit QtCameraCapture(std::shared_ptr<PrivateFiles> files) : files_(std::move(files)) {}

    // Asks the system on each call, so a camera plugged in later is noticed.
    bool hasCamera() const override { return !QMediaDevices::videoInputs().isEmpty(); }

    QCoro::Task<std::optional<CapturedMedia>> capturePhoto(QWidget* context, PhotoOptions options) override {
        // A photo has no duration, so the 0 is just a filler.
        auto task = run(context, false, options.quality, 0);
        co_return co_await std::move(task);
    }
    QCoro::Task<std::optional<CapturedMedia>> captureVideo(QWidget* context, VideoOptions options) override {
        // The quality of -1 is not read in video mode, where keep() is not connected.
        auto task = run(context, true, -1, options.maxDurationMs);
        co_return co_await std::move(task);
    }

private:
    // Shared course of both captures: make a folder, show the dialog, wait, then hand over the
    // file or remove the folder. An empty result means the capture was cancelled; a failure
    // throws.
    QCoro::Task<std::optional<CapturedMedia>> run(QWidget* context, bool video, int quality, int maxDurationMs) {
        if (!hasCamera()) throw PlatformError(QString::fromLatin1(codes::kNotAvailable), QStringLiteral("no camera"));
        // A local copy lives as long as the coroutine, so the clean-up after the wait works even
        // if this object has gone by then.
        auto files = files_;
        const QString folder = files->makeFolder(video ? QStringLiteral("video_") : QStringLiteral("photo_"));
        // The parent window may be destroyed during the wait and take the dialog with it; the
        // guarded pointer then turns null.
        QPointer<CameraCaptureDialog> dialog =
            new CameraCaptureDialog(context ? context->window() : nullptr, video, files, folder, quality, maxDurationMs);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->open();
        const int result = co_await dialogFinished(dialog);
        QString path;
        bool failed = false;
        // With the dialog gone, `path` stays empty, and the branch below treats this as a
        // cancelled capture.
        if (dialog) {
            path = dialog->path();
            failed = dialog->failed();
            dialog->deleteLater();
        }
        if (result != QDialog::Accepted || path.isEmpty()) {
            // The folder goes before the throw, so neither a cancelled nor a failed capture leaves
            // it behind.
            files->remove(folder);
            if (failed) throwServiceFailure(QStringLiteral("capture failed"));
            co_return std::nullopt;
        }
        CapturedMedia media;
        media.path = path;
        media.name = picked::baseName(path);
        // keep() writes only JPEG, so the type of a photo is known, while that of a video is taken
        // from its file.
        media.mimeType = video ? picked::mimeTypeOfFile(path) : QStringLiteral("image/jpeg");
        co_return media;
    }

    std::shared_ptr<PrivateFiles> files_;
};

}  // namespace

}  // namespace platform

// Returns a plain pointer that nothing here keeps, so the caller must take ownership.
APP_ON_DEMAND_EXPORT platform::CameraCapture* appMediaCameraCapture(std::shared_ptr<platform::PrivateFiles> files) {
    return new platform::QtCameraCapture(std::move(files));
}

#include "qt_camera_capture_media_backend.moc"
