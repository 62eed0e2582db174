/*
 * Binds the shared "FormFinder" skin nodes into whichever form loads them, and drives the ruler's
 * letter hint. Both the finder and the favorites call load on every skin reload.
 */
#include "shell/finder/FinderNodes.h"

#include "framework/skin/elements/AlphabetRuler.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"

namespace panemo {

void FinderNodes::load(Node& form, Properties& properties, ButtonListener* owner,
                       VListItemProvider* provider, AlphabetRuler& ruler) {
    form.load_from_skin_or_throw(properties, u"FormFinder");
    back = nullptr;
    bind_button_or_throw(back, form, u"btnBack", owner);
    bind_child_or_throw(list, form, u"listFinder", nullptr);
    // The list asks the provider for its rows from now on.
    list->set_provider(provider);
    bind_child_or_throw(hint, form, u"hint", nullptr);
    // The ruler binds its own nodes in the same loaded form.
    ruler.load(form, properties);
    hint->set_visible(false);
}

void FinderNodes::show_letter(const RulerChoice& choice) {
    // The hint is visible only while choice.held is set.
    hint->set_visible(choice.held);
    // Only the hint's: the Back button's caption is a "#text" too.
    hint->set_text_by_id(u"#text", choice.letter);
}

}  // namespace panemo
