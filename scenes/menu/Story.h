#pragma once
// The story the game's first start tells: the speakers, the intro lines typed over the
// opening's shots, and the dialogue that follows, one line at a time.
#include <string>
#include <vector>

namespace nebula::story {

struct Speaker {
    std::string name;      // on the speaker's card
    std::string role;      // under the name
    std::string portrait;  // picture name
    std::string voice;     // sound name: a burst of radio chatter as the line begins
};

inline constexpr int kNarration = -1;  // a line nobody on screen says

struct Line {
    int speaker;  // index into speakers(), or kNarration
    std::string text;
};

const std::vector<Speaker>& speakers();
// Typed over the opening: the first three while the Reach falls (the first 30 s), the rest
// over the pilots and their launch.
const std::vector<std::string>& introLines();
inline constexpr int kIntroLinesBeforeThePilots = 3;
const std::vector<Line>& dialogue();

// The five worlds, in the order the level map has them.
const std::vector<std::string>& planetNames();

}  // namespace nebula::story
