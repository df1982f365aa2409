// The parts of the sample pet, a hedgehog. Unless a part says otherwise, its origin is the ground between the feet.
#pragma once

#include "support/shape_builder.h"

namespace pet {

/// The height of the eyes, which are drawn about their own origin so that they can close.
inline constexpr double kEyeLevel = -90;

/// A disc that fades out, to be flattened.
swf::Shape shadow();
swf::Shape feet();
swf::Shape quills();
/// With the ears, the cheeks and the nose.
swf::Shape body();
swf::Shape openEyes();
swf::Shape smilingEyes();
swf::Shape smile();
swf::Shape laugh();
/// About its shoulder, pointing down.
swf::Shape paw();
/// About its middle.
swf::Shape heart();
/// The origin is the tip of its tail, and `box` the part that holds the text.
swf::Shape speechBubble(const swf::Box& box);

}  // namespace pet
