#include "capture/media_backend.h"

#include <QByteArray>
#include <QtGlobal>

namespace hc::capture {

void preferFfmpegBackend()
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("ffmpeg"));
}

} // namespace hc::capture
