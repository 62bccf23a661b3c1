/*
 * Checks the finished sounds rather than the parts they are made of. The whole catalogue is
 * generated once, on first use, and kept by name for the tests to look up; a few tests generate
 * again to prove that the result repeats, whatever the thread count. Parameterised suites run once
 * per sound: effects are held to being short and click-free, tunes to a seamless loop. Level rules
 * compare sounds with one another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "audio/Catalogue.h"
#include "audio/Music.h"
#include "audio/Sequencer.h"

namespace {

// Making every sound takes a moment under the sanitizers, so the suite makes them once.
const std::map<std::string, audio::Pcm>& sounds() {
    static const std::map<std::string, audio::Pcm> all = [] {
        std::map<std::string, audio::Pcm> m;
        // Moves the samples out of the temporary list. emplace keeps the first of two equal names,
        // so a duplicate would pass unseen here; the check of the catalogue's names catches it.
        for (auto& [name, pcm] : audio::generateAll()) m.emplace(name, std::move(pcm));
        return m;
    }();
    return all;
}

// at() throws on an unknown name, so a misspelt one fails the test that asked for it.
const audio::Pcm& sound(const std::string& name) { return sounds().at(name); }

TEST(AudioCatalogue, HasEveryNameOnceInOrder) {
    const std::vector<std::string> expected{"shot",   "hit",    "explosion", "boss_explosion", "boss_warning", "pickup",
                                            "coin",   "click",  "win",       "lose",           "unlock",       "revive",
                                            "offer",  "bomb",   "voice_commander", "voice_wingleader",
                                            "voice_engineer", "music_menu", "music_gameplay"};
    std::vector<std::string> names;
    for (const audio::SoundEntry& entry : audio::catalogue()) names.emplace_back(entry.name);
    // Order and count matter as well, so a repeated, added or moved name fails.
    EXPECT_EQ(names, expected);
}

TEST(AudioCatalogue, OnlyTheTunesLoop) {
    for (const audio::SoundEntry& entry : audio::catalogue()) {
        EXPECT_EQ(entry.loops, entry.name.starts_with("music_")) << entry.name;
    }
}

TEST(AudioCatalogue, UnknownNameGivesNothing) {
    EXPECT_FALSE(audio::generate("laser").has_value());
    EXPECT_FALSE(audio::generate("").has_value());
    const auto coin = audio::generate("coin");
    ASSERT_TRUE(coin.has_value());
    // A sound made alone must equal the same sound from the full run, so it cannot depend on what
    // was made before it.
    EXPECT_EQ(coin->samples, sound("coin").samples);
}

class AudioCatalogueEntry : public testing::TestWithParam<audio::SoundEntry> {};

TEST_P(AudioCatalogueEntry, IsAudibleMonoAndInRange) {
    const audio::Pcm& pcm = sound(std::string(GetParam().name));
    EXPECT_EQ(pcm.sampleRate, 44100);
    EXPECT_EQ(pcm.channels, 1);
    ASSERT_FALSE(pcm.empty());
    // Comes as its own check because comparisons with NaN are false, so one could slip past a
    // search for the peak.
    EXPECT_TRUE(std::all_of(pcm.samples.begin(), pcm.samples.end(), [](float s) { return std::isfinite(s); }));
    EXPECT_LE(audio::peakLevel(pcm), 1.0f);
    EXPECT_GT(audio::peakLevel(pcm), 0.1f);
    EXPECT_GT(audio::rmsLevel(pcm), 0.02f);
}

// Each entry becomes its own test, labelled with its name; labels must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, AudioCatalogueEntry, testing::ValuesIn(audio::catalogue()),
                         [](const testing::TestParamInfo<audio::SoundEntry>& info) { return std::string(info.param.name); });

// Picks whatever does not loop, so a new effect joins the suite below by itself.
std::vector<std::string> effectNames() {
    std::vector<std::string> names;
    for (const audio::SoundEntry& entry : audio::catalogue()) {
        if (!entry.loops) names.emplace_back(entry.name);
    }
    return names;
}

class AudioEffect : public testing::TestWithParam<std::string> {};

TEST_P(AudioEffect, IsShortAndClickFree) {
    const audio::Pcm& pcm = sound(GetParam());
    EXPECT_LT(pcm.seconds(), 2.0);
    // Starting or stopping away from zero would click on every play.
    EXPECT_LT(std::fabs(pcm.samples.front()), 0.01f);
    EXPECT_LT(std::fabs(pcm.samples.back()), 0.01f);
    EXPECT_LT(std::fabs(audio::meanLevel(pcm)), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(All, AudioEffect, testing::ValuesIn(effectNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(AudioCatalogue, SameSoundsEveryTimeInCatalogueOrderOnAnyNumberOfThreads) {
    for (int threads : {1, 3, 16}) {
        const auto again = audio::generateAll(threads);
        // The size is asserted first because the loop indexes the catalogue by position in this
        // list.
        ASSERT_EQ(again.size(), audio::catalogue().size()) << threads;
        for (std::size_t i = 0; i < again.size(); ++i) {
            EXPECT_EQ(again[i].first, audio::catalogue()[i].name) << threads;
            EXPECT_EQ(again[i].second.samples, sound(again[i].first).samples) << again[i].first << " on " << threads;
        }
    }
}

TEST(AudioCatalogue, LevelsSitRightAgainstEachOther) {
    // The shot plays several times a second, so it must sit well under the big bangs.
    for (const char* loud : {"explosion", "boss_explosion", "bomb"}) {
        // The shot must stay below half the peak of the loud sound.
        EXPECT_LT(audio::peakLevel(sound("shot")) * 2.0f, audio::peakLevel(sound(loud))) << loud;
        EXPECT_LT(audio::rmsLevel(sound("shot")), audio::rmsLevel(sound(loud))) << loud;
    }
    EXPECT_LT(audio::peakLevel(sound("offer")), audio::peakLevel(sound("win")));  // the chime is soft
    EXPECT_NEAR(sound("boss_warning").seconds(), 1.5, 0.1);
    EXPECT_GT(sound("boss_explosion").seconds(), sound("explosion").seconds());
}

class AudioMusic : public testing::TestWithParam<std::string> {};

TEST_P(AudioMusic, LoopsSeamlessly) {
    const audio::Pcm& pcm = sound(GetParam());
    EXPECT_GE(pcm.seconds(), 8.0);
    EXPECT_LE(pcm.seconds(), 16.0);
    EXPECT_LT(std::fabs(audio::meanLevel(pcm)), 1e-3f);
    // The step from the last sample back to the first must look like any other step.
    const std::vector<float>& s = pcm.samples;
    // Playback jumps from the last sample to the first, a step the loop below does not include.
    const float seam = std::fabs(s.front() - s.back());
    EXPECT_LT(seam, 0.05f);
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    // Puts the 99th percentile step in its sorted place without a full sort: for 10 s, 440999
    // steps give index 436589.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    // The seam may be no bigger than that step, with a floor of 0.001 for very smooth tunes.
    EXPECT_LE(seam, std::max(steps[steps.size() * 99 / 100], 1e-3f));
}

TEST(AudioMusic, TunesAreTheirScoresLooped) {
    EXPECT_EQ(sound("music_menu").samples, audio::renderLoop(audio::menuSong()).samples);
    EXPECT_EQ(sound("music_gameplay").samples, audio::renderLoop(audio::gameplaySong()).samples);
    // Every track of both tunes has notes: a typo in a row of steps would silence it.
    for (const audio::Song& song : {audio::menuSong(), audio::gameplaySong()}) {
        for (const audio::Track& track : song.tracks) EXPECT_FALSE(track.notes.empty());
        for (const audio::Track& track : song.tracks) {
            // Beats count from 0, so a note at lengthBeats or later would start after the loop has
            // ended.
            for (const audio::Note& note : track.notes) EXPECT_LT(note.beat, song.lengthBeats);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tunes, AudioMusic, testing::Values("music_menu", "music_gameplay"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
