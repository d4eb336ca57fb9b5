/*
 * Writes the error line for a UI event listener that failed.
 */
#include "engine/ui/UnityEvent.h"

#include "engine/core/Log.h"

namespace engine::detail {

void LogListenerFailure(const std::string& what) { Log::Error("UI event listener failed: " + what); }

}  // namespace engine::detail
