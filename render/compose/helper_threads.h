// Threads that help the calling thread compose a frame's tiles. They are kept from frame to frame,
// so that no thread is started for a frame and each keeps the buffers it has grown, and they wait
// awake a little for the next frame before they sleep, since on a busy machine a thread that sleeps
// wakes late.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace movra {

class HelperThreads {
public:
    HelperThreads() = default;
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;
    ~HelperThreads();

    /// The helpers of the process.
    static HelperThreads& Shared();

    /// Has up to `count` helpers each call `work` once, until the lease ends, which waits for those
    /// still in it. An empty lease while another holds the helpers, as when a window paints during
    /// a frame; fewer helpers where no more threads can be started.
    class Lease;
    Lease Hire(int count, const std::function<void()>& work);

    /// Waits without sleeping until `isOver()`, or for at most 2 ms: longer than a frame's own
    /// steps between its tiles, short beside the time between frames that are shown or saved.
    template <class Predicate>
    static void WaitAwake(Predicate isOver)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
        while (!isOver() && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }

private:
    void Release();
    void Serve();

    std::mutex mutex_;
    std::condition_variable called_; ///< Wakes the helpers asleep.
    std::condition_variable left_;   ///< Tells the end of a lease that the last helper has left.
    const std::function<void()>* work_ = nullptr;
    int seats_ = 0;               ///< How many more helpers may take the work.
    std::atomic<int> inside_ = 0; ///< How many are doing it; changed under the lock.
    bool isHeld_ = false;
    bool isClosing_ = false;
    std::atomic<uint64_t> calls_ = 0;   ///< Counts the leases, so that a helper sees a new one.
    std::vector<std::jthread> threads_; ///< Last, so that they are joined before the rest goes.
};

class HelperThreads::Lease {
public:
    Lease() = default;
    explicit Lease(HelperThreads* helpers) : helpers_(helpers) {}
    Lease(Lease&& other) noexcept : helpers_(std::exchange(other.helpers_, nullptr)) {}
    Lease& operator=(Lease&& other) noexcept
    {
        std::swap(helpers_, other.helpers_);
        return *this;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease()
    {
        if (helpers_)
            helpers_->Release();
    }

    explicit operator bool() const { return helpers_ != nullptr; }

private:
    HelperThreads* helpers_ = nullptr;
};

} // namespace movra
