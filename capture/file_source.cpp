/*
 * Plays a local video file in an endless loop through Qt Multimedia and hands its decoded frames
 * on like a live source. start checks the file every time, builds the sink and player once, sets
 * their source and plays. While the atomic m_running is set, frames reach offerFrame from the
 * decoder's thread. stop pauses rather than stops, so the next start resumes where playback
 * paused. Player errors clear m_running and emit failed.
 */
#include "capture/file_source.h"

#include "capture/media_backend.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace hc::capture {

FileSource::FileSource(QString path, QObject* parent)
    : VideoSource(parent)
    , m_path(std::move(path))
{
    // The backend is chosen before any player exists.
    chooseMediaBackend();
}

FileSource::~FileSource()
{
    // The player's threads end with it; only then does the sink stop calling us.
    m_player.reset();
}

bool FileSource::start()
{
    const QFileInfo file(m_path);
    // A missing or unreadable file also ends any playback already running.
    if (!file.isFile() || !file.isReadable()) {
        stop();
        return false;
    }
    if (!m_player) {
        m_sink = std::make_unique<QVideoSink>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setVideoSink(m_sink.get());
        m_player->setLoops(QMediaPlayer::Infinite);
        // Straight from the decoder's thread: only the newest frame waits for the window.
        connect(
            m_sink.get(), &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& frame) {
                if (m_running && frame.isValid())
                    offerFrame([frame] { return frame.toImage(); });
            },
            Qt::DirectConnection);
        connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString& text) {
                if (error == QMediaPlayer::NoError || !m_running)
                    return;
                m_running = false;
                emit failed(text);
            });
        // A backend that does not loop by itself ends the clip: it starts again.
        connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                // Only while running: after stop, nothing restarts the clip.
                if (status == QMediaPlayer::EndOfMedia && m_running) {
                    m_player->setPosition(0);
                    m_player->play();
                }
            });
        m_player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    }
    m_running = true;
    m_player->play();
    // Set true before play so that errors raised during play reach failed; the return value then
    // follows the player's error state.
    m_running = m_player->error() == QMediaPlayer::NoError;
    return m_running;
}

void FileSource::stop()
{
    m_running = false;
    if (m_player)
        m_player->pause();
    dropOfferedFrame();
}

QList<QSize> FileSource::formats() const
{
    // Only the size of the latest frame is known, so the list stays empty until a frame has
    // arrived.
    if (currentFrame().isNull())
        return {};
    return { currentFrame().size() };
}

QString FileSource::description() const
{
    return QFileInfo(m_path).fileName();
}

} // namespace hc::capture
