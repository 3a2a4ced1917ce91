// What the content folder's files make of the catalog, read straight from a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServerProcess.h"
#include "server/ContentCatalog.h"

namespace {

TEST(ContentCatalog, StageNumbersBeyondTheIntegerRangeHoldNoEvent) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() + "/dl");
    std::ofstream(dir.path() + "/dl/stage.csv", std::ios::binary)
        << "area_no,stage_no,appear_birds_kinds,appear_birds_sum,ng_trap,c1,c2,c3,c4,isLastStage\r"
           "1,2147483647,1,3,,bird,1,1,sum,0\r"
           "1,2147483648,1,3,,bird,1,1,sum,0\r"
           "1,99999999999999999999999,1,3,,bird,1,1,sum,0\r";
    const auto stages = ContentCatalog::load(dir.path()).eventStages();
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0].area, 1);
    EXPECT_EQ(stages[0].stage, 2147483647);
}

}  // namespace
