#include "map_view/drag_forecast.h"

#include <QMetaObject>
#include <QPointer>

#include "world/day.h"
#include "world/world.h"

namespace kestrova {

DragForecast::~DragForecast() {
    cancel();
    if (running_.valid()) running_.wait();
}

void DragForecast::cancel() {
    generation_ += 1;
    if (stop_) stop_->store(true);
}

void DragForecast::request(const World& world, const ProposedSend& send) {
    cancel();
    // The one touch of the live world; the worker reads this copy only.
    auto base = std::make_shared<const World>(world);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    stop_ = stop;
    const unsigned generation = generation_;
    // The previous worker was told to stop: it ends within a day's play.
    if (running_.valid()) running_.wait();
    QPointer<DragForecast> self(this);
    running_ = std::async(std::launch::async, [self, base, send, stop, generation] {
        ForecastOptions options;
        options.cancel = stop.get();
        options.seed = uint32_t(base->today.day_count) * 257u + send.from * 16u + send.to;
        const Forecast result = forecast(*base, send, options);
        if (stop->load()) return;
        // Handed back to the GUI thread; dropped if the view went meanwhile.
        QMetaObject::invokeMethod(
            self.data(), [self, result, generation] {
                if (self) self->finish(generation, result);
            },
            Qt::QueuedConnection);
    });
}

void DragForecast::finish(unsigned generation, const Forecast& result) {
    if (generation != generation_ || result.cancelled) return;
    running_ = {};
    if (on_ready) on_ready(result);
}

QString forecast_suffix(const Forecast& f) {
    if (f.cancelled || f.copies.empty()) return {};
    const CopyOutcome& first = f.copies.front();
    if (first.refusal != Refusal::none) return DragForecast::tr(" · sends nothing");
    const QString sure = DragForecast::tr(" (%1 of %2)").arg(f.agreeing).arg(f.copies.size() - 1);
    const auto when = [](const ForecastDate& d) {
        return QString::fromStdString(date_text(d.year, d.month, d.day_of_month));
    };
    QString needs;
    if (f.takes_percent && *f.takes_percent < 100)
        needs = DragForecast::tr(", %1 % would do").arg(*f.takes_percent);
    switch (first.outcome) {
        case SendOutcome::taken:
            return DragForecast::tr(" · taken %1").arg(when(first.decided)) + sure + needs;
        case SendOutcome::held: return DragForecast::tr(" · held") + sure;
        case SendOutcome::sent_back: return DragForecast::tr(" · sent back") + sure;
        case SendOutcome::arrived: return DragForecast::tr(" · reinforces") + sure;
        case SendOutcome::fighting: return DragForecast::tr(" · still fighting at 180 days") + sure;
        case SendOutcome::under_way: return DragForecast::tr(" · still on the way") + sure;
        case SendOutcome::lost: return DragForecast::tr(" · lost on the way, home falls") + sure;
        case SendOutcome::refused: break;
    }
    return {};
}

}  // namespace kestrova
