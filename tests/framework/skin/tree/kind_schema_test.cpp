// The kinds' schemas are true: a node of each kind, loaded from a record that
// holds every key its schema declares, asks the skin for exactly those keys
// (and the keys every node reads), each as the type declared.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/Element.h"
#include "framework/skin/tree/Node.h"
#include "tests/framework/skin/elements/ElementTestSupport.h"

namespace skin {

namespace {

std::string narrow(WStringView text) {
    return std::string(text.begin(), text.end());
}

const ElementKind& builtin_kind(WStringView name) {
    for (const ElementKind& kind : builtin_kinds()) {
        if (kind.name == name) {
            return kind;
        }
    }
    throw std::logic_error("no builtin kind " + narrow(name));
}

// A child a kind's record holds: its kind and id. Most kinds take any child;
// a label_edit needs its edit and its label.
struct Child {
    WStringView kind;
    WStringView id;
};

std::vector<Child> children_for(WStringView kind) {
    if (kind == u"label_edit") {
        return {{u"edit", u"#edit"}, {u"text", u"#text"}};
    }
    return {{u"node", u"child"}};
}

class KindSchemaTest : public element_test::SkinTest {
protected:
    // A valid value of the key's type and keyword list; kind is the value of
    // "type".
    void add_value(SkinNode& node, const SkinKey& key, WStringView kind) {
        const std::u16string name(key.name);
        switch (key.type) {
            case SkinValueType::integer:
                node.ints.emplace_back(name, 1);
                break;
            case SkinValueType::font:
                node.fonts.emplace_back(name, 0);
                break;
            case SkinValueType::point:
                node.points.emplace_back(name, std::pair<int16_t, int16_t>{1, 1});
                break;
            case SkinValueType::string:
                node.strings.emplace_back(name, str(string_value(key.keyword, kind)));
                break;
            case SkinValueType::picture:
                node.pictures.push_back(picture(name));
                break;
            case SkinValueType::color:
                node.colors.emplace_back(name, std::array<uint8_t, 3>{1, 2, 3});
                break;
        }
    }

    static std::u16string string_value(SkinKeyword keyword, WStringView kind) {
        switch (keyword) {
            case SkinKeyword::none:
                return u"1";  // a text key, an id, a decimal
            case SkinKeyword::layout_mode:
                return u"MIN_SIDE";
            case SkinKeyword::horizontal_alignment:
                return u"LEFT";
            case SkinKeyword::vertical_alignment:
                return u"TOP";
            case SkinKeyword::key_name:
                return u"/";
            case SkinKeyword::kind:
                return std::u16string(kind);
            case SkinKeyword::transition:
                return u"scale";
        }
        return {};
    }

    // Each picture key has a bitmap of its own, each of another size (an
    // image's mask of another size than its picture: the alpha is read too).
    SkinNode::PictureEntry picture(const std::u16string& key) {
        auto known = std::find(skin.picture_names.begin(), skin.picture_names.end(), key);
        const auto index = static_cast<uint8_t>(known - skin.picture_names.begin());
        const auto side = static_cast<uint16_t>(2 + index);
        if (known == skin.picture_names.end()) {
            write_bmp(narrow(key), side, side);
            skin.picture_names.push_back(key);
        }
        return {key, {0, 0, 0, 0, side, side, side, side}, index, 0};
    }

    // A record of the kind with every key of the lists, each once.
    SkinNode record(WStringView kind, std::span<const std::span<const SkinKey>> lists) {
        SkinNode node;
        std::vector<WStringView> added;
        for (const std::span<const SkinKey> keys : lists) {
            for (const SkinKey& key : keys) {
                if (std::find(added.begin(), added.end(), key.name) == added.end()) {
                    add_value(node, key, kind);
                    added.push_back(key.name);
                }
            }
        }
        return node;
    }

    void SetUp() override { skin.font_descriptions = {u"10 1 0 0 Tahoma"}; }

    // Loads the node from the section and checks what it asked for: only
    // keys of the lists (or of its children's kinds, on their records), each
    // as its declared type, and every key of the lists at least once.
    void expect_true_schema(Node& node, WStringView section,
                            std::span<const std::span<const SkinKey>> lists,
                            std::span<const SkinKey> children_keys) {
        const SkinRecord record = properties.find_section(section);
        ASSERT_TRUE(record) << narrow(section);
        std::vector<SkinKeyLookup> lookups;
        properties.set_lookup_log(&lookups);
        node.load(properties, record);
        properties.set_lookup_log(nullptr);

        const auto declared = [&](const SkinKeyLookup& lookup) -> const SkinKey* {
            for (const std::span<const SkinKey> keys : lists) {
                for (const SkinKey& key : keys) {
                    if (key.name == lookup.name) {
                        return &key;
                    }
                }
            }
            for (const SkinKey& key : children_keys) {
                if (key.name == lookup.name) {
                    return &key;
                }
            }
            return nullptr;
        };
        for (const SkinKeyLookup& lookup : lookups) {
            const SkinKey* key = declared(lookup);
            ASSERT_NE(key, nullptr)
                << narrow(section) << " reads the undeclared key " << narrow(lookup.name);
            EXPECT_EQ(key->type, lookup.type)
                << narrow(section) << " reads " << narrow(lookup.name) << " as another type";
        }
        for (const std::span<const SkinKey> keys : lists) {
            for (const SkinKey& key : keys) {
                EXPECT_TRUE(std::any_of(
                    lookups.begin(), lookups.end(),
                    [&](const SkinKeyLookup& lookup) { return lookup.name == key.name; }))
                    << narrow(section) << " declares " << narrow(key.name) << " but never reads it";
            }
        }
    }
};

TEST_F(KindSchemaTest, EveryBuiltinKindReadsWhatItsSchemaDeclares) {
    // One section a kind, named after it. The record and its children hold
    // every key every node reads and every key of the kind (per-child keys
    // are read on the children); each child also holds its own kind's keys.
    for (const ElementKind& kind : builtin_kinds()) {
        const std::span<const SkinKey> lists[] = {Node::Keys::all, kind.keys};
        SkinNode section = record(kind.name, lists);
        for (const Child& child : children_for(kind.name)) {
            const std::span<const SkinKey> child_lists[] = {Node::Keys::all, kind.keys,
                                                            builtin_kind(child.kind).keys};
            SkinNode node = record(child.kind, child_lists);
            for (auto& [name, index] : node.strings) {
                if (name == Node::Keys::id.name) {
                    index = str(std::u16string(child.id));
                }
            }
            section.children.push_back(std::move(node));
        }
        skin.sections.emplace_back(kind.name, std::move(section));
    }
    load();

    for (const ElementKind& kind : builtin_kinds()) {
        SCOPED_TRACE(narrow(kind.name));
        std::vector<SkinKey> children_keys;
        for (const Child& child : children_for(kind.name)) {
            const std::span<const SkinKey> keys = builtin_kind(child.kind).keys;
            children_keys.insert(children_keys.end(), keys.begin(), keys.end());
        }
        const std::unique_ptr<Node> node = kind.create();
        const std::span<const SkinKey> lists[] = {Node::Keys::all, kind.keys};
        expect_true_schema(*node, kind.name, lists, children_keys);
    }
}

TEST_F(KindSchemaTest, AnElementReadsTheNodeKeysAndItsOwn) {
    const std::span<const SkinKey> lists[] = {Node::Keys::all, Element::Keys::all};
    SkinNode section = record(u"node", lists);
    const std::span<const SkinKey> child_lists[] = {Node::Keys::all};
    section.children.push_back(record(u"node", child_lists));
    skin.sections.emplace_back(u"Element", std::move(section));
    load();

    Element element;
    expect_true_schema(element, u"Element", lists, {});
}

}  // namespace

}  // namespace skin
