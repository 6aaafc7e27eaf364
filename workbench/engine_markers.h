// The workbench's pattern markers: words a user types in place of characters
// that are awkward in the pattern box ("#换行符" for CR LF, "#引号" and the two
// curly forms for quotation marks). The engine knows nothing of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "workbench/engine_api.h"

namespace workbench {

// The pattern (GBK) with every marker replaced, as UTF-16.
std::u16string SubstituteMarkers(std::string_view pattern);

// Compile with the markers replaced first when `substitute` is set, exactly
// as Regex::Compile otherwise: 1 compiled, 0 not.
int CompileWithMarkers(engine::Regex& regex, std::string_view pattern, uint32_t flags,
                       bool substitute);

}  // namespace workbench
