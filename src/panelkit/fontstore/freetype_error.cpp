// FreeType reports failures as integers; the text names the call that failed.
#include "panelkit/fontstore/freetype_error.h"

#include "errors/format.h"

namespace corvan::fontstore {

Error freetypeError(std::string_view what, int code) {
  if (code == 0) return {};
  return Errorf("fontstore: %s: FreeType error %d", what, code);
}

}  // namespace corvan::fontstore
