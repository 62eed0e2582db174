/*
 * Holds the toolkit's one table of element kinds, pairing each skin type name with the keys its
 * load reads and a function that makes an empty node of that class. builtin_kinds hands the table
 * out as a span over static storage, so the span stays valid for the whole program.
 * KindRegistration walks it in table order to register and in reverse to unregister. The first
 * entry, "node", has an empty key span, since the keys every node reads are listed in
 * Node::Keys::all.
 */
#include "framework/skin/tree/BuiltinKinds.h"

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

namespace skin {

namespace {

// The element kinds join this list as they are built. Each names its
// class's Keys::all; the plain "node" reads only the keys every node reads.
const ElementKind kKinds[] = {
    {{u"node", {}}, make_element<Node>},
    {{u"text", Text::Keys::all}, make_element<Text>},
    {{u"color", ColorFill::Keys::all}, make_element<ColorFill>},
    {{u"image", Image::Keys::all}, make_element<Image>},
    {{u"edit", Edit::Keys::all}, make_element<Edit>},
    {{u"htable", HorizontalTable::Keys::all}, make_element<HorizontalTable>},
    {{u"vtable", VerticalTable::Keys::all}, make_element<VerticalTable>},
    {{u"button", Button::Keys::all}, make_element<Button>},
    {{u"vlist", VList::Keys::all}, make_element<VList>},
    {{u"multinode", MultiNode::Keys::all}, make_element<MultiNode>},
    {{u"progress", Progress::Keys::all}, make_element<Progress>},
    {{u"label_edit", LabelEdit::Keys::all}, make_element<LabelEdit>},
    {{u"clip", Clip::Keys::all}, make_element<Clip>},
    {{u"richtext", RichText::Keys::all}, make_element<RichText>},
};

}  // namespace

// The span views the static array itself, so nothing is copied and callers see the kinds in table
// order.
std::span<const ElementKind> builtin_kinds() {
    return kKinds;
}

}  // namespace skin
