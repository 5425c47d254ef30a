// Items handed from the calling thread to a worker thread of their own, taken in the order given, a few at most
// waiting: the producer and its consumer overlap while what is held stays small.
#pragma once

#include <cassert>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace kiv::platform {

// `take` runs on the worker, once for each item pushed, in order. What it throws stops the worker: the items still
// waiting are dropped, and the next push() or close() joins the worker and throws it to the caller. Destroyed
// without close() (the producer failed), the items waiting are dropped, the one in hand is finished and the worker
// joined; nothing is thrown.
template <typename T>
class BoundedHandoff {
public:
    BoundedHandoff(std::size_t bound, std::function<void(T&)> take)
        : m_bound(bound > 0 ? bound : 1), m_take(std::move(take)), m_worker([this] { run(); })
    {
    }
    ~BoundedHandoff() { stop(true); }
    BoundedHandoff(const BoundedHandoff&) = delete;
    BoundedHandoff& operator=(const BoundedHandoff&) = delete;

    // Waits while `bound` items wait.
    void push(T item)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting.size() < m_bound || m_error; });
        if (m_error) {
            lock.unlock();
            close();
        }
        assert(!m_closing);
        m_waiting.push_back(std::move(item));
        lock.unlock();
        m_changed.notify_all();
    }

    // Waits for every item pushed to be taken, then joins the worker.
    void close()
    {
        stop(false);
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_closing; });
            if (m_waiting.empty() || m_dropping)
                return;
            std::exception_ptr error;
            {
                T item = std::move(m_waiting.front());
                m_waiting.pop_front();
                lock.unlock();
                m_changed.notify_all();
                try {
                    m_take(item);
                } catch (...) {
                    error = std::current_exception();
                }
            }   // the item let go of before the lock is taken again
            lock.lock();
            if (error) {
                m_error = error;
                std::deque<T> dropped;
                dropped.swap(m_waiting);
                lock.unlock();
                m_changed.notify_all();
                return;
            }
        }
    }

    void stop(bool drop)
    {
        if (!m_worker.joinable())
            return;
        std::deque<T> dropped;
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
            m_dropping = drop;
            if (drop)
                dropped.swap(m_waiting);
        }
        m_changed.notify_all();
        dropped.clear();   // let go of while the item in hand is finished
        m_worker.join();
    }

    const std::size_t m_bound;
    const std::function<void(T&)> m_take;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<T> m_waiting;
    std::exception_ptr m_error;
    bool m_closing = false, m_dropping = false;
    std::thread m_worker;   // last: it starts once the rest is made
};

} // namespace kiv::platform
