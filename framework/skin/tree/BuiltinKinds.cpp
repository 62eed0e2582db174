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

namespace {

// The element kinds join this list as they are built.
const ElementKind kKinds[] = {
    {u"node", make_element<Node>},
    {u"text", make_element<Text>},
    {u"color", make_element<ColorFill>},
    {u"image", make_element<Image>},
    {u"edit", make_element<Edit>},
    {u"htable", make_element<HorizontalTable>},
    {u"vtable", make_element<VerticalTable>},
    {u"button", make_element<Button>},
    {u"vlist", make_element<VList>},
    {u"multinode", make_element<MultiNode>},
    {u"progress", make_element<Progress>},
    {u"label_edit", make_element<LabelEdit>},
    {u"clip", make_element<Clip>},
    {u"richtext", make_element<RichText>},
};

}  // namespace

std::span<const ElementKind> builtin_kinds() {
    return kKinds;
}
