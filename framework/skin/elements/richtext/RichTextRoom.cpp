#include "framework/skin/elements/richtext/RichTextRoom.h"

#include <algorithm>
#include <memory>

#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/richtext/RichTextFragment.h"
#include "framework/skin/elements/richtext/RichTextRun.h"

namespace skin {

bool RichTextRoom::note(const RichTextRun& run, size_t fragments, size_t longest_piece) {
    if (run.text.size() <= text_ && fragments <= fragments_ && longest_piece <= piece_) {
        return false;
    }
    text_ = std::max(text_, run.text.size());
    fragments_ = std::max(fragments_, fragments);
    piece_ = std::max(piece_, longest_piece);
    return true;
}

void RichTextRoom::fit(RichTextRun& run) const {
    run.text.reserve(text_);
    run.positions.reserve(text_);
    run.nodes.reserve(fragments_);
    run.spare_fragments.reserve(fragments_);
    for (Node* node : run.nodes) {
        static_cast<Text*>(node)->text.reserve(piece_);
    }
    for (const std::unique_ptr<Node>& node : run.spare_fragments) {
        static_cast<Text*>(node.get())->text.reserve(piece_);
    }
    // A run may hold fragments it took out of the children, listed in its
    // nodes but owned elsewhere: both count.
    while (run.nodes.size() + run.spare_fragments.size() < fragments_) {
        std::unique_ptr<Text> fragment = make_fragment(run, LineRange{0, 0});
        fragment->text.reserve(piece_);
        // Its line list too gets its room now, not when first drawn.
        fragment->make_lines();
        run.spare_fragments.push_back(std::move(fragment));
    }
}

size_t RichTextRoom::hold(RichTextRun& run, bool fit_text) const {
    if (fit_text && run.kind == RichTextRun::text_run) {
        fit(run);
    }
    return run.nodes.size() + run.spare_fragments.size();
}

}  // namespace skin
