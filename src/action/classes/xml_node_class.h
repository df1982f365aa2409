// The XMLNode class: elements, texts and, as the XML class, documents. A node is in at most one list of children and
// never below itself. The list holds each child; the links back are cleared when it lets go. Scripts can build a tree
// of any depth, so no walk here recurses.
#pragma once

#include <string>

#include "action/classes/array_class.h"
#include "action/classes/string_class.h"
#include "foundation/holders.h"

enum class XmlNodeType : int32_t { Element = 1, Text = 3, Document = 9 };

extern _ddActionClass* ddActionXMLNodeClass;

struct ddActionXMLNode : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::XmlNode;
    explicit ddActionXMLNode(ObjectKind kind = kKind, _ddActionClass* objectClass = ddActionXMLNodeClass)
        : _ddActionObject(kind, objectClass) {}
    void listHeldObjects(std::vector<_ddActionObject*>& held) const override;

    XmlNodeType nodeType = XmlNodeType::Element;
    /// The name of an element or the value of a text.
    Ref<ddActionString> string;
    /// Both are made when a script first asks; from then on the array follows the list of children.
    Ref<_ddActionObject> attributes;
    Ref<ddActionArray> childNodes;

    Ref<ddActionXMLNode> firstChild;
    Ref<ddActionXMLNode> nextSibling;
    ddActionXMLNode* lastChild = nullptr;
    ddActionXMLNode* previousSibling = nullptr;
    ddActionXMLNode* parent = nullptr;
};

/// Scripts cannot construct a node.
void dd_initXMLNodeClass();

Ref<ddActionXMLNode> dd_newXMLNodeEmpty(XmlNodeType type, Ref<ddActionString> string);
/// Makes a node an element without a name, attributes or children. It keeps its place among its siblings.
void dd_initXMLNode(ddActionXMLNode* node);

/// Puts a node that has no parent in front of one of the children, or for null at the end.
void XMLNode_link(ddActionXMLNode* parent, Ref<ddActionXMLNode> node, ddActionXMLNode* before = nullptr);
/// Takes a node out of its parent's list, if it is in one, and answers it.
Ref<ddActionXMLNode> XMLNode_unlink(ddActionXMLNode* node);
void XMLNode_removeChildren(ddActionXMLNode* node);

Ref<ddActionXMLNode> XMLNode_copyTree(const ddActionXMLNode* node, bool deep);

/// Appends the node and all below it as markup. False when that passes the ceiling for strings or the turn's budget.
bool print(std::string& out, const ddActionXMLNode* node, bool escape);
/// The text with XML's entities; null for null.
MallocText escapeCharacter(const char* text);

// The hooks, on which those of documents build.
_ddActionValue XMLNode_getProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name);
void XMLNode_setProperty(_ddActionContext* context, _ddActionObject* object, const ScriptText& name,
                         const _ddActionValue& value);
void dd_destroyActionXMLNode(_ddActionObject* object);
