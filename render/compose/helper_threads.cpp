/*
 * Lends a kept set of threads to one caller at a time. Hiring publishes the work and a number of
 * seats under the lock and raises the call count; a helper that sees a new count takes a seat,
 * runs the work and leaves. The work is held by pointer, so it must outlive the lease.
 */
#include "render/compose/helper_threads.h"

#include <system_error>

namespace movra {

HelperThreads::~HelperThreads()
{
    const std::lock_guard lock(mutex_);
    isClosing_ = true;
    // Sleeping helpers wait for a changed count, so the closing flag alone would not wake them.
    ++calls_;
    called_.notify_all();
}

HelperThreads& HelperThreads::Shared()
{
    static HelperThreads helpers;
    return helpers;
}

HelperThreads::Lease HelperThreads::Hire(int count, const std::function<void()>& work)
{
    {
        const std::lock_guard lock(mutex_);
        if (isHeld_)
            return {};
        try {
            while (std::ssize(threads_) < count)
                threads_.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
            // Fewer helpers do the same work.
        }
        isHeld_ = true;
        work_ = &work;
        seats_ = std::min(count, int(threads_.size()));
        ++calls_;
    }
    called_.notify_all();
    return Lease(this);
}

void HelperThreads::Release()
{
    std::unique_lock lock(mutex_);
    // A helper that wakes late now finds no seat, so the number inside can only fall.
    seats_ = 0;
    lock.unlock();
    WaitAwake([this] { return inside_ == 0; });
    lock.lock();
    left_.wait(lock, [this] { return inside_ == 0; });
    work_ = nullptr;
    isHeld_ = false;
}

void HelperThreads::Serve()
{
    uint64_t seen = 0;
    for (;;) {
        WaitAwake([&] { return calls_ != seen; });
        std::unique_lock lock(mutex_);
        called_.wait(lock, [&] { return calls_ != seen; });
        if (isClosing_)
            return;
        seen = calls_;
        if (seats_ == 0)
            continue;
        --seats_;
        ++inside_;
        const std::function<void()>& work = *work_;
        lock.unlock();
        work();
        lock.lock();
        if (--inside_ == 0)
            left_.notify_all();
    }
}

} // namespace movra
