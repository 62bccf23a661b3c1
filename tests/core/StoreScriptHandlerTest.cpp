/*
 * Runs the store script against a real preference store in a temporary folder named after the
 * test. Totals set through the handler are looked up in its fields, in the runtime's store and in
 * a second store opened on the same folder, which can know only what reached the disk. The other
 * test adds two handlers and steps one frame, after which the first must be the one left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/StoreScriptHandler.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"

using nebula::StoreScriptHandler;

namespace {

// The store script writes its totals under "Coins" and "Gems" and puts them on disk at once.
class StoreScriptHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("nebula-store-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        rt.setPrefs(std::make_unique<engine::PreferenceStore>(folder));
    }
    void TearDown() override {
        // Objects are cleared while the store on the test folder is still in place, and that store
        // is replaced before its folder is deleted.
        rt.clear();
        rt.setPrefs(std::make_unique<engine::PreferenceStore>());
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    engine::Runtime rt;
};

TEST_F(StoreScriptHandlerTest, TotalsGoUnderTheirOwnKeysAndReachTheDiskAtOnce) {
    auto& handler = rt.createObject("Store").addComponent<StoreScriptHandler>();
    handler.setTotalEarnedCash(420);
    handler.setTotalEarnedGems(17);
    EXPECT_EQ(handler.totalEarnedCash, 420);
    EXPECT_EQ(handler.totalEarnedGems, 17);
    EXPECT_FALSE(rt.prefs().dirty());

    engine::PreferenceStore onDisk(folder);
    EXPECT_EQ(onDisk.getInt("Coins", -1), 420);
    EXPECT_EQ(onDisk.getInt("Gems", -1), 17);
    EXPECT_FALSE(onDisk.hasKey("coins"));  // the balance is another key

    // Field and store now disagree, so reading 99 shows that the getter asks the store and
    // refreshes the field.
    handler.totalEarnedCash = 0;
    rt.prefs().setInt("Coins", 99);
    EXPECT_EQ(handler.getTotalEarnedCash(), 99);
    EXPECT_EQ(handler.totalEarnedCash, 99);
}

TEST_F(StoreScriptHandlerTest, NothingStoredReadsAsZeroAndASecondHandlerRemovesItself) {
    auto& first = rt.createObject("Store").addComponent<StoreScriptHandler>();
    EXPECT_EQ(first.getTotalEarnedCash(), 0);
    auto& second = rt.createObject("Store2").addComponent<StoreScriptHandler>();
    // Taken before the step, since the step destroys the object and leaves the plain reference
    // dangling.
    engine::Ref<engine::SceneObject> secondObject(&second.object());
    rt.step();
    EXPECT_FALSE(secondObject);
    EXPECT_TRUE(StoreScriptHandler::storeScript.refersTo(&first));
}

}  // namespace
