#pragma once
// What the element scan and the document model share about libxml2: one
// set-up, its messages routed to the log, and the checks made on a text
// before it is parsed.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::xmlsetup {

// The longest attribute value or text a data file may hold. Our data is
// names, numbers and short texts; anything near this is an attack or a fault.
constexpr size_t kMaxValueLength = 64 * 1024;

// Initialises libxml2 once and, on the calling thread, sends its generic and
// structured messages to the log (libxml2 would print them to stderr).
void Init();

// Why the text must not be parsed, or "" when it may: a document type
// declaration (our data never needs one, and its internal subset is where
// entity bombs live).
std::string Refusal(std::string_view text);

}  // namespace engine::xmlsetup
