// The library's start-up: the product registers itself while the library is being loaded,
// before the loader hands the library to the host.
#include "tovra/product/tovra_reverb_class.h"

namespace {

[[maybe_unused]] const bool registered = [] { return !tovra::product::product().MustRegister(); }();

}  // namespace
