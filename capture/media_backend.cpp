#include "capture/media_backend.h"

#include <QByteArray>
#include <QLibrary>
#include <QLoggingCategory>
#include <QtGlobal>

namespace hc::capture {

namespace {

// Qt 6.4's GStreamer backend crashes when it builds a pipeline from an element
// that is not installed, so it is chosen only when GStreamer itself says the
// elements are there. Asked through the library the backend loads anyway.
bool gstreamerComplete()
{
    QLibrary gst(QStringLiteral("gstreamer-1.0"), 0);
    if (!gst.load())
        return false;
    using InitCheck = int (*)(int*, char***, void**);
    using FactoryFind = void* (*)(const char*);
    using Unref = void (*)(void*);
    const auto initCheck = reinterpret_cast<InitCheck>(gst.resolve("gst_init_check"));
    const auto find = reinterpret_cast<FactoryFind>(gst.resolve("gst_element_factory_find"));
    const auto unref = reinterpret_cast<Unref>(gst.resolve("gst_object_unref"));
    if (!initCheck || !find || !unref || !initCheck(nullptr, nullptr, nullptr))
        return false;
    // The clip pipeline, the usual clip format (H.264 in MP4) and the V4L2 camera.
    for (const char* element : { "uridecodebin", "videoconvert", "videoscale", "queue", "identity", "qtdemux",
             "avdec_h264", "v4l2src" }) {
        void* factory = find(element);
        if (!factory)
            return false;
        unref(factory);
    }
    return true;
}

} // namespace

void chooseMediaBackend()
{
    static const bool chosen = [] {
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND",
                gstreamerComplete() ? QByteArrayLiteral("gstreamer") : QByteArrayLiteral("ffmpeg"));
        // The program itself writes no debug messages; those are the backends' own.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        return true;
    }();
    Q_UNUSED(chosen);
}

} // namespace hc::capture
