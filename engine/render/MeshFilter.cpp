#include "engine/render/MeshFilter.h"
