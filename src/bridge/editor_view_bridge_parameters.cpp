// The parameter access of an editor: the instance's EditorParameters behind the framework's
// EditorParameterAccess interface, which is all the editor contract may know of the bridge.
#include "bridge/controller_editor_parameters.h"
#include "bridge/editor_view_bridge.h"

namespace corvan::bridge {
namespace {

class editorParameterAccess final : public plugin::EditorParameterAccess {
 public:
  explicit editorParameterAccess(const std::shared_ptr<componentWrapper>& wrapper)
      : parameters_(wrapper) {}

  std::pair<double, bool> Normalized(uint32_t id) const override {
    return parameters_.Normalized(id);
  }
  Error BeginEdit(uint32_t id) const override { return parameters_.BeginEdit(id); }
  Error PerformEdit(uint32_t id, double normalized) const override {
    return parameters_.PerformEdit(id, normalized);
  }
  Error EndEdit(uint32_t id) const override { return parameters_.EndEdit(id); }

 private:
  EditorParameters parameters_;
};

}  // namespace

std::shared_ptr<const plugin::EditorParameterAccess> editorParametersFor(
    const std::shared_ptr<componentWrapper>& wrapper) {
  return std::make_shared<editorParameterAccess>(wrapper);
}

}  // namespace corvan::bridge
