#pragma once
// Thrown by a failed data lookup: missing file, broken XML, a strict value that
// does not convert. The engine catches it at the boundary of each callback.
#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
