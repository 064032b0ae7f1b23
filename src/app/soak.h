#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

class Chronicle;
class Country;
class World;

// The checks of a long game: after every day, every country of the in-use
// range must hold what its accessors and the rules keep true, and every
// history entry written that day must have reached the game's log.
class SoakChecker {
public:
    explicit SoakChecker(World& world);

    // What is wrong with the world now, "" when nothing is: the first fault
    // found, naming the country and the field.
    std::string check_world() const;

    // Tell it of every entry as day::on_history does, then check after every
    // day: the chronicle's new texts must be exactly the entries told since
    // the last check, in their order.
    void entry_written(std::string_view entry);
    std::string check_recorded(const Chronicle& chronicle);

    int64_t entries() const { return entries_; }

private:
    std::string check_country(int index, const std::vector<const Country*>& table) const;

    World& world_;
    std::vector<std::string> written_;
    uint64_t seen_recorded_ = 0;
    int64_t entries_ = 0;
};

}  // namespace kestrova
