/*
 * Builds, changes, copies and prints the tree of script XML nodes. Ownership runs forward, from a
 * parent to its first child and from each node to its next sibling; parent, last child and
 * previous sibling are bare pointers back. Changes to the links go through XMLNode_link,
 * XMLNode_unlink and XMLNode_removeChildren, which also keep the "childNodes" array in step once
 * it exists. Copying and printing share one walk without recursion, and work is charged to
 * ScriptTurn.
 */
#include "action/classes/xml_node_class.h"

#include <tinyxml.h>

#include "action/native_args.h"
#include "action/script_turn.h"
#include "foundation/ascii.h"
#include "foundation/limits.h"

_ddActionClass* ddActionXMLNodeClass = nullptr;

namespace {

using Node = ddActionXMLNode;

/// Links that a walk may follow for one step.
constexpr int kLinksPerStep = 8;

int indexAmongSiblings(const Node* node) {
    int index = 0;
    while ((node = node->previousSibling)) ++index;
    // Charged once the walk is done, rounded down: 17 siblings cost 2 steps, 7 cost none.
    ScriptTurn::charge(index / kLinksPerStep);
    return index;
}

// Tells whether placing `ancestor` under `node` would close a loop. It climbs from the node, so
// the cost follows the depth and not the size of the tree.
bool isAtOrBelow(const Node* node, const Node* ancestor) {
    // A node without children can contain nothing but itself, which saves the climb when new
    // leaves are added.
    if (!ancestor->firstChild) return node == ancestor;
    int depth = 0;
    for (; node && node != ancestor; node = node->parent) ++depth;
    ScriptTurn::charge(depth / kLinksPerStep);
    return node != nullptr;
}

/// A document stands for its root element, if it has one.
Node* contentOf(Node* node) { return node && node->nodeType == XmlNodeType::Document ? node->firstChild.get() : node; }

/// Visits `root` and all below it in document order. `enter` answers whether to go into the node's children, and
/// `leave` follows the last of those. It ends early when the turn is used up.
template <class Enter, class Leave>
void walk(const Node* root, Enter enter, Leave leave) {
    // Needs no stack however deep the tree is, but the links must not change during the walk. For
    // a root with children b and c it enters root, b and c, then leaves root.
    const Node* node = root;
    while (ScriptTurn::charge(1)) {
        // A node without children, or one that `enter` declines, is never passed to `leave`.
        // Callers rely on that to pair the two.
        if (enter(*node) && node->firstChild) {
            node = node->firstChild.get();
            continue;
        }
        // Climbs while there is no next sibling, leaving each parent on the way. Stopping at
        // `root` keeps the walk off the root's own siblings.
        for (; node != root && !node->nextSibling; node = node->parent) leave(*node->parent);
        if (node == root) return;
        node = node->nextSibling.get();
    }
}

Ref<Node> copyNode(const Node& node) {
    // The copy gets a String object of its own and no links; placing it in a tree is up to the
    // caller.
    Ref<Node> copy = dd_newXMLNodeEmpty(node.nodeType, node.string ? dd_newActionString(node.string->text) : nullptr);
    if (node.attributes) {
        copy->attributes = dd_newActionObject();
        ddActionObject_copyProperties(copy->attributes.get(), node.attributes.get());
    }
    return copy;
}

// Takes a zero-terminated text, so anything after an embedded zero byte is not encoded.
std::string escaped(const char* text) {
    TIXML_STRING result;
    TiXmlBase::EncodeString(text, &result);
    return {result.c_str(), result.length()};
}

// Collects markup for `walk`: `open` serves as enter and `close` as leave. Once a piece does not
// fit, `fits_` stays false and nothing more is added, so the output is a cut-off prefix that the
// caller has to discard.
class Printer {
public:
    Printer(std::string& out, bool escape) : out_(out), escape_(escape) {}

    // Asks about the turn as well, because a walk that ran out of steps stops without telling.
    bool fits() const { return fits_ && !ScriptTurn::exhausted(); }

    bool open(const Node& node) {
        // A text prints its value alone. Answering false keeps the walk out of it, so no closing
        // tag follows.
        if (node.nodeType == XmlNodeType::Text) {
            addValue(textOf(node));
            return false;
        }
        add("<");
        add(textOf(node));
        if (node.attributes) {
            ddActionHash_forEach(&node.attributes->properties, [this](const auto& entry) { addAttribute(entry); });
        }
        // A childless element is closed on the spot, which matches `walk`: it calls `leave` only
        // for nodes with children.
        add(node.firstChild ? ">" : "/>");
        return fits_;
    }

    void close(const Node& node) {
        add("</");
        add(textOf(node));
        add(">");
    }

private:
    static ScriptText textOf(const Node& node) { return node.string ? node.string->text : ScriptText(); }

    void add(std::string_view text) {
        // The size is tested before the charge, so a piece that is too long costs nothing.
        fits_ = fits_ && out_.size() + text.size() <= limits::kStringBytes && ScriptTurn::chargeBytes(text.size());
        if (fits_) out_ += text;
    }

    void addValue(const ScriptText& text) {
        // Only texts and attribute values are escaped, never names. `add` receives the escaped
        // form, so the growth counts toward the limit.
        if (fits_ && escape_) return add(escaped(text.c_str()));
        add(text);
    }

    void addAttribute(const _ddActionHashEntry& entry) {
        if (!fits_ || !ScriptTurn::charge(1)) return;
        add(" ");
        add(entry.name);
        add("=\"");
        // Without a context no script runs, so the tree stays as it is while it is walked.
        addValue(ddActionValue_getStringValue_release(nullptr, entry.value));
        add("\"");
    }

    std::string& out_;
    bool escape_;
    bool fits_ = true;
};

// Properties

_ddActionValue stringIf(XmlNodeType type, const Node& node) {
    // "nodeName" of a text and "nodeValue" of an element therefore read as null.
    return node.nodeType == type ? dd_newActionValue_object(node.string) : ddNullValue;
}

void setStringIf(XmlNodeType type, _ddActionContext* context, Node& node, const _ddActionValue& value) {
    // The type is tested first: assigning to the wrong kind of node does nothing and does not even
    // convert the value.
    if (node.nodeType == type) node.string = dd_newActionString(ddActionValue_getStringValue(context, value));
}

_ddActionValue getAttributes(Node& node) {
    // Made on first reading, so that a script can add attributes to a node that had none.
    if (!node.attributes) node.attributes = dd_newActionObject();
    return dd_newActionValue_object(node.attributes);
}

_ddActionValue getChildNodes(Node& node) {
    if (node.nodeType == XmlNodeType::Text) return ddUndefValue;
    // Built on first reading and kept afterwards. From then on link, unlink and removeChildren
    // must update it, or it would drift from the real links.
    if (!node.childNodes) {
        node.childNodes = dd_newActionArray();
        for (Node* child = node.firstChild.get(); child; child = child->nextSibling.get()) {
            ddActionArray_append(node.childNodes.get(), dd_newActionValue_object(child));
        }
    }
    return dd_newActionValue_object(node.childNodes);
}

struct Property {
    std::string_view name;
    _ddActionValue (*get)(Node& node);
    /// Without one an assignment makes an ordinary property, which the getter hides.
    void (*set)(_ddActionContext* context, Node& node, const _ddActionValue& value) = nullptr;
};

constexpr Property kProperties[] = {
    {"nodeType", [](Node& node) { return dd_newActionValue_int(static_cast<int32_t>(node.nodeType)); }},
    {"nodeName", [](Node& node) { return stringIf(XmlNodeType::Element, node); },
     [](auto* context, Node& node, auto& value) { setStringIf(XmlNodeType::Element, context, node, value); }},
    {"nodeValue", [](Node& node) { return stringIf(XmlNodeType::Text, node); },
     [](auto* context, Node& node, auto& value) { setStringIf(XmlNodeType::Text, context, node, value); }},
    {"attributes", getAttributes,
     [](auto*, Node& node, auto& value) { node.attributes = ddActionValue_getObjectValue(value); }},
    {"childNodes", getChildNodes},
    {"firstChild", [](Node& node) { return dd_newActionValue_object(node.firstChild); }},
    {"lastChild", [](Node& node) { return dd_newActionValue_object(node.lastChild); }},
    {"nextSibling", [](Node& node) { return dd_newActionValue_object(node.nextSibling); }},
    {"previousSibling", [](Node& node) { return dd_newActionValue_object(node.previousSibling); }},
    {"parentNode", [](Node& node) { return dd_newActionValue_object(node.parent); }},
};

// Members

_ddActionValue XMLNode_appendChild(Node& node, const NativeArgs& args) {
    Node* given = instanceOf<Node>(args[0]);
    if (!given) return ddUndefValue;
    // A document is never placed inside another node: its root element is taken out and moved
    // instead. An empty document gives null, and nothing happens.
    Node* child = contentOf(given);
    // A node may not go below itself, which would make a loop. Unlinking first takes it from its
    // old place, and the Ref it answers keeps it alive between the two.
    if (child && !isAtOrBelow(&node, child)) XMLNode_link(&node, XMLNode_unlink(child));
    return ddNullValue;
}

_ddActionValue XMLNode_insertBefore(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 2);
    Node* node = instanceOf<Node>(self);
    if (!node) return ddFalseValue;
    Node* child = contentOf(instanceOf<Node>(args[0]));
    // A node without children is refused before anything moves, so here the given node keeps its
    // parent.
    if (!child || !node->firstChild || isAtOrBelow(node, child)) return ddNullValue;

    // Movies rely on the node leaving its parent even when it then finds no place here.
    Ref<Node> moved = XMLNode_unlink(child);
    Node* before = instanceOf<Node>(args[1]);
    // Tested after the unlinking. If both arguments are the same node, its parent is null by now,
    // so it is never linked before itself.
    if (before && before->parent == node) XMLNode_link(node, std::move(moved), before);
    return ddNullValue;
}

_ddActionValue XMLNode_removeNode(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    Node* node = instanceOf<Node>(self);
    if (!node) return ddFalseValue;
    // The answered Ref is dropped, so the node lives on only if something else holds it.
    XMLNode_unlink(node);
    return ddNullValue;
}

_ddActionValue XMLNode_hasChildNodes(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    const Node* node = instanceOf<Node>(self);
    return dd_newActionValue_boolean(node && node->firstChild);
}

_ddActionValue XMLNode_cloneNode(Node& node, const NativeArgs& args) {
    return dd_newActionValue_object(XMLNode_copyTree(&node, args.booleanAt(0)));
}

_ddActionValue markupOf(Node& node, bool escape) {
    const Node* content = contentOf(&node);
    std::string markup;
    // Null for an empty document, and also when the markup outgrew the limit or the turn ran out;
    // a cut-off text is never handed out.
    return content && print(markup, content, escape) ? dd_newActionValue_string(markup) : ddNullValue;
}

_ddActionValue XMLNode_toString(Node& node, const NativeArgs& args) {
    // Movies rely on only the low byte of an int or a boolean counting.
    const bool escape = (args[0].isInt() || args[0].isBoolean()) && static_cast<uint8_t>(args[0].asInt()) != 0;
    return markupOf(node, escape);
}

_ddActionValue XMLNode_toEscapeString(Node& node, const NativeArgs&) { return markupOf(node, true); }

constexpr NativeMethod kMethods[] = {
    instanceMember<XMLNode_appendChild, 1>("appendChild"),
    instanceMember<XMLNode_cloneNode, 1>("cloneNode"),
    {"hasChildNodes", XMLNode_hasChildNodes, 0},
    {"insertBefore", XMLNode_insertBefore, 2},
    {"removeNode", XMLNode_removeNode, 0},
    instanceMember<XMLNode_toString, 1>("toString"),
    instanceMember<XMLNode_toEscapeString, 0>("toEscapeString"),
};

}  // namespace

// Lists what the node holds by Ref, leaving out the bare pointers to parent, previous sibling and
// last child. A new Ref member has to be added here too.
void ddActionXMLNode::listHeldObjects(std::vector<_ddActionObject*>& held) const {
    _ddActionObject* const links[] = {string.get(), attributes.get(), childNodes.get(), firstChild.get(),
                                      nextSibling.get()};
    for (_ddActionObject* link : links) {
        if (link) held.push_back(link);
    }
}

void dd_initXMLNodeClass() {
    declareClass(ddActionXMLNodeClass,
                 {.hooks = {dd_destroyActionXMLNode, XMLNode_setProperty, XMLNode_getProperty}, .methods = kMethods});
}

Ref<Node> dd_newXMLNodeEmpty(XmlNodeType type, Ref<ddActionString> string) {
    auto node = makeRef<Node>();
    node->nodeType = type;
    node->string = std::move(string);
    return node;
}

// Empties the node but leaves its place among parent and siblings alone. The array is let go
// before the children are removed, so XMLNode_removeChildren finds none to empty.
void dd_initXMLNode(Node* node) {
    node->nodeType = XmlNodeType::Element;
    node->string = nullptr;
    node->attributes = nullptr;
    node->childNodes = nullptr;
    XMLNode_removeChildren(node);
}

void dd_destroyActionXMLNode(_ddActionObject* object) {
    if (Node* node = instanceOf<Node>(object)) dd_initXMLNode(node);
}

// Expects a node without parent or siblings, and a `before` that is null or a child of `parent`.
// Null appends.
void XMLNode_link(Node* parent, Ref<Node> node, Node* before) {
    if (parent->childNodes) {
        // The position is counted while the links are still unchanged: before the third child it
        // is 2.
        const int index = before ? indexAmongSiblings(before) : parent->childNodes->count();
        Array_insertMember(parent->childNodes.get(), index, dd_newActionValue_object(node));
    }
    // These are the two pointers that meet at the gap. To put X between A and B, `backLink` is B's
    // previous sibling and `forwardLink` is A's next; at either end the parent's lastChild or
    // firstChild takes the part.
    Node*& backLink = before ? before->previousSibling : parent->lastChild;
    Ref<Node>& forwardLink = backLink ? backLink->nextSibling : parent->firstChild;
    node->parent = parent;
    // `forwardLink` had to be found first, since this overwrites the pointer it was found through.
    node->previousSibling = std::exchange(backLink, node.get());
    // Takes over the rest of the chain before the next line puts the node in its place; the other
    // way round the following siblings would be lost.
    node->nextSibling = std::move(forwardLink);
    forwardLink = std::move(node);
}

Ref<Node> XMLNode_unlink(Node* node) {
    // The parent's chain may hold the last reference, so without this the node could end in the
    // middle of being unlinked.
    Ref<Node> held(node);
    Node* parent = std::exchange(node->parent, nullptr);
    if (!parent) return held;
    // Done while `previousSibling` is intact, because the index is counted along it.
    if (parent->childNodes) ddActionArray_removeMember(parent->childNodes.get(), indexAmongSiblings(node));

    // The next sibling's back pointer is mended first, as the line after that moves `nextSibling`
    // away to close the chain.
    Node* previous = std::exchange(node->previousSibling, nullptr);
    (node->nextSibling ? node->nextSibling->previousSibling : parent->lastChild) = previous;
    (previous ? previous->nextSibling : parent->firstChild) = std::move(node->nextSibling);
    return held;
}

void XMLNode_removeChildren(Node* node) {
    // Swapping the contents out means that the array is already empty when the old elements are
    // let go.
    if (node->childNodes) std::exchange(node->childNodes->elements, {});
    node->lastChild = nullptr;
    // Detaches the children one by one. Dropping only the first would end a long chain of siblings
    // by recursion, and children that a script still holds would keep pointers to this parent.
    for (Ref<Node> child = std::move(node->firstChild); child; child = std::move(child->nextSibling)) {
        child->parent = nullptr;
        child->previousSibling = nullptr;
    }
}

// Copies in document order, with `parent` as the copy that takes the next node. If the turn runs
// out the copy is incomplete, or null when not even the first step was granted.
Ref<Node> XMLNode_copyTree(const Node* node, bool deep) {
    Ref<Node> root;
    Node* parent = nullptr;
    const auto enter = [&](const Node& source) {
        const Ref<Node> copy = copyNode(source);
        if (parent) {
            XMLNode_link(parent, copy);
        } else {
            root = copy;
        }
        // Goes down only for a node with children, which matches the climb in `leave`. In a
        // shallow copy the walk ends right after the root, so the new parent goes unused.
        if (source.firstChild) parent = copy.get();
        return deep;
    };
    walk(node, enter, [&](const Node&) { parent = parent->parent; });
    return root;
}

// On false `out` may hold a cut-off text. A null node counts as printed and adds nothing.
bool print(std::string& out, const Node* node, bool escape) {
    if (!node) return true;
    Printer printer(out, escape);
    walk(
        node, [&](const Node& entered) { return printer.open(entered); },
        [&](const Node& left) { printer.close(left); });
    return printer.fits();
}

MallocText escapeCharacter(const char* text) { return text ? copyText(escaped(text)) : nullptr; }

_ddActionValue XMLNode_getProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    Node* node = instanceOf<Node>(object);
    if (!node) return ddUndefValue;
    const Property* property = findIgnoreCase(kProperties, name);
    return property ? property->get(*node) : ddActionObject_getProperty_default(context, object, name);
}

void XMLNode_setProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                         const _ddActionValue& value) {
    // Held because converting the value can run a script's "toString", which may drop the last
    // other reference to the node.
    const Ref<Node> node = instanceOf<Node>(object);
    if (!node) return;
    const Property* property = findIgnoreCase(kProperties, name);
    if (property && property->set) {
        property->set(context, *node, value);
    } else {
        // Also takes names that have a getter only, such as "firstChild".
        ddActionObject_setProperty_default(context, object, name, value);
    }
}
