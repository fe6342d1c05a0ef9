#pragma once
// What one quality level costs and buys. Levels 0..5 run from "Very Low" to "Ultra"; the game
// reads the level names from project.json and hands the renderer the settings of the chosen one.
#include <string>

namespace engine {

struct QualitySettings {
  std::string name = "High";
  bool shadows = true;
  int shadowResolution = 2048;   // square shadow map side in texels
  float shadowDistance = 60.0f;  // metres from the camera that get shadows
  int shadowKernel = 3;          // texels a side the shadow edge is filtered over: 1 = hard, 2..5 softer
  int msaaSamples = 2;           // 0 or 1 = none; software rasterisers get one FXAA pass instead
  float renderScale = 1.0f;      // 3D resolution relative to the window
  bool reflections = true;       // planar reflections render at all
  int pixelLightCount = 2;       // point lights lit per pixel (the sun always is)
  float lodBias = 1.0f;          // multiplies the draw distance of small objects
  float anisotropy = 4.0f;       // texture filtering at grazing angles (the road ahead); 1 = off
  // Lay down depth before shading, so that every pixel is shaded once: on a software rasteriser
  // this pays only where shading is dear (wide shadow filters); elsewhere the second pass over the
  // geometry costs more than the overdraw it saves.
  bool depthPrepass = false;
  // The 3D resolution on a software rasteriser (0: renderScale). It shades every pixel on the
  // CPU, so a level meant to run smoothly there draws the 3D view smaller and scales it up; the
  // HUD stays at the window's resolution.
  float softwareRenderScale = 0.0f;
  // The shadow map's side on a software rasteriser (0: shadowResolution). Drawing the casters
  // into the map is a fixed cost of every frame there, whatever the 3D resolution.
  int softwareShadowResolution = 0;

  int ShadowResolution(bool softwareRasteriser) const {
    return softwareRasteriser && softwareShadowResolution > 0 ? softwareShadowResolution : shadowResolution;
  }

  static constexpr int kLevelCount = 6;
  // The built-in table; out-of-range levels clamp.
  static QualitySettings Level(int level);
};

}  // namespace engine
