#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "world/army.h"

namespace kestrova {
namespace {

// The purchase's own price, which the buy dialog shows and tests: double
// precision, negative amounts free.
TEST(PurchaseFiguresTest, CostChargeAndTheTwoTests) {
    struct Case {
        Army army;
        double cost;
    };
    const Case cases[] = {
        {Army{100, 1, 0, 0, 0, 0, 1}, 12.0},
        {Army{250}, 2.5},
        {Army{-100, -1, 0, 0, 0, 0, 3}, 15.0},
        {Army{0, 0, 0, 0, 0, 0, 2147483647}, 2147483647.0 * 5},
        {Army{134218101}, 134218101 * 0.01},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(purchase_cost(c.army), c.cost) << c.cost;

    // Single precision rounds the charge, never the test.
    EXPECT_EQ(purchase_charge(1342181.01), 1342181);
    EXPECT_EQ(purchase_charge(2.5), 2);
    EXPECT_EQ(purchase_charge(2147483647.0), int64_t(1) << 31);

    // The purchase takes a treasury equal to the cost; the dialog only one above it.
    EXPECT_TRUE(can_pay(12, 12.0));
    EXPECT_FALSE(treasury_exceeds(12, 12.0));
    EXPECT_TRUE(treasury_exceeds(13, 12.0));
    EXPECT_FALSE(can_pay(1342181, 1342181.01));
    EXPECT_FALSE(treasury_exceeds(1342181, 1342181.01));
    // Where single precision rounds the charge up to the treasury.
    EXPECT_TRUE(can_pay(1342181, 1342180.99));
    EXPECT_FALSE(treasury_exceeds(1342181, 1342180.99));
    // A debt buys nothing, free or not.
    EXPECT_FALSE(can_pay(-5, 0.0));
    EXPECT_FALSE(treasury_exceeds(-5, 0.0));
    EXPECT_TRUE(treasury_exceeds(std::numeric_limits<int32_t>::max(), 2147483000.0));
}

}  // namespace
}  // namespace kestrova
