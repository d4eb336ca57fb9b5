#pragma once
// A list of listeners called in the order they were added. Each listener runs
// inside the failure boundary: one that throws is logged and the rest still run.
#include <functional>
#include <string>
#include <vector>

namespace engine {

namespace detail {
void LogListenerFailure(const std::string& what);
// Names the component whose event is being delivered, for the failure log line.
class ListenerScope {
public:
    explicit ListenerScope(std::string where);
    ~ListenerScope();
    ListenerScope(const ListenerScope&) = delete;
    ListenerScope& operator=(const ListenerScope&) = delete;

private:
    std::string previous_;
};
}  // namespace detail

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    // The id can be passed to RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) { listeners_.erase(it); return; }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int GetListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        auto copy = listeners_;  // listeners may add or remove listeners
        for (auto& [id, fn] : copy) {
            try {
                fn(args...);
            } catch (const std::exception& e) {
                detail::LogListenerFailure(e.what());
            } catch (...) {
                detail::LogListenerFailure("unknown exception");
            }
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

}  // namespace engine
