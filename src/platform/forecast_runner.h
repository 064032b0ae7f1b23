#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <future>
#include <memory>

#include "simulation/forecast.h"

namespace kestrova {

class World;

// A forecast played on worker threads for a window: the live world is
// copied here, on the GUI thread, and the workers touch only that copy. A
// new request or cancel() stops the one under way at its next day, and its
// result is dropped.
class ForecastRunner {
public:
    ~ForecastRunner();

    void request(const World& world, const ProposedSend& send, ForecastOptions options);
    void cancel();

    // Told, on the GUI thread, the forecast of the latest request.
    std::function<void(const Forecast&)> on_ready;

private:
    void finish(unsigned generation, const Forecast& result);

    // Where the result is handed back to the GUI thread.
    QObject context_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::future<void> running_;
    unsigned generation_ = 0;
};

// The seed a window's forecast of that send on that day is played with.
uint32_t window_forecast_seed(const World& world, const ProposedSend& send);

}  // namespace kestrova
