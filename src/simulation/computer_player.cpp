#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#endif

#include "world/country.h"
#include "world/day.h"
#include "world/group.h"
#include "world/politic.h"

namespace kestrova {

namespace {
// Adds recruits to an army count (floored at 0, saturating) and takes the
// people they need from the population.
void enlist(int32_t& count, int64_t amount, Unit kind, uint64_t& population) {
    count = to_int32(std::max<int64_t>(int64_t(count) + amount, 0));
    population -= std::min(population, uint64_t(amount) * figures(kind).crew);
}

// Of sixteen countries from `first` on, those with less infantry than
// `infantry` and a nearer rank than `rank` (rank > 0), one bit each.
uint32_t better_of_sixteen(const int32_t* infantry_of, const uint8_t* rank_of, int32_t infantry,
                           uint8_t rank) {
#if defined(__x86_64__) || defined(__i386__)
    const __m128i most = _mm_set1_epi32(infantry);
    const auto less = [&](int k) {
        return _mm_cmplt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(infantry_of + k)),
                               most);
    };
    const __m128i weaker =
        _mm_packs_epi16(_mm_packs_epi32(less(0), less(4)), _mm_packs_epi32(less(8), less(12)));
    const __m128i ranks = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rank_of));
    const __m128i nearer =
        _mm_cmpeq_epi8(_mm_min_epu8(ranks, _mm_set1_epi8(char(rank - 1))), ranks);
    return uint32_t(_mm_movemask_epi8(_mm_and_si128(weaker, nearer)));
#else
    uint32_t bits = 0;
    for (int k = 0; k < 16; ++k)
        bits |= uint32_t(infantry_of[k] < infantry && rank_of[k] < rank) << k;
    return bits;
#endif
}
}  // namespace

uint8_t Country::buy(const Army& wanted) {
    // A negative amount buys nothing; it must not sell troops back. The
    // infantry is priced in full: cut to 32 bits first, any larger order
    // would come at the price of 2^31 - 1 soldiers.
    const Army order{std::max<int64_t>(wanted.infantry, 0),
                     std::max(wanted.tank, 0),
                     std::max(wanted.marine, 0),
                     std::max(wanted.airforce, 0),
                     std::max(wanted.missile, 0),
                     std::max(wanted.nuke, 0),
                     std::max(wanted.dca, 0)};

    const double cost = purchase_cost(order);
    if (!can_pay(money, cost)) return 0;

    // The treasury covers the cost, so what is left stays within int32_t.
    money = to_int32(int64_t(money) - purchase_charge(cost));
    if (money == 0) money = 1;

    enlist(infantry, order.infantry, Unit::infantry, population);
    note_infantry();
    enlist(tank, order.tank, Unit::tank, population);
    enlist(marine, order.marine, Unit::marine, population);
    enlist(airforce, order.airforce, Unit::airforce, population);
    enlist(missile, order.missile, Unit::missile, population);
    enlist(nuke, order.nuke, Unit::nuke, population);
    enlist(dca, order.dca, Unit::dca, population);
    return 1;
}

int32_t Country::PowerCalc() {
    power = power_figure();
    return power;
}

void Country::GroupPower() {
    for (int g = today.first_group; g <= today.last_group; ++g)
        if (Group* record = group_record(uint8_t(g))) record->power_total = 0;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = countries[size_t(i)].get();
        if (!c) continue;
        if (c->group < today.first_group || c->group > today.last_group) continue;
        if (Group* owner = group_record(c->group))
            owner->power_total += uint64_t(std::max(c->power, 0));
    }
    uint64_t total = 0;
    for (int g = today.first_group; g <= today.last_group; ++g)
        if (const Group* record = group_record(uint8_t(g))) total += record->power_total;
    for (int g = today.first_group; g <= today.last_group; ++g) {
        Group* record = group_record(uint8_t(g));
        if (!record) continue;
        record->power_share = power_share_of(record->power_total, total);
    }
}

void Country::ComputerPlay() {
    today.owner_index.refresh_day(countries, today);
    computer_play();
}

void Country::computer_play() {
    if (!today.owner_index.refreshed_for(today)) today.owner_index.refresh_day(countries, today);
    const bool well_armed = 0.75 * default_infantry <= double(infantry);
    if (std::all_of(target.begin(), target.end(), [](const Country* t) { return t != nullptr; }))
        return;

    const Politic* mine = politic_of_group(group);
    if (!mine) return;
    bool has_enemy = false;
    for (int j = today.first_politic; j <= today.last_politic && !has_enemy; ++j) {
        const Politic* other = politics[size_t(j)].get();
        has_enemy = other && other->alive && mine->relation_to(uint8_t(j)) == ennemy_relation;
    }

    // Whether a group is fair game depends only on its ideology: decide it
    // once per group for this walk over the world.
    std::array<int8_t, 256> hostility;
    hostility.fill(-1);
    const auto hostile_group = [&](uint8_t g) {
        if (hostility[g] < 0) {
            const Group* owner = group_record(g);
            const uint8_t relation =
                owner ? mine->relation_to(owner->politic) : uint8_t(friend_relation);
            hostility[g] =
                relation == ennemy_relation || (relation == neutral_relation && !has_enemy);
        }
        return hostility[g] == 1;
    };
    // The hostile countries: the members of every hostile group at once,
    // visited in index order.
    today.owner_index.owners(countries, today);
    OwnerIndex::Members hostile{};
    for (const uint8_t g : today.owner_index.owner_groups()) {
        if (!hostile_group(g)) continue;
        const OwnerIndex::Members& members = today.owner_index.members(g);
        for (size_t w = 0; w < hostile.size(); ++w) hostile[w] |= members[w];
    }
    // Never itself: a wave sent home would rise against its own army.
    const auto open = [this](const Country* c) {
        return c && c != this &&
               (c->war == 0 || (c->attacker[0] && c->attacker[0]->group == group));
    };

    // The first open candidate, then every later one both weaker and nearer
    // than the choice so far.
    Country* choice = nullptr;
    size_t choice_at = 0;
    for (size_t w = 0; w < hostile.size() && !choice; ++w)
        for (uint64_t bits = hostile[w]; bits != 0; bits &= bits - 1) {
            choice_at = w * 64 + size_t(std::countr_zero(bits));
            if (open(countries[choice_at].get())) {
                choice = countries[choice_at].get();
                break;
            }
        }
    if (!choice) return;
    const OwnerIndex& index = today.owner_index;
    // The ranks are of the country stored at its id: any other goes the long way.
    if (countries[id].get() == this) {
        const int32_t* infantry_of = index.infantry().data();
        const uint8_t* rank_of = index.ranks(id).data();
        int32_t most = choice->infantry;
        uint8_t rank = rank_of[choice_at];
        for (size_t block = (choice_at + 1) / 16; block < 16 && rank > 0; ++block) {
            const size_t first = block * 16;
            uint32_t left = uint32_t(hostile[first / 64] >> (first % 64)) & 0xFFFF;
            if (block == choice_at / 16) left &= ~((2u << (choice_at % 16)) - 1);
            // Most blocks hold no hostile country (and those past the last
            // country none at all): nothing there to compare.
            if (left == 0) continue;
            uint32_t found =
                left & better_of_sixteen(infantry_of + first, rank_of + first, most, rank);
            while (found != 0) {
                const int k = std::countr_zero(found);
                found &= found - 1;
                Country* c = countries[first + size_t(k)].get();
                if (!open(c)) continue;
                choice = c;
                most = c->infantry;
                rank = rank_of[first + size_t(k)];
                if (rank == 0) break;
                left &= ~((2u << k) - 1);
                found = left & better_of_sixteen(infantry_of + first, rank_of + first, most, rank);
            }
        }
    } else {
        int32_t choice_distance = FindDistance(this, choice);
        for (size_t j = choice_at + 1; j < 256; ++j) {
            if (!(hostile[j / 64] >> (j % 64) & 1)) continue;
            Country* c = countries[j].get();
            if (!open(c) || c->infantry >= choice->infantry) continue;
            const int32_t distance = FindDistance(this, c);
            if (distance < choice_distance) {
                choice = c;
                choice_distance = distance;
            }
        }
    }
    if (!choice) return;

    // Twice the target's army and a margin; the dca stays home.
    const Army force{2 * int64_t(choice->infantry) + 10000,
                     to_int32(2 * int64_t(choice->tank) + 50),
                     to_int32(2 * int64_t(choice->marine) + 2),
                     to_int32(2 * int64_t(choice->airforce) + 10),
                     to_int32(2 * int64_t(choice->missile)),
                     to_int32(2 * int64_t(choice->nuke)),
                     0};
    const Army standing{default_infantry, default_tank, default_marine, default_airforce,
                        default_missile,  default_nuke, default_dca};

    if (!well_armed) {
        const Army both{force.infantry + standing.infantry,
                        to_int32(int64_t(force.tank) + standing.tank),
                        to_int32(int64_t(force.marine) + standing.marine),
                        to_int32(int64_t(force.airforce) + standing.airforce),
                        to_int32(int64_t(force.missile) + standing.missile),
                        to_int32(int64_t(force.nuke) + standing.nuke),
                        standing.dca};
        if (buy(both)) {
            send_troops(choice, force);
            return;
        }
        if (!buy(standing)) return;
        // Reinforce the group's strongest country; never itself.
        Country* strongest = nullptr;
        for (int i = today.first_country; i <= today.last_country; ++i) {
            Country* c = countries[size_t(i)].get();
            if (!c || c == this || c->group != group) continue;
            if (!strongest || c->power > strongest->power) strongest = c;
        }
        if (strongest)
            send_troops(strongest,
                        Army{default_infantry / 2, default_tank / 2, default_marine / 2,
                             default_airforce / 2, default_missile / 2, default_nuke / 2, 0});
        return;
    }

    if (infantry / 2 >= force.infantry + standing.infantry) {
        send_troops(choice, force);
        return;
    }
    if (buy(force)) send_troops(choice, force);
}

}  // namespace kestrova
