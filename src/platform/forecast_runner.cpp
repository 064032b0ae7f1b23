#include "platform/forecast_runner.h"

#include <QMetaObject>
#include <QPointer>

#include "world/world.h"

namespace kestrova {

ForecastRunner::~ForecastRunner() {
    cancel();
    if (running_.valid()) running_.wait();
}

void ForecastRunner::cancel() {
    generation_ += 1;
    if (stop_) stop_->store(true);
}

uint32_t window_forecast_seed(const World& world, const ProposedSend& send) {
    return uint32_t(world.today.day_count) * 257u + send.from * 16u + send.to;
}

void ForecastRunner::request(const World& world, const ProposedSend& send,
                             ForecastOptions options) {
    cancel();
    // The one touch of the live world; the workers read this copy only.
    auto base = std::make_shared<const World>(world);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    stop_ = stop;
    const unsigned generation = generation_;
    // The previous worker was told to stop: it ends within a day's play.
    if (running_.valid()) running_.wait();
    QPointer<QObject> back(&context_);
    running_ = std::async(std::launch::async, [this, back, base, send, stop, generation, options] {
        ForecastOptions how = options;
        how.cancel = stop.get();
        const Forecast result = forecast(*base, send, how);
        if (stop->load()) return;
        // The runner waits for this worker before it goes, so `this` lives
        // as long as the queued call can run.
        QMetaObject::invokeMethod(
            back.data(), [this, result, generation] { finish(generation, result); },
            Qt::QueuedConnection);
    });
}

void ForecastRunner::finish(unsigned generation, const Forecast& result) {
    if (generation != generation_ || result.cancelled) return;
    if (on_ready) on_ready(result);
}

}  // namespace kestrova
