// The replay file: written and read back to the bit, and every kind of bad file refused with
// one message naming the line and what is wrong (a replay is outside input).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "app/ReplayFile.h"

namespace {

namespace fs = std::filesystem;
using engine::InputEvent;
using nebula::Replay;
using nebula::ReplayEvent;
using nebula::ReplayFile;

// Builds one replay that uses each kind of input event, writes it to text and checks that the
// reader gives the same replay back. The same text is then the raw material for the failures: a
// table breaks it in one chosen place per row, a seeded loop damages it at random, and a folder
// fixture puts it on disk for the save and load checks. Most tests start from `sample()`, whose
// events come from `input()`, so a change to a value there can also change the literal strings the
// table searches for.
ReplayEvent input(long long frame, InputEvent::Kind kind, int finger = 0, engine::Vec2 at = {}, std::string text = {},
                  engine::Key key = engine::Key::Count) {
    ReplayEvent e;
    e.frame = frame;
    e.input.kind = kind;
    e.input.fingerId = finger;
    e.input.position = at;
    e.input.text = std::move(text);
    e.input.key = key;
    return e;
}

// A replay with something of every kind in it.
Replay sample() {
    Replay r;
    r.game = "0.1.0";
    r.build = "0123456789abcdef";
    r.autoplay = true;
    nebula::RunStart& s = r.start;
    // Levels count from 0 here and from 1 in the file, so 4 is written as "level":5, the text that
    // the row levelOutside replaces.
    s.levelNo = 4;
    // The largest 64-bit value, 2^64 - 1. A reader that passed it through a double, exact only up
    // to 2^53, would lose its low digits.
    s.seed = 18446744073709551615ull;
    s.random = {0x9e3779b97f4a7c15ull, 3};
    s.clock.frameCount = 1673;
    s.clock.time = 27.88333333333303;
    s.clock.realTime = 31.1;
    s.clock.deltaTime = 1.0f / 60;
    s.clock.unscaledDeltaTime = 1.0f / 60;
    s.clock.timeScale = 1;
    s.drone = 3;
    s.droneLevel = 2;
    s.shield = true;
    s.score = 35;
    s.setup.power = 7;
    s.setup.callerId = nebula::CallerIdSetting::Unmet;
    // The three entries cover a whole number, a float and a text, so the type of each has to
    // survive as well as its value.
    s.store.emplace("coins", 123456);
    s.store.emplace("volume", -12.3f);
    // The escapes are the two UTF-8 bytes of one accented letter. The "t" after \xa9 is no hex
    // digit, so the escape ends where it should.
    s.store.emplace("PlayerRank", std::string("Cadet \xc3\xa9toile"));
    s.rows.bestScore[7] = 250;
    s.rows.bestTime[3] = 80.1f;
    s.rows.powerUps = {1, 0, 2};
    s.rows.purchasedDrones[0] = 1;
    engine::Input::Raw finger;
    finger.fingerId = 5;
    finger.position = {100.1f, 200.2f};
    finger.last = {99, 198};
    finger.state = 1;
    finger.endPhase = engine::TouchPhase::Canceled;
    finger.began = true;
    s.input.fingers.push_back(finger);
    s.input.waiting.push_back({InputEvent::Kind::Move, 5, {101, 201}, engine::Key::Count, {}});
    s.input.waiting.push_back({InputEvent::Kind::Key, -1, {}, engine::Key::Escape, {}});
    // Up is held twice on purpose: the lists are compared whole later, so a reader that dropped
    // the repeat would fail.
    s.input.keys = {engine::Key::Up, engine::Key::Up, engine::Key::Digit2};
    s.input.stick = {0.5f, -0.75f};
    s.input.pendingStick = {0, 1};
    engine::DesktopAdService::State ads;
    ads.video = {false, true, 29.5};
    ads.banner = true;
    // The ad stock goes with `setup.ads`, which keeps its default and is written as "ready". The
    // row adStockWithoutAds changes only that word to "absent" and leaves the stock, which the
    // reader refuses.
    s.ads = ads;
    // Half a second is written back with seven decimals, .5000000, which is the form the row
    // badWallClock looks for.
    s.wallClock = engine::WallTime::parse("2027-01-05T10:00:00.5+01:00");

    // Frames must never go down from here on, though two events may share one, as the key and the
    // text at frame 60 do. None may lie past `frames`, 150.
    r.events.push_back(input(0, InputEvent::Kind::Down, 1, {270.1f, 288}));
    r.events.push_back(input(1, InputEvent::Kind::Move, 1, {270.1f, 298.8f}));
    r.events.push_back(input(59, InputEvent::Kind::Up, 1, {-3.5f, 1e5f}));
    r.events.push_back(input(60, InputEvent::Kind::Key, -1, {}, {}, engine::Key::Backspace));
    r.events.push_back(input(60, InputEvent::Kind::Text, -1, {}, "Ada \xf0\x9f\x9a\x80"));
    r.events.push_back(input(61, InputEvent::Kind::Cancel, -1));
    r.events.push_back(input(62, InputEvent::Kind::Hold, -1, {}, {}, engine::Key::Left));
    r.events.push_back(input(63, InputEvent::Kind::Stick, -1, {0.25f, -1}));
    r.events.push_back(input(70, InputEvent::Kind::Release, -1, {}, {}, engine::Key::Left));
    r.events.push_back(input(71, InputEvent::Kind::ReleaseAll, -1));
    ReplayEvent video;
    video.kind = ReplayEvent::Kind::Video;
    video.frame = 90;
    r.events.push_back(video);
    ReplayEvent focus;
    focus.kind = ReplayEvent::Kind::FocusLost;
    focus.frame = 100;
    r.events.push_back(focus);
    // Hashes stand at multiples of 60 from frame 0, and 120 is the last such frame before the end
    // at 150. The last value, 42, is written as 000000000000002a, which the row hashNotHex
    // replaces.
    r.hashes = {{0, 1}, {60, 0xffffffffffffffffull}, {120, 42}};
    r.frames = 150;
    r.finalHash = 0xabcdef;
    r.summary = "level=5 result=won score=250 time=146.3 kills=50";
    return r;
}

// Compares the input fields even for events that are not input, such as the video and the lost
// focus, whose input must come back at its defaults. Positions are compared with ==, which takes
// -0.0 and 0.0 as equal; the float test compares bits for that reason.
bool sameEvent(const ReplayEvent& a, const ReplayEvent& b) {
    return a.kind == b.kind && a.frame == b.frame && a.input.kind == b.input.kind &&
           a.input.fingerId == b.input.fingerId && a.input.position == b.input.position && a.input.key == b.input.key &&
           a.input.text == b.input.text;
}

TEST(ReplayFile, WhatIsWrittenReadsBackToTheBit) {
    const Replay r = sample();
    const std::string text = ReplayFile::text(r);
    // `rfind` with position 0 can match only at the very start, so this pins the header's first
    // fields and their order.
    EXPECT_EQ(
        text.rfind("{\"replay\":\"nebula-drones\",\"format\":1,\"game\":\"0.1.0\",\"build\":\"0123456789abcdef\"", 0),
        0u);
    EXPECT_NE(text.find("{\"f\":1,\"e\":\"move\",\"id\":1,\"x\":270.1,\"y\":298.8}\n"), std::string::npos)
        << "coordinates are written as short as they read back";
    std::string error;
    const auto back = ReplayFile::parse(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->game, r.game);
    EXPECT_EQ(back->build, r.build);
    EXPECT_EQ(back->autoplay, r.autoplay);
    const nebula::RunStart& a = back->start;
    const nebula::RunStart& b = r.start;
    EXPECT_EQ(a.levelNo, b.levelNo);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.random, b.random);
    EXPECT_EQ(a.clock.frameCount, b.clock.frameCount);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.clock.time), std::bit_cast<std::uint64_t>(b.clock.time));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.clock.realTime), std::bit_cast<std::uint64_t>(b.clock.realTime));
    EXPECT_EQ(a.clock.deltaTime, b.clock.deltaTime);
    EXPECT_EQ(a.clock.timeScale, b.clock.timeScale);
    EXPECT_EQ(a.drone, b.drone);
    EXPECT_EQ(a.droneLevel, b.droneLevel);
    EXPECT_EQ(a.shield, b.shield);
    EXPECT_EQ(a.doubleBullets, b.doubleBullets);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.setup.power, b.setup.power);
    EXPECT_EQ(a.setup.ads, b.setup.ads);
    EXPECT_EQ(a.setup.callerId, b.setup.callerId);
    EXPECT_EQ(a.store, b.store);
    EXPECT_EQ(a.rows, b.rows);
    ASSERT_EQ(a.input.fingers.size(), 1u);
    EXPECT_EQ(a.input.fingers[0].fingerId, 5);
    EXPECT_EQ(a.input.fingers[0].position, b.input.fingers[0].position);
    EXPECT_EQ(a.input.fingers[0].last, b.input.fingers[0].last);
    EXPECT_EQ(a.input.fingers[0].state, 1);
    EXPECT_EQ(a.input.fingers[0].endPhase, engine::TouchPhase::Canceled);
    EXPECT_TRUE(a.input.fingers[0].began);
    ASSERT_EQ(a.input.waiting.size(), 2u);
    EXPECT_EQ(a.input.waiting[1].key, engine::Key::Escape);
    EXPECT_EQ(a.input.keys, b.input.keys) << "keys held down when the level started";
    EXPECT_EQ(a.input.stick, b.input.stick);
    EXPECT_EQ(a.input.pendingStick, b.input.pendingStick);
    EXPECT_EQ(a.ads, b.ads);
    EXPECT_EQ(a.wallClock, b.wallClock);
    ASSERT_EQ(back->events.size(), r.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) EXPECT_TRUE(sameEvent(back->events[i], r.events[i])) << i;
    ASSERT_EQ(back->hashes.size(), r.hashes.size());
    for (std::size_t i = 0; i < r.hashes.size(); ++i) {
        EXPECT_EQ(back->hashes[i].frame, r.hashes[i].frame);
        EXPECT_EQ(back->hashes[i].value, r.hashes[i].value);
    }
    EXPECT_EQ(back->frames, r.frames);
    EXPECT_EQ(back->finalHash, r.finalHash);
    EXPECT_EQ(back->summary, r.summary);
    // Catches what the comparisons above leave out: `unscaledDeltaTime`, for one, is set in the
    // sample but not compared by itself, and a difference in any field that is written would show
    // in the text.
    EXPECT_EQ(ReplayFile::text(*back), text) << "written again, the same text";
}

// Every float a finger or a row can hold comes back as the same bits.
TEST(ReplayFile, FloatsComeBackAsTheSameBits) {
    // Values that are hard to print briefly: fractions with no exact binary form, negative zero,
    // the smallest denormal, the largest float, and 2^24 + 1, which a float already rounds to
    // 16777216.
    std::vector<float> values = {0.1f,
                                 1.0f / 3,
                                 270.1f,
                                 -0.0f,
                                 1e-30f,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max(),
                                 16777217.0f,
                                 387.1f,
                                 298.8f};
    // Walks through bit patterns from 1.0f upwards. One power of two spans 8388608 patterns, so a
    // step of 104729 takes about 80 samples from each, with varied low bits. The walk ends far
    // below the pattern of infinity.
    for (std::uint32_t bits = 0x3f800000u; values.size() < 5000; bits += 104729u)
        values.push_back(std::bit_cast<float>(bits));
    Replay r = sample();
    r.events.clear();
    for (float v : values) {
        // The reader refuses coordinates beyond this limit, and a single one would fail the whole
        // parse, so such values are left out, `max()` among them.
        if (!std::isfinite(v) || std::fabs(v) > ReplayFile::kMaxCoordinate) continue;
        // Each value goes in with both signs. All events share frame 1, which the order rule
        // allows.
        r.events.push_back(input(1, InputEvent::Kind::Move, 1, {v, -v}));
    }
    std::string error;
    const auto back = ReplayFile::parse(ReplayFile::text(r), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->events.size(), r.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        // Compared as bits because == would let a lost sign on zero pass.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->events[i].input.position.x),
                  std::bit_cast<std::uint32_t>(r.events[i].input.position.x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->events[i].input.position.y),
                  std::bit_cast<std::uint32_t>(r.events[i].input.position.y));
    }
}

// Writing pads to 16 digits, while reading takes 1 to 16: "2a" is 2 * 16 + 10 = 42. Refused are
// the empty text, a prefix, a sign, a trailing space, other letters, and a 17th digit, which no
// longer fits 64 bits.
TEST(ReplayFile, HexNumbers) {
    EXPECT_EQ(ReplayFile::hex(0), "0000000000000000");
    EXPECT_EQ(ReplayFile::hex(0xfedcba9876543210ull), "fedcba9876543210");
    EXPECT_EQ(ReplayFile::fromHex("fedcba9876543210"), 0xfedcba9876543210ull);
    EXPECT_EQ(ReplayFile::fromHex("2a"), 42u);
    for (const char* bad : {"", "0x2a", "-1", "12345678901234567", "ghij", "2a "})
        EXPECT_FALSE(ReplayFile::fromHex(bad)) << bad;
}

// One way to spoil the good file, and the reason expected for it. `name` becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct BadFile {
    std::string name;
    std::string from;  // replaced once in the good file ("" : the whole file becomes `to`)
    std::string to;
    std::string message;  // part of the reason
};

std::string replaced(const BadFile& c) {
    std::string text = ReplayFile::text(sample());
    if (c.from.empty()) return c.to;
    // Only the first match is changed, so `from` must be long enough to hit the right line:
    // {"f":60,"hash" finds the hash at frame 60 and not the two events there.
    const auto at = text.find(c.from);
    // When the sample has changed and `from` is gone, `replace` would throw on npos. This text is
    // no replay either, so the row fails on its message and shows that it needs updating.
    if (at == std::string::npos) return "<" + c.from + " is not in the sample>";
    return text.replace(at, c.from.size(), c.to);
}

class BadReplay : public ::testing::TestWithParam<BadFile> {};

// Both halves matter: a file refused for another reason than the row's own fails on the message.
TEST_P(BadReplay, IsRefusedWithTheLineAndWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(ReplayFile::parse(replaced(GetParam()), &error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The sample's last line exactly as written, with its line break and the hash 0xabcdef padded to
// 16 digits. It must follow `frames`, `finalHash` and `summary` in `sample()`, or the three rows
// that search for it find nothing.
const std::string kEnd =
    "{\"end\":{\"frames\":150,\"hash\":\"0000000000abcdef\",\"summary\":\"level=5 result=won "
    "score=250 time=146.3 kills=50\"}}\n";

// Rows with an empty `from` give the whole file; the others change one thing in the sample, so the
// reason can come only from that change. Many sit just past a limit: level 51 of 50, drone 12
// where 11 is the last, an event at frame 151 of 150, a hash at 61 instead of 60. In framesGoBack,
// 59 becomes 0 right after an event at frame 1. The number 3000000000 is whole but above
// 2147483647, the most a 32-bit int holds. A new row needs a `from` that occurs in the sample's
// text.
INSTANTIATE_TEST_SUITE_P(
    Table, BadReplay,
    ::testing::Values(
        BadFile{"empty", "", "", "the file is empty"},
        BadFile{"notJson", "", "PK\x03\x04 zip bytes\n", "line 1: this is not a replay file"},
        BadFile{"otherJson", "", "{\"format\":1}\n", "line 1: this is not a replay file"},
        BadFile{"newerFormat", "\"format\":1", "\"format\":2",
                "line 1: the replay is format 2; this build reads format 1"},
        BadFile{"formatAsText", "\"format\":1", "\"format\":\"1\"",
                "line 1: the header \"format\" must be a whole number"},
        BadFile{"buildWithSpaces", "0123456789abcdef\"", "0123 abc\"",
                "line 1: the header's game version and build id must be letters"},
        BadFile{"onlyTheHeader", "",
                "{\"replay\":\"nebula-drones\",\"format\":1,\"game\":\"1\",\"build\":\"b\",\"autoplay\":false}\n",
                "the replay ends before its start and progress lines"},
        BadFile{"cutMidLine", kEnd, "{\"end\":{\"frames\":15", "cut short: its last line is incomplete"},
        BadFile{"cutAtALine", kEnd, "", "the replay is cut short: no end line"},
        BadFile{"moreAfterTheEnd", kEnd, kEnd + "{\"f\":3,\"e\":\"cancel\"}\n", "there is more after the end line"},
        BadFile{"negativeFrame", "{\"f\":59,", "{\"f\":-5,",
                "an event \"f\" must be a whole number from 0 to 5184000, got -5"},
        BadFile{"fractionalFrame", "{\"f\":59,", "{\"f\":59.5,", "an event \"f\" must be a whole number"},
        BadFile{"hugeFrame", "{\"f\":59,", "{\"f\":1e30,", "an event \"f\" must be a whole number"},
        BadFile{"framesGoBack", "{\"f\":59,", "{\"f\":0,", "the event's frame 0 comes before the last one's, 1"},
        BadFile{"eventAfterTheEnd", "{\"f\":100,", "{\"f\":151,",
                "an event at frame 151 comes after the end, frame 150"},
        BadFile{"overflowingNumber", "\"x\":-3.5", "\"x\":1e999", "not a JSON object"},
        BadFile{"farCoordinate", "\"x\":-3.5", "\"x\":-3.5e7", "an event \"x\" must be a number from -1e+06 to 1e+06"},
        BadFile{"coordinateAsText", "\"x\":-3.5", "\"x\":\"left\"", "an event \"x\" must be a number"},
        BadFile{"fingerOverflow", "\"id\":1,\"x\":270.1,\"y\":288", "\"id\":3000000000,\"x\":270.1,\"y\":288",
                "an event \"id\" must be a whole number"},
        BadFile{"unknownEvent", "\"e\":\"cancel\"", "\"e\":\"jump\"",
                "must be one of down, move, up, cancel, key, text"},
        BadFile{"unknownKey", "\"key\":\"Backspace\"", "\"key\":\"F13\"", "must be one of Space, Escape"},
        BadFile{"emptyText", "\"text\":\"Ada \xf0\x9f\x9a\x80\"", "\"text\":\"\"", "an event types no text"},
        BadFile{"hugeText", "\"text\":\"Ada \xf0\x9f\x9a\x80\"", "\"text\":\"" + std::string(5000, 'a') + "\"",
                "an event \"text\" is 5000 bytes; at most 4096 are read"},
        BadFile{"hashOffTheSecond", "{\"f\":60,\"hash\"", "{\"f\":61,\"hash\"",
                "a hash comes every 60 frames, in order"},
        BadFile{"hashNotHex", "\"hash\":\"000000000000002a\"", "\"hash\":\"zz\"",
                "the hash must be 1 to 16 hex digits"},
        BadFile{"zeroRandom", "\"random\":[\"9e3779b97f4a7c15\",\"0000000000000003\"]", "\"random\":[\"0\",\"0\"]",
                "line 2: the start \"random\" is all zero"},
        BadFile{"levelOutside", "\"level\":5", "\"level\":51",
                "line 2: the start \"level\" must be a whole number from 1 to 50"},
        BadFile{"droneOutside", "\"number\":3", "\"number\":12",
                "the start's drone \"number\" must be a whole number from 0 to 11"},
        BadFile{"negativeTime", "\"time\":27.88333333333303", "\"time\":-1",
                "the start's clock \"time\" must be a number"},
        BadFile{"wildTimeScale", "\"timeScale\":1.0", "\"timeScale\":1e9",
                "the start's clock \"timeScale\" must be a number"},
        BadFile{"badWallClock", "\"wallClock\":\"2027-01-05T10:00:00.5000000+01:00\"", "\"wallClock\":\"yesterday\"",
                "the start \"wallClock\" must be a date and time"},
        BadFile{"adStockWithoutAds", "\"ads\":\"ready\"", "\"ads\":\"absent\"", "the start has an ad stock but no ads"},
        BadFile{"powerOutside", "\"power\":7", "\"power\":10",
                "the start \"power\" must be a whole number from 1 to 9"},
        BadFile{"tooManyFingerStates", "\"state\":1", "\"state\":4",
                "a held finger \"state\" must be a whole number from 0 to 3"},
        BadFile{"coinsOverflow", "\"coins\":123456", "\"coins\":3000000000",
                "line 3: the stored \"coins\" must be a whole number"},
        BadFile{"coinsAsText", "\"coins\":123456", "\"coins\":\"lots\"", "the stored \"coins\" must be a whole number"},
        BadFile{"coinsAsFraction", "\"coins\":123456", "\"coins\":1.5", "the stored \"coins\" must be a whole number"},
        BadFile{"rankAsNumber", "\"PlayerRank\":\"Cadet \xc3\xa9toile\"", "\"PlayerRank\":7",
                "the stored \"PlayerRank\" must be text"},
        BadFile{"shortRow", "\"powerUps\":[1,0,2]", "\"powerUps\":[1,0]",
                "the row \"powerUps\" must be a list of 3 numbers"},
        BadFile{"summaryWithEscapes", "\"summary\":\"level=5 ", "\"summary\":\"\\u001b[2Jlevel=5 ",
                "the end \"summary\" must be printable text"},
        BadFile{"endWithoutHash", "\"hash\":\"0000000000abcdef\",", "", "the end has no \"hash\""}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// Damage of any kind (bytes changed, lines cut short, doubled or dropped, deep nesting) gives
// a replay or a reason, never a crash.
TEST(ReplayFile, DamagedFilesNeverCrashTheReader) {
    const std::string good = ReplayFile::text(sample());
    // A fixed seed makes the damage repeatable, so a failing round can be run again.
    std::uint64_t seed = 12345;
    // A linear congruential generator giving a number from 0 to n - 1. It drops the low 33 bits,
    // which vary least in such a generator. `n` must not be 0, which holds because each round
    // draws from the full, non-empty text.
    const auto next = [&seed](std::uint64_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>((seed >> 33) % n);
    };
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        // Each round starts again from the good text, so damage does not pile up. The four kinds
        // take turns, 750 rounds each.
        std::string t = good;
        switch (i % 4) {
            case 0:
                for (int k = 0; k < 3; ++k) t[next(t.size())] = static_cast<char>(next(256));
                break;
            case 1: t.resize(next(t.size())); break;
            case 2: {
                const std::size_t at = next(t.size());
                // Repeats up to 199 bytes in place, which may double part of a line or several
                // lines; `substr` stops at the end of the text.
                t.insert(at, t.substr(at, next(200)));
                break;
            }
            case 3: t.erase(next(t.size()), next(300)); break;
        }
        // New in each round, so a reason found in it was given by this very call.
        std::string error;
        if (!ReplayFile::parse(t, &error)) {
            ++refused;
            EXPECT_FALSE(error.empty());
        }
    }
    // Some damage leaves a readable replay, such as a digit changed to another or an erase of 0
    // bytes, so not every round can be refused. Two kinds make up 1500 rounds at most, so passing
    // this bound takes refusals from at least three of them.
    EXPECT_GT(refused, 1500);
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    std::string error;
    EXPECT_FALSE(ReplayFile::parse(good.substr(0, good.find('\n') + 1) + deep + "\n", &error));
    EXPECT_NE(error.find("line 2: "), std::string::npos) << error;
}

// A key another build's table has is nothing this build's level reads: it is skipped, not refused.
TEST(ReplayFile, StoredKeysOfAnotherBuildAreSkipped) {
    std::string text = ReplayFile::text(sample());
    const std::string coins = "\"coins\":123456";
    // The unknown key holds a list, a type none of the sample's stored values has, so it must be
    // skipped before its type is checked. "coins" stays in place to show that the rest of the line
    // is still read.
    text.replace(text.find(coins), coins.size(), coins + ",\"someFutureKey\":[1,2],\"PlayerName\":\"Ada\"");
    std::string error;
    const auto back = ReplayFile::parse(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->start.store.count("someFutureKey"), 0u);
    EXPECT_EQ(back->start.store.count("PlayerName"), 0u) << "the name is never restored";
    EXPECT_EQ(back->start.store.count("coins"), 1u);
}

class ReplayFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart. `remove_all` then
        // clears what an earlier run with the same id may have left.
        dir = fs::temp_directory_path() / ("nebula_replayfile_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ReplayFiles, SavedWholeAndLoadedBack) {
    std::string error;
    ASSERT_TRUE(ReplayFile::save(sample(), dir / "r.jsonl", &error)) << error;
    const auto back = ReplayFile::load(dir / "r.jsonl", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->summary, sample().summary);
    // `save` does not make missing parent folders; it fails and gives a reason.
    EXPECT_FALSE(ReplayFile::save(sample(), dir / "missing" / "r.jsonl", &error));
    EXPECT_FALSE(error.empty());
}

// Only a regular file of a sane size is read: a folder, a FIFO (which would block a reader) or
// a file larger than any replay are refused before a byte is read.
TEST_F(ReplayFiles, OnlyAPlainFileOfASaneSizeIsRead) {
    // Opening a FIFO for reading waits until someone opens it for writing, and nobody does here,
    // so a `load` that opened the file before looking at its type would hang the test.
    const fs::path fifo = dir / "fifo.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = dir / "huge.jsonl";
    { std::ofstream(huge) << ReplayFile::text(sample()); }
    // One byte over the limit is the smallest size that must be refused.
    fs::resize_file(huge, ReplayFile::kMaxBytes + 1);  // sparse: nothing is written
    struct Case {
        fs::path path;
        std::string message;
    };
    for (const Case& c :
         {Case{dir, "it is not a regular file (a folder)"}, Case{fifo, "it is not a regular file (a FIFO)"},
          Case{huge, "it is larger than the 64 MiB a replay may hold"},
          Case{dir / "none.jsonl", "it cannot be read (No such file or directory)"}}) {
        std::string error;
        EXPECT_FALSE(ReplayFile::load(c.path, &error));
        // The whole message is compared, with the path in front, so a refusal for another reason,
        // such as the huge file failing as bad JSON, does not pass.
        EXPECT_EQ(error, c.path.string() + ": " + c.message);
    }
}

}  // namespace
