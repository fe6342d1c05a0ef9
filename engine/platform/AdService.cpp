/*
 * Gives ad results readable names and starts the ad service that has no network, which only logs
 * the game and mode.
 */
#include "engine/platform/AdService.h"

#include "engine/core/Log.h"
#include "engine/platform/NoAdService.h"

namespace engine {

const char* ToString(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "Failed";
    case ShowResult::Skipped:
      return "Skipped";
    case ShowResult::Finished:
      return "Finished";
  }
  // A value matching no case above reads as a failure.
  return "Failed";
}

void NoAdService::Initialize(const std::string& gameId, bool testMode) {
  Log::Info("ads: no ad network on this platform (game {}{}); run with --ads simulated to see ads", gameId,
            testMode ? ", test mode" : "");
}

}  // namespace engine
