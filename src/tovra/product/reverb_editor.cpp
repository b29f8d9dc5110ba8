// The reverb's editor: two dials and the Algorithm list on the panel toolkit.
#include "framework/param/registry.h"
#include "panelkit/editor/editor.h"
#include "tovra/product/reverb_parameters.h"
#include "tovra/product/reverb_processor.h"
#include "tovra/product/tovra_reverb_class.h"
#include "tovra/tovrapanel/layout.h"

namespace tovra::product {
namespace {

// The list shows the algorithm the engine runs, which can differ from the stepped display's
// rounding exactly at the halves between entries.
double shownAlgorithm(double normalized) {
  return static_cast<double>(algorithmAt(normalized)) / kAlgorithmSteps;
}

}  // namespace

corvan::panelkit::Layout processor::layout() const {
  corvan::panelkit::Common t60;
  t60.ID = t60ID;
  corvan::panelkit::Common mix;
  mix.ID = mixID;
  corvan::panelkit::Common algorithm;
  algorithm.ID = algorithmID;
  algorithm.Value = shownAlgorithm;
  return tovrapanel::Layout(classInfo(retained).Name, {t60, mix}, {algorithm});
}

std::unique_ptr<corvan::plugin::EditorView> processor::CreateEditor(
    const corvan::plugin::EditorContext& context) {
  const corvan::panelkit::RegistrySource source(base.GetParameters());
  return corvan::panelkit::NewEditor(context, source, layout());
}

}  // namespace tovra::product
