#include "framework/skin/tree/BuiltinKinds.h"

#include <iterator>
#include <memory>

#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Clip.h"
#include "framework/skin/elements/ColorFill.h"
#include "framework/skin/elements/Edit.h"
#include "framework/skin/elements/HorizontalTable.h"
#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/LabelEdit.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Progress.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/VerticalTable.h"
#include "framework/skin/elements/richtext/RichText.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/tree/Node.h"
#include "framework/skin/tree/NodeFactory.h"

namespace {

struct Kind {
    const char16_t* name;
    NodeFactory::Create create;
};

// In the order the kinds are registered; the element kinds join this list as
// they are built.
const Kind kKinds[] = {
    {u"node", [] { return std::make_unique<Node>(); }},
    {u"text", [] { return std::make_unique<Text>(); }},
    {u"color", [] { return std::make_unique<ColorFill>(); }},
    {u"image", [] { return std::make_unique<Image>(); }},
    {u"edit", [] { return std::make_unique<Edit>(); }},
    {u"htable", [] { return std::make_unique<HorizontalTable>(); }},
    {u"vtable", [] { return std::make_unique<VerticalTable>(); }},
    {u"button", [] { return std::make_unique<Button>(); }},
    {u"vlist", [] { return std::make_unique<VList>(); }},
    {u"multinode", [] { return std::make_unique<MultiNode>(); }},
    {u"progress", [] { return std::make_unique<Progress>(); }},
    {u"label_edit", [] { return std::make_unique<LabelEdit>(); }},
    {u"clip", [] { return std::make_unique<Clip>(); }},
    {u"richtext", [] { return std::make_unique<RichText>(); }},
};

}  // namespace

BuiltinKinds::BuiltinKinds() {
    size_t done = 0;
    try {
        for (; done < std::size(kKinds); ++done) {
            NodeFactory::register_type(kKinds[done].name, kKinds[done].create);
        }
    } catch (...) {
        // A kind taken already: leave the table as it was.
        while (done > 0) {
            NodeFactory::unregister_type(kKinds[--done].name);
        }
        throw;
    }
}

BuiltinKinds::~BuiltinKinds() {
    for (auto kind = std::rbegin(kKinds); kind != std::rend(kKinds); ++kind) {
        NodeFactory::unregister_type(kind->name);
    }
}
