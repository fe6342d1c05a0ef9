#pragma once
// Physic materials and terrain data as assets, so that scenes and templates can name them:
//
//   physicMaterials/Grass.json   {"dynamicFriction": 0.4, "staticFriction": 0.5, "bounciness": 0,
//                                 "frictionCombine": "Average", "bounceCombine": "Average"}
//     The material's name is the file's own name ("Grass") unless the file gives "name".
//   terrains/Hills.json          {"size": [200, 30, 200], "heightmapWidth": 65, "heightmapLength": 65,
//                                 "heights": [[...row z = 0, x = 0..64...], ...],   // 0..1 of size.y
//                                 "layers": [{"name": "grass", "diffuseTexture": "textures/grass",
//                                             "tileSize": [15, 15]}, ...],
//                                 "alphamapWidth": 64, "alphamapHeight": 64,
//                                 "alphamap": [[w0, w1, ...] per cell, row by row]}
//     Every key is optional; a missing alpha map weighs layer 0 fully.
//
// The physics world registers these loaders when it is created; code that loads scenes before
// any physics exists calls RegisterPhysicsAssetLoaders itself.
namespace engine {

class AssetDatabase;

void RegisterPhysicsAssetLoaders(AssetDatabase& assets);

}  // namespace engine
