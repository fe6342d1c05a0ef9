#pragma once
// The menu music while an ad runs: paused when an ad starts, played again when it ends. The
// game's menu SoundManager is looked up among the loaded objects at each use (it may come and
// go with scenes); without one, ads run and only the music control is skipped.
namespace engine {
class World;
}

// play = false pauses the menu music, true plays it again. False when no menu SoundManager is loaded.
bool ToggleMenuMusicForAds(engine::World& world, bool play);
