#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "world/army.h"

namespace kestrova {
namespace {

// The buy dialog's lines: whole millions per unit, but infantry's 0.01 is
// reckoned in single precision, as the purchase charges it.
TEST(PurchaseFiguresTest, LinesTotalsAndTheBuyRule) {
    struct Line {
        Unit kind;
        int64_t n, cost;
    };
    const Line lines[] = {
        {Unit::infantry, 100, 1},         {Unit::infantry, 99, 0},
        {Unit::infantry, 1000000, 10000}, {Unit::tank, 10, 60},
        {Unit::marine, 3, 300},           {Unit::dca, 2147483647, int64_t(2147483647) * 5},
    };
    for (const Line& l : lines)
        EXPECT_EQ(purchase_line_cost(l.kind, l.n), l.cost) << int(l.kind) << " x " << l.n;
    // 16 777 217 infantry: single precision rounds the count before pricing.
    EXPECT_EQ(purchase_line_cost(Unit::infantry, 16777217), int64_t(float(16777216) * 0.01f));

    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(purchase_total_add(most - 5, 10), most);
    EXPECT_EQ(purchase_total_add(40, 2), 42);

    // BUY only while the treasury exceeds the total; a debt buys nothing.
    EXPECT_TRUE(purchase_allowed(61, 60));
    EXPECT_FALSE(purchase_allowed(60, 60));
    EXPECT_FALSE(purchase_allowed(-5, 0));
}

}  // namespace
}  // namespace kestrova
