#pragma once

// Announcements to any number of listeners. Each listener is held by the Subscription that
// Subscribe returns and hears every announcement until that object is destroyed, so a window
// that subscribes in its constructor stops listening with its destruction. A listener may end
// its own or another subscription, or subscribe, while it is being told.

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

template <typename... Args>
class Notifier {
    using Listener = std::function<void(Args...)>;
    struct Listeners {
        std::map<int, Listener> byId;
        int nextId = 0;
    };

public:
    class [[nodiscard]] Subscription {
    public:
        Subscription() = default;
        ~Subscription() { End(); }
        Subscription(Subscription&& other) noexcept
            : listeners_(std::move(other.listeners_)), id_(other.id_) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                End();
                listeners_ = std::move(other.listeners_);
                id_ = other.id_;
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

        // Stops the announcements to this listener; nothing when it has ended already.
        void End() {
            if (const std::shared_ptr<Listeners> listeners = listeners_.lock()) {
                listeners->byId.erase(id_);
            }
            listeners_.reset();
        }

    private:
        friend class Notifier;
        Subscription(const std::shared_ptr<Listeners>& listeners, int id)
            : listeners_(listeners), id_(id) {}

        std::weak_ptr<Listeners> listeners_;
        int id_ = 0;
    };

    Subscription Subscribe(Listener listener) {
        const int id = listeners_->nextId++;
        listeners_->byId.emplace(id, std::move(listener));
        return Subscription(listeners_, id);
    }

    // Tells every listener subscribed when the announcement starts and still subscribed when its
    // turn comes, in the order they subscribed.
    void Announce(Args... args) const {
        std::vector<int> ids;
        ids.reserve(listeners_->byId.size());
        for (const auto& [id, listener] : listeners_->byId) {
            ids.push_back(id);
        }
        for (const int id : ids) {
            const auto found = listeners_->byId.find(id);
            if (found == listeners_->byId.end()) {
                continue;
            }
            // A copy: the listener may end its own subscription while it runs.
            const Listener listener = found->second;
            if (listener) {
                listener(args...);
            }
        }
    }

private:
    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
};
