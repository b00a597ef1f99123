// Class and interface identifiers: comparison and the registry's text form
// "{9D63E5D3-0466-4837-874B-ED5DB6A27394}".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tarrow/tarrow.h"

namespace tarrow {

bool sameGuid(const GUID& a, const GUID& b);
// Upper-case hexadecimal digits in braces.
std::string guidToString(const GUID& g);
// The braced form in either letter case; nullopt for anything else.
std::optional<GUID> guidFromString(std::string_view text);

}  // namespace tarrow
