/*
 * Describes the sky, ambient, fog and sun-disc settings of Environment to the reflection system.
 * Each string is the key that a field is known by, so renaming the C++ member alone leaves the key
 * unchanged.
 */
#include "engine/render/Environment.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT_RECORD(engine::Environment) {
  using engine::Environment;
  type.Field("skyZenith", &Environment::skyZenith)
      .Field("skyHorizon", &Environment::skyHorizon)
      .Field("groundColor", &Environment::groundColor)
      .Field("ambientSky", &Environment::ambientSky)
      .Field("ambientGround", &Environment::ambientGround)
      .Field("ambientIntensity", &Environment::ambientIntensity)
      .Field("fog", &Environment::fog)
      .Field("fogColor", &Environment::fogColor)
      .Field("fogDensity", &Environment::fogDensity)
      .Field("fogStart", &Environment::fogStart)
      .Field("sunDisc", &Environment::sunDisc);
}
