#pragma once
// A self-creating singleton reserved for the idle MREC; it has no behaviour of its own.

#include "platform/generic_singleton_class.hpp"

namespace parkour {

class IdleMrecManager : public GenericSingletonClass<IdleMrecManager> {};

}  // namespace parkour
