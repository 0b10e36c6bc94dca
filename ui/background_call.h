#pragma once

// Network calls off the user-interface thread: `work` runs on a thread of its
// own and `done` gets its result on the receiver's thread, unless the receiver
// is gone by then. The window keeps answering while a peer times out.

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <utility>

namespace hc::ui {

template <class Result>
void runInBackground(QObject* receiver, std::function<Result()> work, std::function<void(const Result&)> done)
{
    auto result = std::make_shared<Result>();
    QThread* thread = QThread::create([work = std::move(work), result] { *result = work(); });
    // finished comes from the worker; the receiver as context queues the call to
    // its own thread and drops it once the receiver is destroyed.
    QObject::connect(
        thread, &QThread::finished, receiver, [done = std::move(done), result] { done(*result); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

} // namespace hc::ui
