#pragma once
// --journey N: the game played through its menus by the bots, from whatever the save holds
// until level N is won, as a series of daily visits. Each visit is a fresh start of the game
// (a runtime of its own) on the same data folder, its wall clock a day and an hour after the
// visit before (so yesterday's claim, made a moment into its visit, is a whole day old) and
// its seed made from the journey's seed and the visit's number. The number of visits started
// is kept in the save ("botJourneyVisits"), written at the start of each visit, so a journey
// killed at any moment and started again goes on with the next visit.
//
// Lines it prints (each as it happens, so a killed run keeps what it printed):
//   level=N result=won score=S time=T kills=K coins=C gems=G drone=D droneLevel=L items=0,3
//   bought kind=drone id=1 name=HORNET price=500 currency=coins level=2
//   claimed day=2 coins=1000 gems=7           (the daily reward, its pay as the wallet saw it)
//   revived level=N price=5000                (a drone bought back during a level)
//   journey target=N won=W visits=V attempts=A coins=C gems=G drones=0,1 droneLevels=1,0 items=0 end=done
#include <iosfwd>
#include <string>

#include "app/Options.h"
#include "platform/services/WallTime.h"

namespace nebula {

// The first visit's wall clock.
inline constexpr const char* kJourneyStart = "2027-01-04T09:00:00Z";
// A level lost this many times in a row ends the journey (exitcode::kJourneyStalled).
inline constexpr int kJourneyLossLimit = 8;
// Levels played (won or lost) in one visit before it ends at the home screen.
inline constexpr int kJourneyLevelsPerVisit = 3;

// The wall clock and the seed of visit `visit` (1 for the first).
engine::WallTime journeyClock(int visit);
std::uint64_t journeySeed(std::uint64_t seed, int visit);

// Plays the journey; the exit status: 0 when level N was won, exitcode::kTapFailed when a tap
// of the bot missed, exitcode::kJourneyStalled when a level was lost kJourneyLossLimit times in a
// row or a visit played no level, exitcode::kProgressLost when the save could not be written.
int runJourney(const Options& options, std::ostream& out);

}  // namespace nebula
