#pragma once

#include "audio/Pcm.h"

namespace audio {

// The game's sound effects, each made from scratch on every call (same result each time).
// Peaks are set per effect so they balance: frequent sounds quiet, big bangs loud.

// Combat sounds.
Pcm shot();           // the drone's laser blip, heard about five times a second
Pcm hit();            // a bullet striking an enemy
Pcm explosion();      // an enemy blowing up
Pcm bossExplosion();  // a longer, layered blast for a boss
Pcm bossWarning();    // the alarm siren before a boss
Pcm bomb();           // a Patty, Mayyo or Burger bomb going off: a deep thump

// Menu and reward sounds.
Pcm pickup();  // collecting a power-up
Pcm coin();    // collecting or spending coins
Pcm click();   // a button press
Pcm win();     // short jingle for a won level
Pcm lose();    // falling tune for a lost level
Pcm unlock();  // a new drone or level unlocked
Pcm revive();  // the drone coming back
Pcm offer();   // a soft chime when a reward is on offer

}  // namespace audio
