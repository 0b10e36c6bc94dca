#pragma once

#include <QObject>
#include <QThreadPool>

#include <functional>

namespace hc::ui {

// Runs print jobs one after the other on a worker thread of its own: a
// second print while one is still being drawn waits for it, so two sheets
// never interleave. submit() returns at once. A job must touch neither
// widgets nor the examination table; it gets everything it needs by value.
class ReportPrintQueue : public QObject {
    Q_OBJECT
public:
    // A job returns empty on success, else what went wrong.
    using Job = std::function<QString()>;

    explicit ReportPrintQueue(QObject* parent = nullptr);
    // Waits for the jobs already submitted: a sheet on its way is finished.
    ~ReportPrintQueue() override;

    void submit(Job job);
    // Waits until every submitted job has ended; false on timeout.
    bool waitForIdle(int milliseconds = -1);

signals:
    // On the thread of this object, after each job.
    void jobFinished(const QString& failure);

private:
    QThreadPool m_pool;
};

} // namespace hc::ui
