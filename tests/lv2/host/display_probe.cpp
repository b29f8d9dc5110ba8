// The counting stand-ins for the display and font libraries' entry points.
#include "lv2/host/display_probe.h"

#include <atomic>

namespace {

std::atomic<int> connections{0};
std::atomic<int> rasterizerStarts{0};

}  // namespace

// Stand-ins with the libraries' C signatures (pointers kept opaque): a call is counted and
// fails, as with no display and no fonts.
extern "C" __attribute__((visibility("default"))) void* xcb_connect(const char*, int*) {
  connections.fetch_add(1);
  return nullptr;
}

extern "C" __attribute__((visibility("default"))) int FT_Init_FreeType(void**) {
  rasterizerStarts.fetch_add(1);
  return 1;
}

namespace corvan::lv2::testing {

int DisplayConnections() { return connections.load(); }
int FontRasterizerStarts() { return rasterizerStarts.load(); }

}  // namespace corvan::lv2::testing
