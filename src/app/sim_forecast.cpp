/*
 * Turns the --forecast and --copies arguments into a proposed send, and a finished forecast into
 * JSON text built by hand. parse_forecast_option only stores the strings, because country names
 * and indices mean nothing until a world exists. forecast_clash compares options alone, so it can
 * run before anything is played. forecast_send then resolves the stored strings against the world,
 * and forecast_json prints the result using that same world for the names. Bad input is reported
 * through an error text, not an exception.
 */
#include "app/sim_forecast.h"

#include <charconv>
#include <sstream>

#include "app/sim_options.h"
#include "simulation/command.h"
#include "world/country.h"
#include "world/day.h"
#include "world/world.h"

namespace kestrova {

namespace {


std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (const char ch : s) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fall into the
        // control character branch; as unsigned it passes through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// Text that parses as a number is taken as an index only: if that slot is out of range or empty,
// the names are not tried. Names must match exactly, and of two equal names the lower index wins.
std::optional<uint8_t> country_named(const World& world, const std::string& text) {
    const day& today = world.today;
    int index = 0;
    if (parse_number(text, index, 0, 255)) {
        if (index >= today.first_country && index <= today.last_country &&
            world.countries[size_t(index)])
            return uint8_t(index);
        return std::nullopt;
    }
    for (int i = today.first_country; i <= today.last_country; ++i)
        if (const Country* c = world.countries[size_t(i)].get(); c && c->name == text)
            return uint8_t(i);
    return std::nullopt;
}

std::string date_json(const ForecastDate& d) {
    // A day count of zero stands for no date and gives a bare JSON null, not a quoted string.
    if (d.day_count == 0) return "null";
    return quoted(date_text(d.year, d.month, d.day_of_month));
}

// The dca count is written for defenders' losses only; a send carries none, so its key is left out
// there.
std::string army_json(const Army& a, bool with_dca) {
    std::ostringstream o;
    o << "{\"infantry\": " << a.infantry << ", \"tank\": " << a.tank << ", \"marine\": " << a.marine
      << ", \"airforce\": " << a.airforce << ", \"missile\": " << a.missile
      << ", \"nuke\": " << a.nuke;
    if (with_dca) o << ", \"dca\": " << a.dca;
    o << "}";
    return o.str();
}

std::string copy_json(const CopyOutcome& c) {
    std::ostringstream o;
    o << "{\"seed\": " << c.seed << ", \"outcome\": " << quoted(outcome_name(c.outcome))
      << ", \"arrival\": " << date_json(c.arrival) << ", \"decided\": " << date_json(c.decided)
      << ", \"days_played\": " << c.days_played
      << ", \"attacker_losses\": " << army_json(c.attacker_losses, false)
      << ", \"defender_losses\": " << army_json(c.defender_losses, true)
      << ", \"home_attacked\": " << (c.home_attacked ? "true" : "false")
      << ", \"home_lost\": " << (c.home_lost ? "true" : "false") << "}";
    return o.str();
}

}  // namespace

// True means the option was recognised, even when its values are bad, so the caller must look at
// error as well. On success i rests on the last value used, not on the argument after it.
bool parse_forecast_option(const std::vector<std::string>& args, size_t& i,
                           std::optional<ForecastArgs>& forecast, std::optional<int>& copies,
                           std::string& error) {
    if (args[i] == "--copies") {
        int n = 0;
        if (i + 1 >= args.size() || !parse_number(args[i + 1], n, 0, 64))
            error = "--copies needs a number of copies, 0 to 64";
        else
            copies = n, ++i;
        return true;
    }
    if (args[i] != "--forecast") return false;
    // Three values must follow: with --forecast at index 0, a size of 3 is refused and a size of 4
    // is enough.
    if (i + 3 >= args.size()) {
        error = "--forecast needs FROM TO INFANTRY,TANK,MARINE,AIRFORCE,MISSILE,NUKE";
        return true;
    }
    forecast = ForecastArgs{args[i + 1], args[i + 2], args[i + 3]};
    i += 3;
    return true;
}

std::string forecast_clash(bool history, const std::vector<std::optional<std::string>>& outputs,
                           bool copies_without_forecast) {
    // Tested first because the later messages speak of --forecast, which in this case was not
    // given.
    if (copies_without_forecast) return "--copies goes with --forecast";
    if (history) return "--forecast prints its JSON on standard output: it cannot go with --history";
    for (const auto& o : outputs)
        if (o && *o == "-")
            return "--forecast prints its JSON on standard output: no other output may go there";
    return {};
}

// Checks only that both countries exist and the amounts are in range. A send the game itself would
// turn down still passes here and shows up as a refusal in the forecast.
std::optional<ProposedSend> forecast_send(const World& world, const ForecastArgs& args,
                                          std::string& error) {
    const auto from = country_named(world, args.from);
    const auto to = country_named(world, args.to);
    if (!from || !to) {
        error = "--forecast: there is no country '" + (from ? args.to : args.from) + "'";
        return std::nullopt;
    }
    std::array<int64_t, 6> amounts{};
    size_t at = 0;
    for (size_t k = 0; k < amounts.size(); ++k) {
        const size_t comma = args.amounts.find(',', at);
        const bool last = k + 1 == amounts.size();
        // A comma must follow each of the first five amounts and none the sixth: "1,2,3" fails at
        // its third amount, and a seventh amount fails at the sixth.
        if ((comma == std::string::npos) != last) {
            error = "--forecast: the amounts are six numbers separated by commas";
            return std::nullopt;
        }
        const std::string part = args.amounts.substr(at, last ? std::string::npos : comma - at);
        // The upper bound keeps the int32_t casts below from losing anything.
        if (!parse_number(part, amounts[k], int64_t(0), int64_t(INT32_MAX))) {
            error = "--forecast: '" + part + "' is not an amount from 0 to 2147483647";
            return std::nullopt;
        }
        // On the last pass comma is npos and this wraps to 0, which does no harm as the loop then
        // ends.
        at = comma + 1;
    }
    return ProposedSend{*from, *to,
                        Army{amounts[0], int32_t(amounts[1]), int32_t(amounts[2]),
                             int32_t(amounts[3]), int32_t(amounts[4]), int32_t(amounts[5]), 0}};
}

// Needs at least one copy, since the first supplies the headline result; the others are counted
// apart, so nine copies give "other_copies" 8.
std::string forecast_json(const World& world, const Forecast& f) {
    std::ostringstream o;
    const CopyOutcome& first = f.copies.front();
    // Dereferenced without a check: both indices must name occupied slots, as those from
    // country_named do.
    const auto name = [&](uint8_t i) { return quoted(world.countries[i]->name); };
    o << "{\"from\": " << name(f.send.from) << ", \"to\": " << name(f.send.to)
      << ", \"date\": " << quoted(date_text(world.today)) << ", \"offered\": "
      << army_json(f.send.army, false);
    // A refused send has no battle to report, so the object closes here, without the arrival,
    // outcome or copies keys.
    if (first.refusal != Refusal::none) {
        o << ", \"refused\": " << quoted(refusal_text(first.refusal)) << "}\n";
        return o.str();
    }
    o << ", \"arrival\": " << date_json(first.arrival) << ", \"outcome\": "
      << quoted(outcome_name(first.outcome)) << ", \"decided\": " << date_json(first.decided)
      << ", \"attacker_losses\": " << army_json(first.attacker_losses, false)
      << ", \"defender_losses\": " << army_json(first.defender_losses, true)
      << ", \"home_attacked\": " << (first.home_attacked ? "true" : "false")
      << ", \"home_lost\": " << (first.home_lost ? "true" : "false")
      << ", \"agreeing\": " << f.agreeing << ", \"other_copies\": " << f.copies.size() - 1
      << ", \"earliest_taken\": " << date_json(f.earliest_taken)
      << ", \"latest_taken\": " << date_json(f.latest_taken) << ", \"takes_percent\": ";
    // An absent percentage is written as null, which keeps it distinct from 0.
    if (f.takes_percent)
        o << *f.takes_percent;
    else
        o << "null";
    o << ", \"copies\": [";
    for (size_t i = 0; i < f.copies.size(); ++i) o << (i ? ", " : "") << copy_json(f.copies[i]);
    o << "]}\n";
    return o.str();
}

}  // namespace kestrova
