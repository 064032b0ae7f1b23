#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <future>
#include <memory>

#include "simulation/forecast.h"

namespace kestrova {

class World;

// The forecast of the send a drag proposes, played on a worker thread: the
// live world is copied here, on the GUI thread, and the worker touches only
// that copy. A new request or cancel() stops the one under way at its next
// day; its result is dropped.
class DragForecast : public QObject {
    Q_OBJECT
public:
    ~DragForecast() override;

    void request(const World& world, const ProposedSend& send);
    void cancel();
    bool busy() const { return running_.valid(); }

    // Told, on the GUI thread, the forecast of the latest request.
    std::function<void(const Forecast&)> on_ready;

private:
    void finish(unsigned generation, const Forecast& result);

    std::shared_ptr<std::atomic<bool>> stop_;
    std::future<void> running_;
    unsigned generation_ = 0;
};

// " · taken May 19, 2066 (8 of 8)", " · held (needs 40 %)": what the drag
// label adds; "" for a forecast that says nothing (cancelled, refused).
QString forecast_suffix(const Forecast& forecast);

}  // namespace kestrova
