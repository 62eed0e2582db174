#pragma once

#include <cstdint>
#include <memory>

#include "framework/foundation/core/Point.h"
#include "framework/foundation/input/NativeEdit.h"
#include "framework/foundation/input/NativeEditClient.h"
#include "framework/platform/text/WString.h"
#include "framework/platform/window_messages/MessageQueue.h"

namespace foundation {

class Canvas;

// Text entry's native edit window over the skin's edit node that text entry
// is open for: made over the node's rectangle and kept in line with it, it
// takes the pointer, keys and typing meant for it and tells the node of each
// change the user makes.
class NativeEditHost {
public:
    // The node text entry is open for, or null.
    NativeEditClient* node() const { return node_; }
    // The edit window, or null.
    NativeEdit* edit() const { return edit_.get(); }

    // Text entry is now for the node (null: for none); the node before.
    NativeEditClient* set_node(NativeEditClient* node);
    // Makes the edit window over the node, a child of parent, and gives it
    // the focus.
    void create(platform::MessageQueue& queue, platform::WindowHandle parent, int dpi_scale);
    void destroy() { edit_.reset(); }
    // Brings the edit window in line with its node without echoing the change
    // back to the node; a node other than previous also sets the colours,
    // the caret at the end and the password mask.
    void update(const NativeEditClient* previous);
    // The edit window's text with every carriage return removed.
    WString text() const;

    // A WM_COMMAND to the main window: the edit window's change notification
    // gives the node the new text.
    void on_command(uintptr_t wparam, intptr_t lparam);
    // Host input in main-window coordinates: true when the edit took it. A
    // press outside the edit takes its focus away; keys and typing go to it
    // only while it has the focus.
    bool on_pointer_down(Point at);
    bool on_pointer_move(Point at);
    bool on_pointer_up(Point at);
    bool on_key(int virtual_key, bool down);
    bool on_char(char16_t unit);
    // Over the frame painted windowed.
    void draw(const Canvas& canvas) const;

private:
    NativeEditClient* node_{nullptr};
    std::unique_ptr<NativeEdit> edit_;
    bool pressed_{false};
};

}  // namespace foundation
