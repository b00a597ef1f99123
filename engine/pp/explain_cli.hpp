// The explain switches of the vx driver: --explain[=LINE[-LINE]|json] and
// --why-not=WORD LINE.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "pp/explain.hpp"

namespace vx {

struct ExplainSwitches {
  std::optional<ExplainRequest> request;  // set when explaining
  std::string error;                      // a malformed switch
};

// Takes the explain switches (and the LINE after --why-not=WORD) out of args.
ExplainSwitches takeExplainSwitches(std::vector<std::string>& args);

// The driver (VX_MAIN) on args, preprocessing only, with the report of the
// requested lines written to out; the driver's messages and console output
// go to stderr. Returns the exit status: 1 when the file could not be read.
int explainMain(const std::vector<std::string>& args, const ExplainRequest& request, std::FILE* out);

}  // namespace vx
