// Turning what a user types ("T60=800", "Algorithm=JCRev", "Program=Long") into parameter ids
// and normalized values, with the plug-in's own conversions and texts as the authority.
#pragma once

#include <string>
#include <vector>

#include "tools/tovra/plugin_instance.h"

namespace tovra::tool {

// The parameter whose title or short title equals `name`, ignoring case; null when none.
const ParameterDescription* FindParameter(const std::vector<ParameterDescription>& parameters,
                                          const std::string& name);

// The normalized value for `text` in the parameter's own terms. A stepped parameter takes one
// of its value texts (the whole text ignoring case, else a unique best word match, so "JCRev"
// picks 'modified TOVRA "JCRev"') or a step number; a continuous one takes a decimal number
// as a user types it into the editor: a decimal point or comma, then optionally the unit, "k",
// or "s" for a parameter in "ms" ("800", "800ms", "0.8 s", "1,5", "30 %"). Out-of-range
// numbers, foreign units and unknown names are errors, as one line; an unknown name lists the
// valid ones.
std::string ParseParameterValue(const PluginInstance& instance,
                                const ParameterDescription& parameter, const std::string& text,
                                double* normalized);

// The value texts of a stepped parameter as an error lists them; empty for a continuous one.
std::string ValueNames(const PluginInstance& instance, const ParameterDescription& parameter);

// Splits "NAME=VALUE" at the first '='.
bool SplitAssignment(const std::string& text, std::string* name, std::string* value);

// A decimal number with nothing around it; false for anything else, NaN and infinities.
bool ParseNumber(const std::string& text, double* value);

}  // namespace tovra::tool
