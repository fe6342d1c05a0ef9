/*
 * Exposes the mesh to reflection on top of Component's own fields.
 */
#include "engine/render/MeshFilter.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT(engine::MeshFilter) {
  type.Base<engine::Component>().Field("mesh", &engine::MeshFilter::mesh);
}
