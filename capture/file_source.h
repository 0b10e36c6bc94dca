#pragma once

#include "capture/video_source.h"

#include <QString>

#include <memory>

class QMediaPlayer;
class QVideoSink;
class QVideoFrame;

namespace hc::capture {

// A video clip played in a loop as if it were the ultrasound machine's output:
// for teaching, and for trying the workstation without a capture card.
class FileSource : public VideoSource {
    Q_OBJECT
public:
    explicit FileSource(QString path, QObject* parent = nullptr);
    ~FileSource() override;

    const QString& path() const { return m_path; }

    bool start() override;
    void stop() override;
    bool isRunning() const override { return m_running; }
    QImage currentFrame() const override { return m_frame; }
    QList<QSize> formats() const override;
    QString description() const override;

private:
    void onFrame(const QVideoFrame& frame);

    QString m_path;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QVideoSink> m_sink;
    QImage m_frame;
    bool m_running = false;
};

} // namespace hc::capture
