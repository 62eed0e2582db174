/*
 * Builds the compiler's list of accepted attribute keys and kind names. The generic node keys come
 * first, then the element keys, then every kind from the toolkit and the shell in order, and last
 * the unclaimed keys. Each key name yields one Attribute, holding the type and keyword list of its
 * first declaration. A later declaration of the same name with a different type or keyword list is
 * recorded in conflict, and only the first disagreement is kept. Every query reads one lazily
 * built Schema, while conflict_among builds a fresh one from a caller's kinds.
 */
#include "SkinSchema.h"

#include <span>

#include "framework/foundation/animation/VisibilityAnimation.h"
#include "framework/foundation/input/KeyCode.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "framework/skin/tree/Element.h"
#include "framework/skin/tree/LayoutMode.h"
#include "framework/skin/tree/Node.h"
#include "shell/ShellKinds.h"

using namespace panemo;

namespace skin_schema {

namespace {

// Keys the compiler accepts although no node reads them. "picture" was known
// before any kind read it, and sources (the tools' tests among them) write
// it. When a kind comes to read such a key it declares it, and the key
// leaves this list.
constexpr SkinKey unclaimed_keys[] = {
    {u"picture", SkinValueType::picture},
};

// Key and kind names are ASCII.
std::string narrow(WStringView text) {
    // Each 16-bit code unit becomes one char.
    return std::string(text.begin(), text.end());
}

// Used only to word conflict messages. The empty string after the switch is only reached for a
// value outside the enum.
const char* type_name(ValueType type) {
    switch (type) {
        case ValueType::integer:
            return "integer";
        case ValueType::font:
            return "font";
        case ValueType::point:
            return "point";
        case ValueType::string:
            return "string";
        case ValueType::picture:
            return "picture";
        case ValueType::color:
            return "colour";
    }
    return "";
}

// The node's and the element's keys, then the kinds' names and keys.
class Schema {
public:
    // The order matters. The earliest declarer becomes the owner named in messages, and an
    // unclaimed key that some kind now declares already has that kind's entry, so it is only
    // checked against it.
    explicit Schema(std::span<const KindSchema> declared) {
        add_keys(Node::Keys::all, "every node");
        add_keys(Element::Keys::all, "every element");
        for (const KindSchema& kind : declared)
            add_kind(kind);
        add_keys(unclaimed_keys, "the compiler's unclaimed keys");
    }

    std::vector<Attribute> attributes;
    std::vector<std::string> kinds;
    std::string conflict;

private:
    void add_kind(const KindSchema& kind) {
        const std::string name = narrow(kind.name);
        // A duplicate kind is noted but still appended, so kinds can hold a name twice.
        for (const std::string& known : kinds) {
            if (known == name)
                note("the kind " + name + " is declared twice");
        }
        kinds.push_back(name);
        add_keys(kind.keys, "the kind " + name);
    }

    void add_keys(std::span<const SkinKey> keys, const std::string& owner) {
        for (const SkinKey& key : keys)
            add_key(key, owner);
    }

    void add_key(const SkinKey& key, const std::string& owner) {
        const std::string name = narrow(key.name);
        for (size_t i = 0; i < attributes.size(); ++i) {
            const Attribute& known = attributes[i];
            if (known.name != name)
                continue;
            // A redeclaration with the same type and keyword list is merged silently, and the
            // first owner stays.
            if (known.type != key.type) {
                note("the key " + name + " is " + type_name(known.type) + " for " + owners[i] +
                     " but " + type_name(key.type) + " for " + owner);
            } else if (known.keyword != key.keyword) {
                note("the key " + name + " has another keyword list for " + owner + " than for " +
                     owners[i]);
            }
            return;
        }
        // The attributes and owners vectors grow together, so owners[i] always names who declared
        // attributes[i].
        attributes.push_back({name, key.type, key.keyword});
        owners.push_back(owner);
    }

    // The first disagreement is the one reported.
    void note(const std::string& problem) {
        if (conflict.empty())
            conflict = problem;
    }

    // Who declared each attribute first.
    std::vector<std::string> owners;
};

// The toolkit's kinds, then the programs' own: Panemo's (shell/); Magniva
// has none.
std::vector<KindSchema> declared_kinds() {
    std::vector<KindSchema> kinds;
    for (const KindSchema& kind : builtin_kinds())
        kinds.push_back(kind);
    for (const KindSchema& kind : shell_kinds())
        kinds.push_back(kind);
    return kinds;
}

const Schema& schema() {
    // Built on the first call by a function-local static, which C++ initialises once even under
    // concurrent calls. Every query then shares it.
    static const Schema built(declared_kinds());
    return built;
}

}  // namespace

const Attribute* find_attribute(std::string_view name) {
    for (const Attribute& attribute : schema().attributes) {
        if (attribute.name == name)
            return &attribute;
    }
    return nullptr;
}

bool keyword_known(Keyword keyword, std::string_view text) {
    // The parsers write into throwaway locals because only their success matters here.
    LayoutMode mode{};
    HorizontalAlignment horizontal{};
    VerticalAlignment vertical{};
    KeyCode key{};
    switch (keyword) {
        case Keyword::none:
            return true;
        case Keyword::layout_mode:
            return parse_layout_mode(text, mode);
        case Keyword::horizontal_alignment:
            return parse_horizontal_alignment(text, horizontal);
        case Keyword::vertical_alignment:
            return parse_vertical_alignment(text, vertical);
        case Keyword::key_name:
            return parse_key_name(text, key);
        // A kind word is known only when some declared kind has exactly that name.
        case Keyword::kind:
            for (const std::string& kind : schema().kinds) {
                if (kind == text)
                    return true;
            }
            return false;
        case Keyword::transition:
            return parse_visibility_animation(text) != nullptr;
    }
    // Reached only for a value outside the enum, which is treated as unknown.
    return false;
}

const std::vector<Attribute>& attributes() {
    return schema().attributes;
}

const std::vector<std::string>& kind_names() {
    return schema().kinds;
}

const std::string& conflict() {
    return schema().conflict;
}

// Builds a separate Schema from the node and element keys, the given kinds and the unclaimed keys,
// leaving the cached schema untouched.
std::string conflict_among(std::span<const KindSchema> kinds) {
    return Schema(kinds).conflict;
}

}  // namespace skin_schema
