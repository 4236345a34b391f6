// content/schema.json is what the registry of every component type of the game writes: a new
// component, field or limit changes it, and the committed file must follow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/setup/register_game.h"
#include "engine/content/content_schema.h"

namespace {

TEST(ContentSchemaFile, IsWhatTheRegistryWrites) {
    silkgrove::RegisterGame();
    const char* src = std::getenv("SILKGROVE_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    std::ifstream in(std::filesystem::path(src) / "content" / "schema.json");
    ASSERT_TRUE(in) << "content/schema.json is missing";
    const nlohmann::json committed = nlohmann::json::parse(in);
    const nlohmann::json written = sg::ContentSchema();
    EXPECT_TRUE(committed == written)
        << "content/schema.json is out of date: run  build/debug/app/game/silkgrove --write-schema "
           "content/schema.json  and commit it. First difference: "
        << nlohmann::json::diff(committed, written).front().dump();
}

}  // namespace
