// Turning what a user types ("T60=800", "Algorithm=JCRev", "Program=Long") into parameter ids
// and normalized values, with the plug-in's own conversions and texts as the authority.
#pragma once

#include <string>
#include <vector>

#include "tovra/plugin_instance.h"

namespace tovra::tool {

// The parameter whose title or short title equals `name`, ignoring case; null when none.
const ParameterDescription* FindParameter(const std::vector<ParameterDescription>& parameters,
                                          const std::string& name);

// The normalized value for `text` in the parameter's own terms. A stepped parameter takes one
// of its value texts (the whole text ignoring case, else a unique best word match, so "JCRev"
// picks 'modified TOVRA "JCRev"') or a step number; a continuous one takes a decimal number
// in its units, optionally followed by the unit ("800", "800ms"). Out-of-range numbers and
// unknown names are errors, as one line.
std::string ParseParameterValue(const PluginInstance& instance,
                                const ParameterDescription& parameter, const std::string& text,
                                double* normalized);

// Splits "NAME=VALUE" at the first '='.
bool SplitAssignment(const std::string& text, std::string* name, std::string* value);

// A decimal number with nothing around it; false for anything else, NaN and infinities.
bool ParseNumber(const std::string& text, double* value);

}  // namespace tovra::tool
