// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "app/cp1251.h"
#include "app/user_texts.h"
#include "solution/thread_caches.h"
#include "stats/errors.h"

// Work that would stall a window runs on the thread pool, and only the newest job's outcome
// comes back, on the GUI thread: a newer Start supersedes a job still running, whose outcome is
// dropped when it ends, since exact arithmetic cannot be stopped midway. Once the LatestJob is
// gone, no outcome is delivered at all.
template <class Result>
class LatestJob {
public:
    // `done` and `failed` run on the GUI thread, in the context of `receiver`.
    LatestJob(QObject& receiver, std::function<void(Result)> done,
              std::function<void(const QString&)> failed)
        : state_(std::make_shared<State>()), done_(std::move(done)), failed_(std::move(failed)) {
        state_->receiver = &receiver;
    }
    ~LatestJob() {
        const std::lock_guard lock(state_->mutex);
        state_->receiver = nullptr;
        state_->finished.deliver = nullptr;
    }
    LatestJob(const LatestJob&) = delete;
    LatestJob& operator=(const LatestJob&) = delete;

    // `work` runs away from the GUI thread: it must own what it reads.
    void Start(std::function<Result()> work) {
        const std::uint64_t generation = ++state_->generation;
        running_ = true;
        QThreadPool::globalInstance()->start(
            [this, state = state_, generation, work = std::move(work)] {
                std::function<void()> deliver = Run(this, state, work, generation);
                ReleaseThreadCaches();
                const std::lock_guard lock(state->mutex);
                // A job superseded by one that ended first has nothing to deliver.
                if (generation < state->finished.generation) return;
                state->finished = {generation, std::move(deliver)};
                state->ended.notify_all();
                // Queued to the receiver: Qt drops the call if the receiver is deleted first.
                if (state->receiver) {
                    QMetaObject::invokeMethod(
                        state->receiver, [state, generation] { Deliver(*state, generation); },
                        Qt::QueuedConnection);
                }
            });
    }
    // Waits at most `limit` for the newest job and delivers its outcome at once if it ended
    // meanwhile; otherwise it comes from the event loop as always. Whether it was delivered.
    bool DeliverWithin(std::chrono::milliseconds limit) {
        if (!running_) return false;
        const std::uint64_t generation = state_->generation;
        {
            std::unique_lock lock(state_->mutex);
            const bool ended = state_->ended.wait_for(
                lock, limit, [&] { return state_->finished.generation == generation; });
            if (!ended) return false;
        }
        Deliver(*state_, generation);
        return true;
    }
    // The job running, if any, delivers nothing.
    void Cancel() {
        ++state_->generation;
        running_ = false;
    }
    // Whether the newest job has not delivered yet.
    bool Running() const { return running_; }

private:
    struct State {
        std::mutex mutex;
        QObject* receiver = nullptr;
        // Read and written on the GUI thread only.
        std::uint64_t generation = 0;
        // The delivery of the job that ended last, until it is delivered; under the mutex.
        struct Finished {
            std::uint64_t generation = 0;
            std::function<void()> deliver;
        } finished;
        std::condition_variable ended;
    };

    // On the GUI thread: a job's outcome is delivered once, whichever of the event loop and
    // DeliverWithin comes first; a later job's outcome has taken its place if it ended since.
    static void Deliver(State& state, std::uint64_t generation) {
        std::function<void()> deliver;
        {
            const std::lock_guard lock(state.mutex);
            if (state.finished.generation != generation) return;
            deliver = std::exchange(state.finished.deliver, nullptr);
        }
        if (deliver) deliver();
    }

    // The outcome of `work`, as the call that delivers it on the GUI thread; runs on the pool,
    // where it touches nothing of this object but the state it shares. The call touches this
    // object only while it lives, which the receiver's being set tells on the GUI thread.
    static std::function<void()> Run(LatestJob* self, std::shared_ptr<State> state,
                                     const std::function<Result()>& work,
                                     std::uint64_t generation) {
        // Weak: the state keeps this call until it is delivered, which must not keep the state.
        const auto current = [weak = std::weak_ptr<State>(state), generation] {
            const std::shared_ptr<State> state = weak.lock();
            return state && state->receiver && state->generation == generation;
        };
        try {
            auto result = std::make_shared<Result>(work());
            return [self, current, result] {
                if (!current()) return;
                self->running_ = false;
                self->done_(std::move(*result));
            };
        } catch (const Error& error) {
            return Failure(self, current, ErrorText(error));
        } catch (const std::bad_alloc&) {
            return Failure(self, current, OutOfMemoryText);
        } catch (const std::exception& error) {
            return Failure(self, current, QString::fromUtf8(error.what()));
        }
    }

    static std::function<void()> Failure(LatestJob* self, std::function<bool()> current,
                                         const QString& message) {
        return [self, current = std::move(current), message] {
            if (!current()) return;
            self->running_ = false;
            self->failed_(message);
        };
    }

    std::shared_ptr<State> state_;
    std::function<void(Result)> done_;
    std::function<void(const QString&)> failed_;
    bool running_ = false;
};
