/*
 * Holds the story's texts as four lists, each built at the first call of its function and then
 * shared by reference until the program ends. The lists are tied together by position: a dialogue
 * line names its speaker by index.
 */
#include "scenes/menu/Story.h"

namespace nebula::story {

// The order matters, because dialogue() stores indexes into this list: 2 is BOLT. Append new
// speakers at the end, or renumber the lines.
const std::vector<Speaker>& speakers() {
    static const std::vector<Speaker> all = {
        {"ORIN VALE", "COMMANDER", "story_portrait_0", "voice_commander"},
        {"JUNO KESTREL", "WING LEADER", "story_portrait_1", "voice_wingleader"},
        {"BOLT", "ENGINEER", "story_portrait_2", "voice_engineer"},
    };
    return all;
}

// kIntroLinesBeforeThePilots splits this list after the third line, so a line added or removed
// before that point must change the constant too.
const std::vector<std::string>& introLines() {
    static const std::vector<std::string> lines = {
        "Five bright worlds once turned in the Nebula Reach.",
        "The carrier Lantern and her drone pilots kept all five of them safe.",
        "Then the Gloom Swarm came out of the dark and took them all.",
        "Only the Lantern got away, with the last of its pilots.",
        "Tonight they fly again. And you fly with them.",
        "Drones away!",
    };
    return lines;
}

// Test a speaker for kNarration before using it as an index, since -1 is no entry of speakers().
// The last line is such a case.
const std::vector<Line>& dialogue() {
    static const std::vector<Line> lines = {
        {0, "Welcome aboard the Lantern, pilot. We're all that's left of the fleet."},
        {1, "The Swarm made hives of our five worlds. Each one builds more drones."},
        {2, "If the hives keep building, the Swarm fills the whole sky in a year."},
        {0, "So we free them, world by world, and their people see the sky again."},
        {1, "Stay on my wing. And save the Burger bombs for the big ones!"},
        {kNarration, "First stop: CINDER. Drag to fly; your drone fires on its own."},
    };
    return lines;
}

const std::vector<std::string>& planetNames() {
    static const std::vector<std::string> names = {"CINDER", "AMETHYA", "GLACIA", "VERDANT", "SOLARA"};
    return names;
}

}  // namespace nebula::story
