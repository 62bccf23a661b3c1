/*
 * Checks that a stored volume reaches the mixer on the first step after the scene starts, and that
 * calling Apply on a bare runtime with nothing stored sets 0.
 */
#include <gtest/gtest.h>

#include "core/PrefsKeys.h"
#include "menus/VolumeOnStart.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"
#include "tests/menus/MenusTestKit.h"

using menutest::MenusKit;
using nebula::VolumeOnStart;

namespace {

TEST(VolumeOnStartTest, TheStoredVolumeReachesTheMixerWhenTheSceneStarts) {
    engine::LogCapture log;
    MenusKit kit;
    kit.prefs().setFloat(nebula::keys::kVolume.name, -15);
    auto previous = kit.configureLevel;
    kit.configureLevel = [&](nebula::LevelManager& lm) {
        // The kit's own hook runs first, so its level set-up is kept.
        previous(lm);
        lm.object().addComponent<VolumeOnStart>();
    };
    kit.start();
    EXPECT_EQ(kit.mixerVolume(), 0.0f);
    kit.step();
    EXPECT_EQ(kit.mixerVolume(), -15.0f);
    EXPECT_EQ(kit.prefs().getFloat(nebula::keys::kVolume.name, 99), -15.0f);
}

TEST(VolumeOnStartTest, AFreshStoreGivesFullVolume) {
    engine::Runtime rt;
    // Begins at -50, so the 0 read below can only come from Apply.
    engine::AudioMixer::of(rt).setFloat("all_Sounds", -50);
    VolumeOnStart::Apply(rt);
    float v = 1;
    ASSERT_TRUE(engine::AudioMixer::of(rt).getFloat("all_Sounds", v));
    EXPECT_EQ(v, 0.0f);
}

}  // namespace
