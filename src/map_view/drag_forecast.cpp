/*
 * Puts a send forecast into the few words that follow the target's name on the drag label. The
 * first copy decides the wording, and the agreement count is added to show how sure it is.
 */
#include "map_view/drag_forecast.h"

#include <QCoreApplication>

#include "platform/wording_text.h"
#include "world/day.h"

namespace kestrova {

namespace {
struct DragForecast {
    Q_DECLARE_TR_FUNCTIONS(DragForecast)
};
}  // namespace

QString forecast_suffix(const Forecast& f) {
    if (f.cancelled || f.copies.empty()) return {};
    const CopyOutcome& first = f.copies.front();
    if (first.refusal != Refusal::none) return DragForecast::tr(" · sends nothing");
    // The first copy is the one being reported, so it is left out of the total: nine copies read
    // "of 8".
    const QString sure = DragForecast::tr(" (%1 of %2)").arg(f.agreeing).arg(f.copies.size() - 1);
    const auto when = [](const ForecastDate& d) {
        return date_words(d.year, d.month, d.day_of_month);
    };
    QString needs;
    // A smaller share is worth naming when it is below 100, and it is shown with a taken country
    // alone.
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
