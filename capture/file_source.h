#pragma once

#include "capture/video_source.h"

#include <QString>

#include <atomic>
#include <memory>

class QMediaPlayer;
class QVideoSink;
class QVideoFrame;

namespace hc::capture {

// A video clip played in a loop as if it were the ultrasound machine's output:
// for teaching, and for trying the workstation without a capture card. At its
// end the clip starts again, as live video goes on.
class FileSource : public VideoSource {
    Q_OBJECT
public:
    explicit FileSource(QString path, QObject* parent = nullptr);
    ~FileSource() override;

    const QString& path() const { return m_path; }

    bool start() override;
    void stop() override;
    bool isRunning() const override { return m_running; }
    QList<QSize> formats() const override;
    QString description() const override;

private:
    QString m_path;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QMediaPlayer> m_player;
    std::atomic<bool> m_running = false;
};

} // namespace hc::capture
