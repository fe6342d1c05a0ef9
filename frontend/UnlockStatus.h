#pragma once
// The two values a bus's or a level's unlock key holds in the saved preferences. Saved games
// already carry these exact texts, so they never change.
namespace UnlockStatus {

inline constexpr const char* kLocked = "Locked";
inline constexpr const char* kUnlocked = "Unlocked";

}  // namespace UnlockStatus
