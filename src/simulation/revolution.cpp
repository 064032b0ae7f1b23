/*
 * Handles the political turning points of a country: a revolution that hands it to a drawn group,
 * the elimination of a group that holds nothing any more, and the two ways a game ends.
 * month_passed() runs CheckUp() first and Revolution() last, the latter only when its unrest
 * conditions hold. Both victory tests judge from this country's own group and finish in
 * end_of_game(), which uses the shared today.playing flag to announce one ending per game.
 */
#include <algorithm>
#include <cstdint>

#include "world/country.h"
#include "world/day.h"
#include "world/group.h"
#include "world/politic.h"
#include "world/services.h"
#include "world/wording.h"

namespace kestrova {

void Country::Revolution() {
    defeat = 0;
    victory = 0;
    civ_killed = 0;

    // In 64 bits: with one or two groups left the divisor is 2^31, one past
    // what a signed 32-bit number holds. Every other result is as before.
    const int64_t r = today.services->random();
    const int64_t divisor = int64_t(2147483647) / std::max<int64_t>(today.last_group, 1) + 1;
    // Dividing the draw by the divisor picks the group: with last_group 10 the divisor is
    // 214748365, so a draw of 1000000000 gives 4. The clamp lifts results below first_group. The
    // present group is not excluded, so it can be drawn again.
    int64_t g = r / divisor;
    g = std::clamp<int64_t>(g, today.first_group, today.last_group);
    // The government overthrown, and the one installed.
    Event revolution = event(EventKind::revolution);
    // The event is created before set_group(), while the country still belongs to the old group.
    revolution.other_group = uint8_t(g);
    set_group(uint8_t(g));
    // The new group becomes the country's home as well, so CheckUp() counts the country for it and
    // not as an occupied one.
    origin_group = group;
    // month_passed() starts no further revolution until this is back at 0.
    unrest_delay = 150;

    if (Group* government = group_record(group)) {
        // The draw may fall on an eliminated group, so the group and its politic are both marked
        // alive again.
        government->alive = 1;
        if (Politic* idea = politics[government->politic].get()) idea->alive = 1;
    }
    history(revolution, "Revolution in " + name + "! New government installed!");
    tax = 10;
    post_zone_refresh();
}

void Country::end_of_game(const Event& event, const std::string& text, const char* button) {
    // One announcement per game: after it the game is over until played again.
    if (today.playing != 1) return;
    history(event, text);
    today.services->alert(text, {button});
    // The pause makes Running::step() drop the rest of its days, though the current day still runs
    // for the remaining countries; their calls return at the check above.
    today.paused = 1;
    today.playing = 0;
}

void Country::CheckUp() {
    const uint8_t home = origin_group;
    int holders = 0;
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = countries[size_t(i)].get();
        if (c && c->group == home) ++holders;
    }

    if (holders == 0) {
        Group* lost = group_record(home);
        if (lost) {
            // Cleared before the followers are counted, so the lost group does not count as a
            // supporter of its own politic.
            lost->alive = 0;
            Event eliminated = event(EventKind::group_eliminated);
            eliminated.group = home;
            eliminated.other_group = group;
            history(eliminated, lost->name + " ANIHILATED!!! Members joining their occupants.");
            int followers = 0;
            for (int g = today.first_group; g <= today.last_group; ++g) {
                const Group* other = group_record(uint8_t(g));
                if (other && other->alive == 1 && other->politic == lost->politic) ++followers;
            }
            if (followers == 0) {
                if (Politic* idea = politics[lost->politic].get()) {
                    Event destroyed = eliminated;
                    destroyed.kind = EventKind::politic_destroyed;
                    destroyed.politic = lost->politic;
                    history(destroyed,
                            idea->name + "'s ideology destroyed with its last supporter.");
                    idea->alive = 0;
                }
            }
        }
        for (int i = today.first_country; i <= today.last_country; ++i) {
            Country* c = countries[size_t(i)].get();
            if (!c || c->origin_group != home) continue;
            // Countries that came from the lost group now belong for good to whoever holds them.
            // As none keeps the old origin, later checks do not announce the same elimination
            // again.
            c->origin_group = c->group;
            c->occupied = 0;
            c->resistance = 0;
        }
        if (lost) lost->alive = 0;

        // A conquest has already ended the game, so the ideology test is skipped.
        if (whole_world_conquered()) return;
    }
    ideology_victory();
}

bool Country::whole_world_conquered() {
    for (int i = today.first_country; i <= today.last_country; ++i) {
        const Country* c = countries[size_t(i)].get();
        if (c && c->group != group) return false;
    }
    const Group* winner = group_record(group);
    end_of_game(event(EventKind::game_end),
                filled_in(world_conquered_format,
                          {winner ? std::string_view(winner->name) : somebody_words}),
                KESTROVA_TRANSLATABLE("Kestrova", "Rule!"));
    return true;
}

void Country::ideology_victory() {
    int quarrels = 0;
    for (int k = today.first_politic; k <= today.last_politic; ++k) {
        const Politic* pk = politics[size_t(k)].get();
        if (!pk || pk->alive != 1) continue;
        for (int l = today.first_politic; l <= today.last_politic; ++l) {
            const Politic* pl = politics[size_t(l)].get();
            if (!pl || pl->alive != 1) continue;
            const uint8_t relation = pl->relation_to(uint8_t(k));
            // Relations are read in both directions, so hostility or neutrality on one side is
            // enough to prevent the victory. The inner loop also reaches k itself, so a politic's
            // relation to itself counts too.
            if (relation == ennemy_relation || relation == neutral_relation) ++quarrels;
        }
    }
    if (quarrels == 0) {
        const Politic* idea = politic_of_group(group);
        Event converted = event(EventKind::game_end);
        if (const Group* winner = group_record(group)) converted.politic = winner->politic;
        end_of_game(converted,
                    filled_in(ideology_won_format, {idea ? std::string_view(idea->name) : ""}),
                    KESTROVA_TRANSLATABLE("Kestrova", "Wow!"));
    }
}

void Country::CheckEnd() {
    // Conquest is tested first because both conditions can hold at once, and only the first ending
    // is announced.
    if (!whole_world_conquered()) ideology_victory();
}

}  // namespace kestrova
