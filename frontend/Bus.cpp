/*
 * Registers every member of Bus by name as a plain record, so a member added to the struct stays
 * unknown to reflection until it gets a Field line here.
 */
#include "frontend/Bus.h"

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT_RECORD(Bus) {
  type.Field("busName", &Bus::busName)
      .Field("busObj", &Bus::busObj)
      .Field("busBody", &Bus::busBody)
      .Field("busGlass", &Bus::busGlass)
      .Field("acceleration", &Bus::acceleration)
      .Field("topSpeed", &Bus::topSpeed)
      .Field("handling", &Bus::handling)
      .Field("braking", &Bus::braking)
      .Field("bus_price", &Bus::bus_price)
      .Field("colors", &Bus::colors)
      .Field("swatchColors", &Bus::swatchColors);
}
