// Building a node and its subtree from a skin record.
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/file/SkinBytes.h"
#include "framework/skin/tree/Node.h"

#include "framework/skin/file/Keywords.h"
#include "framework/skin/tree/NodeFactory.h"

namespace skin {

namespace {

// Whether any of the record's attribute tables first .. last holds an entry.
// The tables lie back to back, so their bounds are the first start and the
// last end.
bool has_entries(SkinRecord record, skin_bytes::Table first, skin_bytes::Table last) {
    const uint8_t* base = record.bytes();
    return base && skin_bytes::u16(base + 2 * first) != skin_bytes::u16(base + 2 * last + 2);
}

void load_anchor(Properties& properties, SkinRecord record, const SkinKey& key, LayoutMode& out) {
    out = LayoutMode::BOTH_SIDE;
    parse_layout_mode(properties.get_string(record, key, WString()), out);
}

std::unique_ptr<PixelOp> cache_op_for(int alpha) {
    if (alpha == -1) {
        return std::make_unique<CopyOp>();
    }
    return std::make_unique<AlphaOp>(alpha);
}

}  // namespace

void Node::load(Properties& properties, SkinRecord record) {
    id = properties.get_string(record, Keys::id, WString());
    load_anchor(properties, record, Keys::anchor_x, anchor_x);
    load_anchor(properties, record, Keys::anchor_y, anchor_y);
    // A record without points keeps the margins and size it had, so a
    // reloaded skin may leave them to the code.
    if (has_entries(record, skin_bytes::points, skin_bytes::points)) {
        border_min = properties.get_point(record, Keys::border_min, Point{});
        design_size = properties.get_point(record, Keys::design_size, Point{});
        border_max = properties.get_point(record, Keys::border_max, Point{});
    }
    if (has_entries(record, skin_bytes::integers, skin_bytes::fonts)) {
        cache = properties.get_int(record, Keys::cache, 0) != 0;
        if (cache) {
            cache_op = cache_op_for(properties.get_int(record, Keys::cache_alpha, -1));
        }
    }
    const int count = record.child_count();
    children.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const SkinRecord child_record = properties.child_record(record.child_offset(i));
        const WString type = properties.get_string(child_record, Keys::type, WString());
        std::unique_ptr<Node> child = NodeFactory::create(type);
        // The child and its whole subtree load before it is attached.
        child->load(properties, child_record);
        add_child(std::move(child), static_cast<int>(children.size()), properties, child_record,
                  type);
    }
    // A record without the key keeps the transition the node had; an
    // unknown keyword takes it away.
    const WString transition = properties.get_string(record, Keys::visibility_animation, WString());
    if (!transition.empty()) {
        animation = parse_visibility_animation(transition);
    }
}

void Node::add_child(std::unique_ptr<Node> child, int index, Properties&, SkinRecord,
                     const WString&) {
    insert_child(std::move(child), index);
}

bool Node::load_from_skin(Properties& properties, WStringView section) {
    const SkinRecord record = properties.find_section(section);
    if (!record) {
        return false;
    }
    delete_children();
    load(properties, record);
    invalidate_layout();
    return true;
}

void Node::load_from_skin_or_throw(Properties& properties, WStringView section) {
    if (!load_from_skin(properties, section)) {
        throw_node_not_found_in_skin(WString(section));
    }
}

}  // namespace skin
