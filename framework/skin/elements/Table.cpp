#include "framework/skin/elements/Table.h"

#include <algorithm>
#include <numeric>

#include "framework/skin/file/Properties.h"

namespace skin {

namespace {

// A child as the table sees it on its axis.
struct Along {
    LayoutMode mode;
    int low;
    int high;
    Node::Range range;
};

Along along(Node& node, Table::Axis axis) {
    if (axis == Table::Axis::horizontal) {
        return {node.anchor_x, node.border_min.x, node.border_max.x, node.width_range()};
    }
    return {node.anchor_y, node.border_min.y, node.border_max.y, node.height_range()};
}

// Splits amount into count parts by a running sum of weights, so that the
// parts add up to amount exactly: part i = (S_after x amount) / total -
// (S_before x amount) / total.
class RunningShare {
public:
    RunningShare(int64_t amount, int64_t total) : amount_(amount), total_(total) {}

    int next(int64_t weight) {
        const int64_t before = sum_ * amount_ / total_;
        sum_ += weight;
        return static_cast<int>(sum_ * amount_ / total_ - before);
    }

private:
    int64_t amount_;
    int64_t total_;
    int64_t sum_{0};
};

// Room between the minimums and the preferred sizes is handed out in equal
// shares; a child that cannot take its whole share is filled and the rest is
// shared again among the others, until nothing is left or no child can take
// more.
void spread_evenly(const std::vector<Table::Claim>& claims, std::vector<int>& shares, int amount) {
    while (amount > 0) {
        int open = 0;
        for (size_t i = 0; i < claims.size(); ++i) {
            open += shares[i] < claims[i].preferred ? 1 : 0;
        }
        if (open == 0) {
            return;
        }
        RunningShare part(amount, open);
        int given = 0;
        for (size_t i = 0; i < claims.size(); ++i) {
            if (shares[i] < claims[i].preferred) {
                const int take = std::min(part.next(1), claims[i].preferred - shares[i]);
                shares[i] += take;
                given += take;
            }
        }
        if (given == 0) {
            return;
        }
        amount -= given;
    }
}

}  // namespace

std::vector<int> Table::share(const std::vector<Claim>& claims, int available) {
    std::vector<int> shares;
    share(claims, available, shares);
    return shares;
}

void Table::share(const std::vector<Claim>& claims, int available, std::vector<int>& shares) {
    shares.assign(claims.size(), 0);
    if (available < 1) {
        return;
    }
    int64_t minimum = 0;
    for (const Claim& claim : claims) {
        minimum += std::max(claim.minimum, 0);
    }
    if (available <= minimum) {
        RunningShare part(available, minimum);
        for (size_t i = 0; i < claims.size(); ++i) {
            shares[i] = part.next(std::max(claims[i].minimum, 0));
        }
        return;
    }
    for (size_t i = 0; i < claims.size(); ++i) {
        shares[i] = std::max(claims[i].minimum, 0);
    }
    // Every child stops at its preferred size here, so this hands out
    // min(available, preferred sum) - minimum sum when each child prefers at
    // least its minimum, and never less room than the children can take.
    spread_evenly(claims, shares, static_cast<int>(available - minimum));
    // What is left after the preferred sizes goes by ratio, or stays empty
    // after the last child when no child has one.
    const int64_t given = std::accumulate(shares.begin(), shares.end(), int64_t{0});
    const int64_t rest = available - given;
    int64_t ratio_sum = 0;
    for (const Claim& claim : claims) {
        ratio_sum += std::max(claim.ratio, 0);
    }
    if (rest > 0 && ratio_sum > 0) {
        RunningShare part(rest, ratio_sum);
        for (size_t i = 0; i < claims.size(); ++i) {
            shares[i] += part.next(std::max(claims[i].ratio, 0));
        }
    }
}

void Table::add_child(std::unique_ptr<Node> child, int index, Properties& properties,
                      SkinRecord child_record, const WString& type) {
    const int32_t ratio = properties.get_int(child_record, Keys::table_ratio, 0);
    Node::add_child(std::move(child), index, properties, child_record, type);
    insert_ratio(index, ratio);
}

void Table::remove_child(Node* child, int index) {
    if (index >= 0 && index < static_cast<int>(ratios.size())) {
        ratios.erase(ratios.begin() + index);
    }
    Node::remove_child(child, index);
}

void Table::insert_ratio(int index, int32_t ratio) {
    // Children inserted with plain insert_child have no ratio of their own.
    if (ratios.size() < static_cast<size_t>(index)) {
        ratios.resize(static_cast<size_t>(index), 0);
    }
    ratios.insert(ratios.begin() + index, ratio);
}

void Table::on_child_visibility_changed() {
    invalidate_layout();
}

void Table::measure_width(Range& range) {
    if (axis_ == Axis::horizontal) {
        measure_along(range);
    } else {
        Node::measure_width(range);
    }
}

void Table::measure_height(Range& range) {
    if (axis_ == Axis::vertical) {
        measure_along(range);
    } else {
        Node::measure_height(range);
    }
}

void Table::layout_x() {
    if (axis_ == Axis::horizontal) {
        layout_along();
    } else {
        Node::layout_x();
    }
}

void Table::layout_y() {
    if (axis_ == Axis::vertical) {
        layout_along();
    } else {
        Node::layout_y();
    }
}

void Table::measure_along(Range& range) {
    int sum = 0;
    int slack = 0;
    for (auto& child : children) {
        if (!child->visible) {
            continue;
        }
        const Along a = along(*child, axis_);
        sum += layout_contribution(a.mode, a.low, a.range.preferred, a.high);
        slack += a.range.minimum - a.range.preferred;
    }
    // The design size raises only the preferred length: the table can still
    // be squeezed to what its children need.
    const int design = axis_ == Axis::horizontal ? design_size.x : design_size.y;
    range.preferred = std::max({range.preferred, design, sum});
    range.minimum = std::max(range.minimum, sum + slack);
}

void Table::load(Properties& properties, SkinRecord record) {
    // A reload deletes the children without telling the table.
    if (children.empty()) {
        ratios.clear();
    }
    Node::load(properties, record);
}

void Table::insert_child_with_ratio(std::unique_ptr<Node> child, int index, int32_t ratio) {
    insert_child(std::move(child), index);
    insert_ratio(index, ratio);
}

void Table::layout_along() {
    const bool horizontal = axis_ == Axis::horizontal;
    const int extent = horizontal ? width : height;
    const int start = horizontal ? x : y;
    claims_.clear();
    int borders = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        if (!children[i]->visible) {
            continue;
        }
        const Along a = along(*children[i], axis_);
        const int32_t ratio = i < ratios.size() ? ratios[i] : 0;
        claims_.push_back({a.range.preferred, a.range.minimum, ratio});
        borders += a.low + a.high;
    }
    const int available = extent - borders;
    share(claims_, available, shares_);
    int cursor = start;
    size_t shown = 0;
    for (const auto& child : children) {
        if (!child->visible) {
            continue;
        }
        const int given = shares_[shown++];
        int position = start;
        int size = 0;
        if (available >= 1) {
            const Along a = along(*child, axis_);
            const int room = given + a.low + a.high;
            size = layout_size(a.mode, a.low, given, a.high, room);
            position = cursor + layout_position(a.mode, a.low, size, a.high, room);
            cursor += room;
        }
        if (horizontal) {
            child->set_x(position, size);
        } else {
            child->set_y(position, size);
        }
    }
}

}  // namespace skin
