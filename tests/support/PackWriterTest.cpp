// The pack writer's layout.
#include <gtest/gtest.h>

#include "packtool/PackWriter.h"
#include "platform/vcl/Exception.h"

TEST(PackWriter, HeaderDirectoryAndData) {
  std::string pack = packwriter::BuildPack({{"a", "xyz"}, {"bb", ""}});
  ASSERT_EQ(pack.size(), 8u + 2 * 48 + 3);
  EXPECT_EQ(static_cast<uint8_t>(pack[0]) | static_cast<uint8_t>(pack[1]) << 8, 12345);
  EXPECT_EQ(static_cast<uint8_t>(pack[4]), 2);
  EXPECT_EQ(static_cast<uint8_t>(pack[6]) | static_cast<uint8_t>(pack[7]) << 8, 65533);
  EXPECT_EQ(pack[8], 1);
  EXPECT_EQ(pack[9], 'a');
  EXPECT_EQ(pack.substr(8 + 96), "xyz");
  EXPECT_THROW(packwriter::BuildPack({{std::string(36, 'n'), ""}}), vcl::Exception);
}
