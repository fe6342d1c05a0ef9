"""Small builders for the JSON of scene objects and engine components, so that a field rename in
the engine is a one-line change here."""


def r3(v, nd=3):
    return [round(float(c), nd) for c in v]


def obj(name, components=None, children=None, position=None, rotation=None, scale=None, tag=None, layer=None,
        active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if position is not None:
        t["position"] = r3(position)
    if rotation is not None:
        t["rotation"] = r3(rotation, 2)
    if scale is not None:
        t["scale"] = r3(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def place(template, name=None, position=None, rotation=None, overrides=None, active=None, tag=None):
    o = {"template": template}
    if name:
        o["name"] = name
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if position is not None:
        t["position"] = r3(position)
    if rotation is not None:
        t["rotation"] = r3(rotation, 2)
    if t:
        o["transform"] = t
    if overrides:
        o["overrides"] = overrides
    return o


def ref(path, component=None):
    out = {"ref": path}
    if component:
        out["component"] = component
    return out


def asset(name):
    return {"asset": name}


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": r3(size), "center": r3(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def rigid_body(mass, drag=0.0, angular_drag=0.05, kinematic=False):
    c = {"type": "RigidBody", "mass": mass, "drag": drag, "angularDrag": angular_drag}
    if kinematic:
        c["isKinematic"] = True
    return c


def camera(fov=60.0, depth=0.0, far=900.0, near=0.3, enabled=True, orthographic=False, size=5.0, rect=None,
           culling_mask=None, clear="Skybox", cull_distances=None):
    c = {"type": "Camera", "fieldOfView": fov, "depth": depth, "nearClipPlane": near, "farClipPlane": far,
         "clearFlags": clear}
    if not enabled:
        c["enabled"] = False
    if orthographic:
        c["orthographic"] = True
        c["orthographicSize"] = size
    if rect is not None:
        c["rect"] = rect
    if culling_mask is not None:
        c["cullingMask"] = culling_mask
    if cull_distances is not None:
        c["layerCullDistances"] = cull_distances
    return c


def scenery(pieces, materials, static=True, collide=True, shadows=True):
    return {"type": "SceneryBatch", "materials": [asset(m) for m in materials], "pieces": pieces,
            "isStatic": static, "collide": collide, "castShadows": shadows}


def piece(shape, position, size, material, rotation=(0, 0, 0), uv=0.0, solid=True):
    p = {"shape": shape, "position": r3(position), "size": r3(size), "material": material}
    if any(abs(a) > 1e-6 for a in rotation):
        p["rotation"] = r3(rotation, 2)
    if uv:
        p["uvMetres"] = uv
    if not solid:
        p["solid"] = False
    return p


# UI -------------------------------------------------------------------------------------------

def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def text(value, size=32, bold=False, align="MiddleCenter", color=(1, 1, 1, 1), effect="Outline"):
    return {"type": "Text", "text": value, "fontSize": size, "fontStyle": "Bold" if bold else "Normal",
            "alignment": align, "color": list(color), "effect": effect, "effectColor": [0, 0, 0, 0.8]}


def image(color):
    return {"type": "Image", "color": list(color)}
