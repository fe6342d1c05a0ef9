/*
 * Registers the marker's root, colour and bone list for reflection, on top of the Behaviour base.
 */
#include "vehicles/IKBoneViewer.h"

#include "engine/reflect/Reflect.h"

BUSGAME_REFLECT(Kestrel::IKBoneViewer) {
  using V = Kestrel::IKBoneViewer;
  type.Base<engine::Behaviour>()
      .Field("rootNode", &V::rootNode)
      .Field("gizmoColor", &V::gizmoColor)
      .Field("childBones", &V::childBones);
}
