// The XML class: a document, filled from a text or from a file that the host reads. Nothing here reaches the network.
#pragma once

#include <cstdint>
#include <optional>

#include "action/classes/xml_node_class.h"

extern _ddActionClass* ddActionXMLClass;

struct ddActionXML final : ddActionXMLNode {
    static constexpr ObjectKind kKind = ObjectKind::Xml;
    ddActionXML() : ddActionXMLNode(kKind, ddActionXMLClass) { nodeType = XmlNodeType::Document; }

    /// Scripts set and read it; parsing does not.
    bool ignoreWhite = false;
    bool loaded = false;
    /// 0, TinyXML's error id, or -7 for a file that could not be read.
    int32_t status = 0;
    /// The outcome of a load that found no "onLoad". The next one that is assigned hears of it at once.
    std::optional<bool> untoldOutcome;
};

/// The XMLNode class comes first.
Ref<_ddActionFunction> dd_initXMLClass();
