#pragma once
// The HUD's groups of scene elements: plain designer data, filled from the scene, no behaviour.
// Every element may be left empty; the HUD skips what a scene does not provide.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Kestrel {

using TextRef = engine::Ref<engine::Text>;
using ImageRef = engine::Ref<engine::Image>;
using ObjectRef = engine::Ref<engine::SceneObject>;

// One row of a racer table: the starting grid, the live standings or the results.
struct RacerInfoUI {
  ObjectRef parent;  // the row's root; the live standings show or hide it
  TextRef position;
  TextRef name;
  TextRef vehicleName;  // results in the bus game: passengers picked
  TextRef bestLapTime;
  TextRef totalTime;
};

struct RacingUI {
  TextRef rank;
  TextRef lap;
  TextRef currentLapTime;
  TextRef previousLapTime;
  TextRef bestLapTime;
  TextRef totalTime;
  TextRef countdown;
  TextRef raceInfo;
  TextRef finishedText;
  std::vector<RacerInfoUI> inRaceStandings;  // row 0 = first place
  engine::Color playerColor{0, 1, 0, 1};
  engine::Color normalColor{1, 1, 1, 1};
  TextRef wrongwayText;
  ImageRef wrongwayImage;
};

struct DriftingUI {
  ObjectRef driftPanel;
  TextRef totalDriftPoints;
  TextRef currentDriftPoints;
  TextRef driftMultiplier;
  TextRef driftStatus;
  TextRef goldPoints;
  TextRef silverPoints;
  TextRef bronzePoints;
};

struct VehicleUI {
  TextRef currentSpeed;
  TextRef currentGear;
  ImageRef nitroBar;
  // The nitro gauge as a whole (the bar, its frame and caption): shown only while the player's
  // vehicle has nitro to burn, so that a bus shows no gauge it cannot use.
  engine::Ref<engine::SceneObject> nitroGauge;
  engine::Ref<engine::TextMesh> speedText3D;  // found by the name "3DSpeedText" when empty
  engine::Ref<engine::TextMesh> gearText3D;   // found by the name "3DGearText" when empty
  engine::Ref<engine::RectTransform> needle;
  float minNeedleAngle = -20;
  float maxNeedleAngle = 220;  // also the speed at which the needle would reach full scale
  float rotationMultiplier = 0.85f;
  float needleRotation = 0;  // output: the last needle angle
};

struct DriftResults {
  TextRef totalPoints;
  TextRef driftRaceTime;
  TextRef bestDrift;
  TextRef longestDrift;
  ImageRef gold;
  ImageRef silver;
  ImageRef bronze;
};

struct Rewards {
  TextRef rewardCurrency;
  TextRef rewardVehicle;
  TextRef rewardTrack;
};

}  // namespace Kestrel
