#pragma once
// A self-creating singleton reserved for the limited-interstitial tier; it has no behaviour of its own.

#include "platform/generic_singleton_class.hpp"

namespace parkour {

class LowIntersititialManager : public GenericSingletonClass<LowIntersititialManager> {};

}  // namespace parkour
