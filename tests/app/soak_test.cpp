#include <gtest/gtest.h>

#include "app/soak.h"
#include "support/tiny_world.h"

namespace kestrova {
namespace {

using testing::TinyWorld;

// The computer player's mirror of the infantry must hold every write of the
// day; one that bypassed it is a fault the soak names.
TEST(SoakTest, AnInfantryWriteThatMissedTheMirrorIsAFault) {
    TinyWorld tiny;
    Country& c = tiny.add("Left", TinyWorld::hawk);
    tiny.add("Right", TinyWorld::dove);
    SoakChecker soak(tiny.world);
    tiny.world.today.next();
    c.day_passed();
    EXPECT_EQ(soak.check_world(), "");
    c.add_infantry(300);
    EXPECT_EQ(soak.check_world(), "");
    c.infantry += 1;  // behind the accessors' back
    const std::string fault = soak.check_world();
    EXPECT_NE(fault.find("country 2 (Left): infantry"), std::string::npos) << fault;
    EXPECT_NE(fault.find("mirror"), std::string::npos) << fault;
}

}  // namespace
}  // namespace kestrova
