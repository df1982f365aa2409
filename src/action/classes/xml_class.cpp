/*
 * Adds documents on top of the XMLNode class: a text or a file goes through a guard and TinyXML,
 * and the result is converted into script nodes linked under the document. Loading is done by the
 * time `load` returns, and the outcome goes to "onLoad" at once or waits for a handler to be
 * assigned. Names that a document does not know itself are passed to the node's property
 * functions. Parsing is charged to ScriptTurn, and a refusal leaves the document empty with an
 * error status.
 */
#include "action/classes/xml_class.h"

#include <tinyxml.h>

#include <string>

#include "action/classes/object_class.h"
#include "action/context.h"
#include "action/native_args.h"
#include "action/script_turn.h"
#include "foundation/ascii.h"
#include "foundation/file_io.h"
#include "foundation/immortal.h"
#include "foundation/xml_guard.h"

_ddActionClass* ddActionXMLClass = nullptr;

namespace {

constexpr int32_t kUnreadableStatus = -7;
/// Bytes that TinyXML parses, and attribute names that it compares, for one step.
constexpr size_t kParsedPerStep = 4;

const ScriptText& onLoadName() {
    static Immortal<ScriptText> kName("onLoad");
    return *kName;
}

/// Null for a comment, a declaration and other markup. It recurses no deeper than the guard lets a document be.
Ref<ddActionXMLNode> parseNode(const TiXmlNode& source) {
    // TinyXML's Value() is the content of a text but the tag name of an element, so both kinds
    // fill the node's one string.
    if (source.ToText()) return dd_newXMLNodeEmpty(XmlNodeType::Text, dd_newActionString(source.Value()));
    const TiXmlElement* element = source.ToElement();
    if (!element) return nullptr;

    Ref<ddActionXMLNode> node = dd_newXMLNodeEmpty(XmlNodeType::Element, dd_newActionString(source.Value()));
    // Stops when the turn is used up, which leaves a partial tree. `parse` tests for that and
    // throws the tree away.
    for (const TiXmlNode* child = source.FirstChild(); child && !ScriptTurn::exhausted();
         child = child->NextSibling()) {
        if (Ref<ddActionXMLNode> converted = parseNode(*child)) XMLNode_link(node.get(), std::move(converted));
    }
    // An element without attributes gets no object here; the node's "attributes" getter makes one
    // when it is first read.
    if (element->FirstAttribute()) node->attributes = dd_newActionObject();
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
        ddActionObject_setProperty2(node->attributes.get(), attribute->Name(),
                                    dd_newActionValue_string(attribute->Value()));
    }
    return node;
}

/// Replaces the document's tree; a text with an error leaves it empty.
void parse(ddActionXML& document, std::string_view text) {
    XMLNode_removeChildren(&document);
    // Set ahead of the early returns below, so that a refused charge or a text the guard turns
    // down reads as a parsing error and not as success.
    document.status = TiXmlBase::TIXML_ERROR_PARSING_ELEMENT;
    // Paid by size before any work is done: 400 bytes cost 100 steps.
    if (!ScriptTurn::charge(text.size() / kParsedPerStep)) return;
    const std::optional<GuardedXml> guarded = guardXml(text);
    if (!guarded) return;
    // Nodes and attribute comparisons are paid for before TinyXML runs. The sum is 64 bits wide
    // and cut to the turn's limit, so the narrowing cast cannot turn a huge cost into a small one.
    const uint64_t steps = guarded->nodes * ScriptTurn::kStepsPerObject + guarded->attributePairs / kParsedPerStep;
    if (!ScriptTurn::charge(static_cast<size_t>(std::min<uint64_t>(steps, limits::kStepsPerTurn)))) return;

    TiXmlDocument parsed;
    parsed.Parse(guarded->text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // Only the root element is converted, so comments and declarations beside it are lost. An
    // error, or a text without an element, gives no root.
    Ref<ddActionXMLNode> root = !parsed.Error() && parsed.RootElement() ? parseNode(*parsed.RootElement()) : nullptr;
    // The conversion may have been cut short. The partial tree is dropped and the status set above
    // stays.
    if (ScriptTurn::exhausted()) return;
    document.status = parsed.ErrorId();
    if (root) XMLNode_link(&document, std::move(root));
}

void tellOutcome(_ddActionContext* context, ddActionXML* document, bool wasRead) {
    const _ddActionValue arguments[] = {dd_newActionValue_boolean(wasRead)};
    ddActionObject_runMethod(context->player, document, onLoadName(), arguments);
}

// Properties

struct Property {
    std::string_view name;
    _ddActionValue (*get)(const ddActionXML& document);
    /// Without one an assignment makes an ordinary property, which the getter hides.
    void (*set)(ddActionXML& document, bool value) = nullptr;
};

// "contentType" has a setter that does nothing, so an assignment is swallowed. "status" and
// "docTypeDecl" have none, so an assignment goes on to XMLNode_setProperty.
constexpr Property kProperties[] = {
    {"loaded", [](auto& document) { return dd_newActionValue_boolean(document.loaded); },
     [](auto& document, bool value) { document.loaded = value; }},
    {"ignoreWhite", [](auto& document) { return dd_newActionValue_boolean(document.ignoreWhite); },
     [](auto& document, bool value) { document.ignoreWhite = value; }},
    {"status", [](auto& document) { return dd_newActionValue_int(document.status); }},
    {"contentType", [](auto&) { return ddNullValue; }, [](auto&, bool) {}},
    {"docTypeDecl", [](auto&) { return ddNullValue; }},  // Parsing keeps no declarations.
};

_ddActionValue XML_getProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name) {
    const auto* document = instanceOf<ddActionXML>(object);
    if (!document) return ddUndefValue;
    // The document's own names come first; all others, such as "firstChild", are answered as for
    // any node.
    const Property* property = findIgnoreCase(kProperties, name);
    return property ? property->get(*document) : XMLNode_getProperty(context, object, name);
}

void XML_setProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                     const _ddActionValue& value) {
    // Held because the handler called below is script, which may let go of the last other
    // reference to the document.
    const Ref<ddActionXML> document = instanceOf<ddActionXML>(object);
    if (!document) return;
    const Property* property = findIgnoreCase(kProperties, name);
    if (property && property->set) return property->set(*document, ddActionValue_getBooleanValue(value));

    XMLNode_setProperty(context, object, name, value);
    // Comes after the property is stored, so the new handler is there to be called. Without a
    // context the outcome goes on waiting.
    if (context && document->untoldOutcome && equalsIgnoreCase(name, onLoadName())) {
        // The outcome is cleared before the call; a handler that assigns "onLoad" again would
        // otherwise hear it twice.
        tellOutcome(context, document.get(), *std::exchange(document->untoldOutcome, std::nullopt));
    }
}

/// A document holds nothing beyond what a node does.
constexpr DestroyHook dd_destroyActionXML = dd_destroyActionXMLNode;

// Members

_ddActionValue XML_constructor(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    auto document = makeRef<ddActionXML>();
    // Without an argument nothing is parsed and the status stays 0.
    if (args.count() > 0) parse(*document, args.textAt(0));
    return constructedInPlaceOf(self, std::move(document));
}

// The new node belongs to no tree until a script inserts it, and the document it was called on
// plays no part.
template <XmlNodeType type>
_ddActionValue XML_createNode(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 1);
    return dd_newActionValue_object(dd_newXMLNodeEmpty(type, dd_newActionString(args.textAt(0))));
}

_ddActionValue XML_parseXML(ddActionXML& document, const NativeArgs& args) {
    // Replaces tree and status, but leaves `loaded` alone and does not call "onLoad". The answer
    // is null either way, so a script has to look at "status".
    parse(document, args.textAt(0));
    return ddNullValue;
}

_ddActionValue XML_load(ddActionXML& document, const NativeArgs& args) {
    const ScriptText path = args.textAt(0);
    // These two words, in any case, are refused before the document is touched, so its old tree
    // stays.
    if (equalsIgnoreCase(path, "null") || equalsIgnoreCase(path, "undefined")) return ddFalseValue;
    // Paid before the disk is touched. A refusal keeps the old tree and status as well.
    if (!ScriptTurn::charge(ScriptTurn::kStepsPerFileAccess) || !ScriptTurn::chargeBytes(path.size())) {
        return ddFalseValue;
    }

    // An empty file is read, and parses as an empty document.
    const std::optional<std::vector<uint8_t>> bytes = FileIO(path.c_str()).ReadFileIfPresent();
    const bool wasRead = bytes.has_value();
    if (wasRead) {
        parse(document, {reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    } else {
        XMLNode_removeChildren(&document);
        document.status = kUnreadableStatus;
    }
    // Says that the file was read, not that it parsed; the status tells that. Set before the
    // handler runs, so the handler sees it.
    document.loaded = wasRead;

    // Movies rely on "onLoad" hearing true for a file that was read, even when it did not parse.
    if (ddActionObject_getProperty(args.context(), &document, onLoadName()).isFunction()) {
        // An older outcome is dropped, since the handler is about to hear the newer one.
        document.untoldOutcome.reset();
        tellOutcome(args.context(), &document, wasRead);
    } else {
        // Kept for a script that assigns "onLoad" only after calling `load`; XML_setProperty
        // delivers it. It replaces any older outcome.
        document.untoldOutcome = wasRead;
    }
    // True even for a file that could not be read. Scripts learn of that from "loaded", "status"
    // or "onLoad".
    return ddTrueValue;
}

// Nothing is sent, so the target waits for good.
_ddActionValue XML_sendAndLoad(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    // The target is the second argument. Its tree and status stay as they are.
    if (auto* target = instanceOf<ddActionXML>(args[1])) target->loaded = false;
    return ddNullValue;
}

constexpr NativeMethod kMethods[] = {
    {"createElement", XML_createNode<XmlNodeType::Element>, 1},
    {"createTextNode", XML_createNode<XmlNodeType::Text>, 1},
    instanceMember<XML_parseXML, 1>("parseXML"),
    instanceMember<XML_load, kAnyArgumentCount>("load"),
    {"sendAndLoad", XML_sendAndLoad, kAnyArgumentCount},
    {"send", inertMember<kAnyArgumentCount>, kAnyArgumentCount},
};

}  // namespace

Ref<_ddActionFunction> dd_initXMLClass() {
    Ref<_ddActionFunction> constructor =
        declareClass(ddActionXMLClass, {.constructor = XML_constructor,
                                        .declaredCount = kAnyArgumentCount,
                                        .hooks = {dd_destroyActionXML, XML_setProperty, XML_getProperty},
                                        .methods = kMethods});
    // Has to follow declareClass, to which the class pointer is given. It is what lets documents
    // answer node methods such as "appendChild".
    ddActionClass_setSuperclass(ddActionXMLClass, ddActionXMLNodeClass);
    return constructor;
}
