#include "ui/report_print_queue.h"

#include <QMetaObject>
#include <QPointer>

namespace hc::ui {

ReportPrintQueue::ReportPrintQueue(QObject* parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

ReportPrintQueue::~ReportPrintQueue()
{
    m_pool.waitForDone();
}

void ReportPrintQueue::submit(Job job)
{
    m_pool.start([this, job = std::move(job)] {
        const QString failure = job();
        // Queued to this object's thread; dropped if the object is gone by then.
        QMetaObject::invokeMethod(this, [this, failure] { emit jobFinished(failure); }, Qt::QueuedConnection);
    });
}

bool ReportPrintQueue::waitForIdle(int milliseconds)
{
    return m_pool.waitForDone(milliseconds);
}

} // namespace hc::ui
