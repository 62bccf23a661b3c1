#pragma once
// The game's side of the advertising service: when a full-screen ad closes, the time scale
// is what the level's own pause state says (a level paused during the ad stays paused).
namespace engine {
class Runtime;
}

namespace nebula {

void InstallAdResumeRule(engine::Runtime& runtime);
// 0 while a level is paused, else 1 (menus always run).
float TimeScaleAfterAd();

}  // namespace nebula
