// The forecast's losses, on a battle nothing else touches.
#include <gtest/gtest.h>

#include "simulation/forecast.h"
#include "simulation/running.h"
#include "support/tiny_world.h"
#include "world/country.h"
#include "world/world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

// Both sides led by players, who give no orders: nobody buys or sends while
// the battle lasts, so the losses are what the armies lost in it.
TEST(ForecastLossesTest, TheLossesAreWhatEachSideLostInTheBattle) {
    TinyWorld tiny;
    Country& a = tiny.add("Attackland", TinyWorld::hawk);
    Country& b = tiny.add("Targetland", TinyWorld::dove, 140, 100);
    tiny.world.groups[TinyWorld::hawk]->player = 1;
    tiny.world.groups[TinyWorld::dove]->player = 2;
    a.set_infantry(300000);
    a.set_tank(2000);
    b.set_infantry(200000);
    b.set_tank(1500);
    b.set_dca(50);
    const Army wave{250000, 1800, 0, 0, 0, 0, 0};

    // The same battle watched day by day: the figures the day before it
    // was decided.
    World watched(tiny.world);
    World forecast_copy(tiny.world);
    const CopyOutcome o = follow_send(forecast_copy, ProposedSend{a.id, b.id, wave});
    ASSERT_TRUE(o.outcome == SendOutcome::taken || o.outcome == SendOutcome::held)
        << outcome_name(o.outcome);
    ASSERT_GT(o.decided.day_count - o.arrival.day_count, 2) << "a battle of some days";

    World& w = watched;
    w.countries[a.id]->send_troops(w.countries[b.id].get(), wave);
    Running clock(w);
    Country& t = *w.countries[b.id];
    const Army own_before{t.infantry, t.tank, t.marine, t.airforce, t.missile, t.nuke, t.dca};
    Army own_last = own_before, enemy_last{};
    while (w.today.day_count < o.decided.day_count) {
        own_last = Army{t.infantry, t.tank, t.marine, t.airforce, t.missile, t.nuke, t.dca};
        enemy_last = Army{t.ennemy_infantry, t.ennemy_tank, t.ennemy_marine, t.ennemy_airforce,
                          t.ennemy_missile,  t.ennemy_nuke,  0};
        clock.play_day();
    }
    EXPECT_EQ(o.attacker_losses.infantry, wave.infantry - enemy_last.infantry);
    EXPECT_EQ(o.attacker_losses.tank, wave.tank - enemy_last.tank);
    EXPECT_EQ(o.defender_losses.infantry, own_before.infantry - own_last.infantry);
    EXPECT_EQ(o.defender_losses.tank, own_before.tank - own_last.tank);
    EXPECT_EQ(o.defender_losses.dca, own_before.dca - own_last.dca);
    EXPECT_GT(o.attacker_losses.infantry, 0);
    EXPECT_GT(o.defender_losses.infantry, 0);
}

}  // namespace
}  // namespace kestrova
