#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

class Country;
class World;

// The checks of a long game: after every day, every country of the in-use
// range must hold what its accessors and the rules keep true, and every
// history entry written that day must have reached the mailbox.
class SoakChecker {
public:
    explicit SoakChecker(World& world) : world_(world) {}

    // What is wrong with the world now, "" when nothing is: the first fault
    // found, naming the country and the field.
    std::string check_world() const;

    // Tell it of every entry as day::on_history does, then of every drain:
    // the drained text must hold exactly the entries told since the last one.
    void entry_written(std::string_view entry);
    std::string check_drained(const std::string& drained);

    int64_t entries() const { return entries_; }

private:
    std::string check_country(int index, const std::vector<const Country*>& table) const;

    World& world_;
    int64_t written_since_drain_ = 0;
    int64_t entries_ = 0;
};

}  // namespace kestrova
