// The editor's parameters backed by the host's control ports: edits leave as plain values on
// the right port between touches, and the host's port events set what the panel shows.
#include "lv2/ui/port_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/param/builder.h"

namespace corvan::lv2::ui {
namespace {

// One call as the host receives it. The defaulted comparison lets a test check a whole sequence at
// once, order included.
struct sent {
  char kind;  // 'w' write, '+' touch on, '-' touch off
  uint32_t port;
  float value;
  friend bool operator==(const sent&, const sent&) = default;
};

class PortParametersTest : public ::testing::Test {
 protected:
  static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                    const void* buffer) {
    // A failed ASSERT returns from this callback before anything is logged, so a value of the
    // wrong size is never read as a float.
    ASSERT_EQ(size, sizeof(float));
    ASSERT_EQ(protocol, 0u);
    static_cast<PortParametersTest*>(controller)
        ->log.push_back({'w', port, *static_cast<const float*>(buffer)});
  }
  static void touch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed) {
    static_cast<PortParametersTest*>(handle)->log.push_back({grabbed ? '+' : '-', port, 0});
  }

  // Pairs each parameter with its port: ID 0 with port 4 and ID 2 with port 6, so mixing up IDs
  // and ports shows in the log. The fixture itself is the controller, which is how the static
  // callbacks find the log.
  portParameters ports(bool withTouch) {
    return portParameters({{4, t60}, {6, algorithm}},
                          {&write, this, withTouch ? &touchFeature : nullptr});
  }

  std::shared_ptr<param::Parameter> t60 =
      param::New(0, "T60").Range(10, 5000).Default(500).Unit("ms").Build();
  std::shared_ptr<param::Parameter> algorithm =
      param::Choice(2, "Algorithm",
                    {{0, "A", {}}, {1, "B", {}}, {2, "C", {}}, {3, "D", {}}, {4, "E", {}}})
          .Build();
  // A member, because the object built by ports() receives its address and uses it for later
  // edits.
  LV2UI_Touch touchFeature{this, &touch};
  std::vector<sent> log;
};

TEST_F(PortParametersTest, AnEditIsThePlainValueOnItsPortBetweenTouches) {
  // Normalized values are turned into plain ones before sending. T60 runs from 10 to 5000, so 1
  // sends 5000 and 0 sends 10; the five algorithms make 0.5 the option 2, and 7 is limited to 1,
  // which is option 4.
  const struct {
    bool withTouch;
    uint32_t id;
    double normalized;
    std::vector<sent> expected;
  } cases[] = {
      {true, 0, 1, {{'+', 4, 0}, {'w', 4, 5000}, {'-', 4, 0}}},
      {true, 2, 0.5, {{'+', 6, 0}, {'w', 6, 2}, {'-', 6, 0}}},
      {true, 2, 7, {{'+', 6, 0}, {'w', 6, 4}, {'-', 6, 0}}},  // clamped to the last option
      {false, 0, 0, {{'w', 4, 10}}},                          // a host without touch
  };
  for (const auto& c : cases) {
    log.clear();
    const portParameters access = ports(c.withTouch);
    // An Error is true when it holds a failure, so EXPECT_FALSE means the call succeeded.
    EXPECT_FALSE(access.BeginEdit(c.id));
    EXPECT_FALSE(access.PerformEdit(c.id, c.normalized));
    EXPECT_FALSE(access.EndEdit(c.id));
    EXPECT_EQ(log, c.expected) << c.id << " " << c.normalized;
  }
}

TEST_F(PortParametersTest, UnknownIdsAndNonNumbersSendNothing) {
  const portParameters access = ports(true);
  // No parameter has ID 3, so each step of the edit has to report an error, and no touch may be
  // sent either.
  EXPECT_TRUE(access.BeginEdit(3));
  EXPECT_TRUE(access.PerformEdit(3, 0.5));
  // ID 0 is known, so here the value alone is the reason for the refusal.
  EXPECT_TRUE(access.PerformEdit(0, std::nan("")));
  EXPECT_TRUE(access.EndEdit(3));
  EXPECT_EQ(access.Normalized(3), (std::pair<double, bool>{0, false}));
  EXPECT_TRUE(log.empty());
}

TEST_F(PortParametersTest, PortEventsSetTheShownValueInRange) {
  const float infinity = std::numeric_limits<float>::infinity();
  // Finite values are clamped, 99999 to 5000 and -3 to 10, but infinity is refused like NaN
  // instead of becoming the maximum. Port 5 lies between the two mapped ports and belongs to
  // neither.
  const struct {
    uint32_t port;
    float plain;
    bool taken;
    double t60Plain;
  } events[] = {
      {4, 600, true, 600},       {4, 99999, true, 5000},
      {4, -3, true, 10},         {4, std::nanf(""), false, 500},
      {4, infinity, false, 500}, {5, 700, false, 500},
      {0, 700, false, 500},  // an audio port
  };
  for (const auto& e : events) {
    // The parameter outlives each round, so it is put back to 500; a refused event is then
    // recognised by 500 still being there.
    t60->SetPlain(500);
    const portParameters access = ports(true);
    EXPECT_EQ(access.SetPortValue(e.port, e.plain), e.taken) << e.port << " " << e.plain;
    EXPECT_DOUBLE_EQ(t60->GetPlain(), e.t60Plain) << e.port << " " << e.plain;
    // The value is read from the shared parameter, so what the editor sees follows a port event at
    // once.
    EXPECT_DOUBLE_EQ(access.Normalized(0).first, t60->GetNormalized());
  }
  EXPECT_TRUE(log.empty()) << "a host's value is never sent back";
}

}  // namespace
}  // namespace corvan::lv2::ui
