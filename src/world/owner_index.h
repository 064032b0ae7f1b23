#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "world/tables.h"

namespace kestrova {

class day;

// The owner group of every country of the in-use range, in one small array.
// The computer player reads it for every country every day; it is rebuilt
// only after an owner changed.
class OwnerIndex {
public:
    const std::array<uint8_t, 256>& owners(const CountryTable& countries, const day& today);
    // The groups that own at least one country, after owners().
    const std::vector<uint8_t>& owner_groups() const { return groups_; }
    // The countries of the in-use range that group g owns, one bit per
    // index (bit i % 64 of word i / 64), after owners().
    using Members = std::array<uint64_t, 4>;
    const Members& members(uint8_t g) const { return members_[g]; }

    // What the computer player's search reads of every country at once,
    // laid out so that sixteen candidates are tested together. The day's
    // first country refreshes it (refresh_day); every write of an infantry
    // figure during the day is told to it (Country's accessors), so that it
    // always equals the live figures.
    void refresh_day(const CountryTable& countries, const day& today);
    // Whether refresh_day ran on today's date for today's range.
    bool refreshed_for(const day& today) const;
    void note_infantry(uint8_t i, int32_t value) { infantry_[i] = value; }
    // Every country's infantry; the largest figure for an empty index.
    const std::array<int32_t, 256>& infantry() const { return infantry_; }
    // ranks(i)[j]: the rank of the distance from country i to country j
    // among i's distances to every country (equal distances, equal ranks).
    // Centres do not move in play: rebuilt only when a centre, a country or
    // the range changes.
    const std::array<uint8_t, 256>& ranks(uint8_t i) const { return ranks_[i]; }

    // After a copy of the world (from's countries copied into to's, index
    // for index): the ranks name what they were built from in the copy's
    // terms, so that the copy does not build them again.
    void rebind(const CountryTable& from, const CountryTable& to);

private:
    void rebuild_ranks(const CountryTable& countries, const day& today);
    std::array<uint8_t, 256> owner_{};
    std::vector<uint8_t> groups_;
    std::array<Members, 256> members_{};
    uint32_t epoch_ = 0;
    int first_ = -1, last_ = -1;

    alignas(64) std::array<int32_t, 256> infantry_{};
    int32_t mirrored_day_ = -1;
    // Left unset until first built (no row is read before): a world's
    // construction, a copy's above all, need not clear 64 KB.
    std::array<std::array<uint8_t, 256>, 256> ranks_;
    // What the ranks were built from.
    std::array<const void*, 256> ranked_country_{};
    std::array<uint64_t, 256> ranked_centre_{};
    int ranks_first_ = -1, ranks_last_ = -1;
};

}  // namespace kestrova
