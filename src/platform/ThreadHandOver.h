#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#define QM_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QM_THREAD_SANITIZER 1
#endif
#endif

#if defined(QM_THREAD_SANITIZER)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace qm {

// Marks, for ThreadSanitizer only, that everything this thread wrote so far is handed over with
// `token`: a thread that later calls `handOverAcquire` with the same token sees those writes as
// ordered before its own. For hand-overs whose lock the sanitizer cannot see (Qt's event queue, whose
// mutex in an uninstrumented Qt is a bare futex). Does nothing in other builds, and orders nothing
// itself: the hand-over must really be synchronised.
inline void handOverRelease([[maybe_unused]] const void* token)
{
#if defined(QM_THREAD_SANITIZER)
    __tsan_release(const_cast<void*>(token));
#endif
}

// Takes over, for ThreadSanitizer only, what a thread handed over with `handOverRelease(token)`; does
// nothing in other builds.
inline void handOverAcquire([[maybe_unused]] const void* token)
{
#if defined(QM_THREAD_SANITIZER)
    __tsan_acquire(const_cast<void*>(token));
#endif
}

// A call handed from one thread to another through Qt's event queue, shown to ThreadSanitizer as the
// hand-over it is. The token is the address of the call object itself, which the receiving thread knows
// without reading anything the sending thread wrote: each copy or move releases at its own address once
// it is whole (so the last one, into Qt's slot object, is ordered before the queueing), and the receiving
// thread acquires at that address before it runs the call or drops it. The call releases there again once
// it has run: Qt counts the references to its slot object in its own code, so the sending thread may be the
// one that destroys the call after it ran, and the destruction, which acquires, then sees what it did.
template <typename Call> class HandedOverCall
{
public:
    explicit HandedOverCall(Call call) : m_call(std::move(call)) { handOverRelease(this); }
    HandedOverCall(const HandedOverCall& other) : m_call(other.m_call) { handOverRelease(this); }
    HandedOverCall(HandedOverCall&& other) noexcept(std::is_nothrow_move_constructible_v<Call>)
        : m_call(std::move(other.m_call))
    {
        handOverRelease(this);
    }
    HandedOverCall& operator=(const HandedOverCall&) = delete;
    HandedOverCall& operator=(HandedOverCall&&) = delete;
    ~HandedOverCall() { handOverAcquire(this); }

    void operator()()
    {
        handOverAcquire(this);
        m_call();
        handOverRelease(this);
    }

private:
    Call m_call;
};

// Queues `call` to run on `receiver`'s thread (QMetaObject::invokeMethod with Qt::QueuedConnection),
// the hand-over annotated for ThreadSanitizer. Returns whether it was queued. It does not check that
// `receiver` lives: a call queued on an object that goes is dropped, as Qt drops it.
template <typename Call> bool queueHandOver(QObject* receiver, Call call)
{
    return QMetaObject::invokeMethod(receiver, HandedOverCall<Call>(std::move(call)), Qt::QueuedConnection);
}

// Starts `job` on `pool` (QThreadPool::start, at `priority`: the application's are in core/jobs/JobPool.h),
// the hand-over into the pool annotated for ThreadSanitizer as `queueHandOver` annotates the way back: what
// the starting thread wrote before the start, the values `job` captured among them, is ordered before the
// job runs, whether a new thread or one the pool already had takes it. `job` must be copyable, as
// QThreadPool asks. The one way the application and the helper start a job on any pool.
template <typename Job> void startJob(QThreadPool* pool, Job job, int priority = 0)
{
    pool->start(std::function<void()>(HandedOverCall<Job>(std::move(job))), priority);
}

} // namespace qm
