/*
 * Logs listener failures under the name of the component delivering the event. ListenerScope swaps
 * its name in and puts the previous one back when destroyed, so scopes can nest.
 */
#include "engine/ui/UIEvent.h"

#include "engine/core/Log.h"

namespace engine::detail {
namespace {
std::string& Where() {
    static std::string w;
    return w;
}
}  // namespace

ListenerScope::ListenerScope(std::string where) : previous_(std::move(Where())) { Where() = std::move(where); }
ListenerScope::~ListenerScope() { Where() = std::move(previous_); }

void LogListenerFailure(const std::string& what) {
    const std::string& w = Where();
    Log::Error((w.empty() ? std::string("UI event listener") : w + " listener") + " failed: " + what);
}

}  // namespace engine::detail
