#pragma once

#include <algorithm>
#include <vector>

#include "framework/foundation/core/Singleton.h"

namespace foundation {

template <typename Event>
class Document;

// Told of every change of the program's Document. A listener registers itself
// with the Document that exists when it is made, and leaves it when destroyed.
template <typename Event>
class DocumentListener {
public:
    DocumentListener() {
        if (auto* document = Document<Event>::instance()) {
            document->add_listener(this);
        }
    }
    virtual ~DocumentListener() {
        if (auto* document = Document<Event>::instance()) {
            document->remove_listener(this);
        }
    }
    DocumentListener(const DocumentListener&) = delete;
    DocumentListener& operator=(const DocumentListener&) = delete;

    virtual void on_document_refresh(const Event&) {}
};

// A program's data model: one instance, and listeners told of each change in
// the order they registered. Listeners may register or unregister listeners
// (themselves included) while being told: removed ones are not called any
// more, added ones are told from the next event on.
template <typename Event>
class Document : public Singleton<Document<Event>> {
public:
    Document() = default;
    virtual ~Document() { listeners_.clear(); }

    void add_listener(DocumentListener<Event>* listener) { listeners_.push_back(listener); }

    // Removes every entry of the listener.
    void remove_listener(DocumentListener<Event>* listener) {
        if (walking_ > 0) {
            std::replace(listeners_.begin(), listeners_.end(), listener,
                         static_cast<DocumentListener<Event>*>(nullptr));
        } else {
            std::erase(listeners_, listener);
        }
    }

    void notify(const Event& event) {
        const size_t count = listeners_.size();
        ++walking_;
        for (size_t i = 0; i < count; ++i) {
            if (listeners_[i]) {
                listeners_[i]->on_document_refresh(event);
            }
        }
        if (--walking_ == 0) {
            std::erase(listeners_, nullptr);
        }
    }

    size_t listener_count() const {
        return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                 [](auto* l) { return l != nullptr; }));
    }

private:
    std::vector<DocumentListener<Event>*> listeners_;
    int walking_{0};
};

}  // namespace foundation
