// Heights above the foundation as elevations once 底高程 is given.
#include "core/elevations.h"

#include <gtest/gtest.h>

#include "tests/support/dam_inputs.h"

namespace veltrane::core {
namespace {

TEST(Elevations, OnlyWithTheFoundationsElevation) { EXPECT_FALSE(levelElevations(testing::calculated({}), {})); }

TEST(Elevations, WorkedExampleOnAFoundationAt100Point25) {
    CaseOptions options;
    options.foundationElevation = 100.25;
    const std::optional<LevelElevations> levels = levelElevations(testing::calculated({}), options);
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->foundation, 100.25);
    EXPECT_EQ(levels->reservoir, 130.25);
    EXPECT_EQ(levels->tailwater, 105.25);
    EXPECT_EQ(levels->crest, 133.25);
    EXPECT_EQ(levels->drainTop, 108.25);
    EXPECT_EQ(levels->lineAtLe, 108.98252846326061);
}

}  // namespace
}  // namespace veltrane::core
