#pragma once
// Everything in engine/math in one include.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
