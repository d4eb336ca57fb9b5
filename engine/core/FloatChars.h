#pragma once
// Floating-point numbers to and from text, culture-free: the shortest text that
// reads back exactly, and a strict reader. std::to_chars and std::from_chars
// where the standard library has them for floats (a desktop); the browser
// build's library has them for integers only, so there the same results come
// from the C library ("%.*e" until the number reads back, strtod/strtof).
#include <charconv>

namespace engine {

std::to_chars_result FloatToChars(char* first, char* last, float value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

// The C library's forms, which the browser build uses; built everywhere so the
// desktop tests hold them to the standard library's results.
namespace portable {
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
}  // namespace portable

}  // namespace engine
