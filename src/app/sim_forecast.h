#pragma once

#include <optional>
#include <string>
#include <vector>

#include "simulation/forecast.h"

namespace kestrova {

class World;

// kestrova-sim's --forecast FROM TO AMOUNTS [--copies N], as given.
struct ForecastArgs {
    std::string from, to, amounts;
    int copies = 8;
};

// --forecast or --copies at args[i] (moving i past its values); false when
// args[i] is neither. A fault goes to error.
bool parse_forecast_option(const std::vector<std::string>& args, size_t& i,
                           std::optional<ForecastArgs>& forecast, std::optional<int>& copies,
                           std::string& error);
// Why --forecast may not run with these options, or "".
std::string forecast_clash(bool history, const std::vector<std::optional<std::string>>& outputs,
                           bool copies_without_forecast);
// The send named on the world (countries by name or index), or the reason.
std::optional<ProposedSend> forecast_send(const World& world, const ForecastArgs& args,
                                          std::string& error);
// The forecast as one JSON object, with a newline.
std::string forecast_json(const World& world, const Forecast& forecast);

}  // namespace kestrova
