// The runtime's public interface.
#pragma once

#include "xrt/error.hpp"
#include "xrt/macro.hpp"
#include "xrt/memvar.hpp"
#include "xrt/object.hpp"
#include "xrt/settings.hpp"
#include "xrt/symbol.hpp"
#include "xrt/value.hpp"
#include "xrt/vm.hpp"
