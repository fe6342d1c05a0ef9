/*
 * Defines the destructor where SceneObject is a complete type, which destroying the owned roots
 * requires.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace engine {

Scene::~Scene() = default;

}  // namespace engine
