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
    preferFfmpegBackend();
}

FileSource::~FileSource() = default;

bool FileSource::start()
{
    const QFileInfo file(m_path);
    if (!file.isFile() || !file.isReadable()) {
        stop();
        return false;
    }
    if (!m_player) {
        m_player = std::make_unique<QMediaPlayer>();
        m_sink = std::make_unique<QVideoSink>();
        m_player->setVideoSink(m_sink.get());
        m_player->setLoops(QMediaPlayer::Infinite);
        connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &FileSource::onFrame);
        connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString& text) {
                if (error == QMediaPlayer::NoError || !m_running)
                    return;
                m_running = false;
                emit failed(text);
            });
        m_player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    }
    m_player->play();
    m_running = m_player->error() == QMediaPlayer::NoError;
    return m_running;
}

void FileSource::stop()
{
    m_running = false;
    if (m_player)
        m_player->pause();
}

void FileSource::onFrame(const QVideoFrame& frame)
{
    if (!m_running || !frame.isValid())
        return;
    m_frame = frame.toImage();
    emit frameReady(m_frame);
}

QList<QSize> FileSource::formats() const
{
    if (m_frame.isNull())
        return {};
    return { m_frame.size() };
}

QString FileSource::description() const
{
    return QFileInfo(m_path).fileName();
}

} // namespace hc::capture
