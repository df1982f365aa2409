/*
 * Runs small scripts against the script classes XML and File and compares what they evaluate to
 * with expected printed values. The fixture leaves the parsed document in the script variable x,
 * so a test calls parse first and its later expressions find the tree there. Files are handed to a
 * fake host under a name, and scripts load and write them through it. The depth tests also work
 * below the scripts: one links nodes directly, and another compares what guardXml lets through
 * with the tree that TinyXML then builds.
 */
#include <tinyxml.h>

#include <random>

#include "action/classes/xml_class.h"
#include "action/object_model_fixture.h"
#include "foundation/xml_guard.h"
#include "support/fake_host.h"

using namespace script;

namespace {

// A count of zero or less gives an empty string.
std::string repeated(std::string_view text, int count) {
    std::string all;
    while (count-- > 0) all += text;
    return all;
}

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

class XmlClass : public ObjectModelFixture {
protected:
    /// Leaves the document in x, and answers its status.
    int parse(std::string_view text) {
        // The text goes in as a variable of the scope, so the script merely names it, however long
        // it is.
        ddActionObject_setProperty2(scope.get(), "text", dd_newActionValue_string(text));
        return run({set("x", construct("XML", {var("text")})), ret(x["status"])}).asInt();
    }

    // The result is in printed form, which is why the expected markup stands inside single quotes.
    std::string markup() { return eval(x.call("toString")); }

    FakeHost host;
    // Both members are expressions and not values: root is looked up through x again at each use,
    // so it follows whichever document x holds by then. It is built from x, so x has to be
    // declared first.
    const Expr x = var("x");
    const Expr root = x["firstChild"];
};

// The declaration and the comments leave no nodes behind. The root is therefore the first child
// although a comment precedes it, and it has three children: the text, b, and the CDATA section as
// a second text node. Plain toString writes text unescaped, and so does an argument of 256, while
// true escapes it.
TEST_F(XmlClass, ParsesIntoLinkedNodes) {
    ASSERT_EQ(parse("<?xml version='1.0'?><!-- <no> --><a k='1&lt;2'>hi &amp; bye<!-- no --><b/><![CDATA[<c>]]></a>"),
              0);
    expectAll({
        {array({x["nodeType"], root["NODETYPE"], root["firstChild"]["nodeType"]}), "[9, 1, 3]"},
        {array({x["nodeName"], root["nodeName"], root["nodeValue"]}), "[null, String('a'), null]"},
        {root["attributes"]["k"], "'1<2'"},
        {root["childNodes"]["length"], "3"},
        {root["firstChild"]["nodeValue"], "String('hi & bye')"},
        {root["firstChild"]["childNodes"], "undefined"},
        {root["firstChild"]["nextSibling"]["nodeName"], "String('b')"},
        {root["lastChild"]["previousSibling"]["parentNode"]["parentNode"]["nodeType"], "9"},
        {array({x.call("hasChildNodes"), root["lastChild"].call("hasChildNodes")}), "[true, false]"},
        {x.call("toString"), "'<a k=\"1<2\">hi & bye<b/><c></a>'"},
        {x.call("toString", {256}), "'<a k=\"1<2\">hi & bye<b/><c></a>'"},
        {x.call("toString", {true}), "'<a k=\"1&lt;2\">hi &amp; bye<b/>&lt;c&gt;</a>'"},
        {root["lastChild"].call("toEscapeString"), "'&lt;c&gt;'"},
        {array({x["loaded"], x["ignoreWhite"], x["contentType"], x["docTypeDecl"]}), "[false, false, null, null]"},
        {construct("XML").call("toString"), "null"},
    });
    // Some of these writes are converted and some are ignored: ignoreWhite turns 1 into true,
    // contentType stays null, and an element takes a new name but no nodeValue. Numbers in
    // attributes and in text come out as markup text.
    run({x.set("ignoreWhite", 1), x.set("contentType", "a"), root.set("nodeName", "z"), root.set("nodeValue", "no"),
         root.set("attributes", object({{"n", 1.5}})), root["firstChild"].set("nodeValue", 7)});
    expectAll({{array({x["ignoreWhite"], x["contentType"]}), "[true, null]"},
               {x.call("toString"), "'<z n=\"1.5\">7<b/><c></z>'"}});
}

TEST_F(XmlClass, EachParseReplacesTreeStatusAndChildNodes) {
    parse("<old/>");
    // The b element is never closed, so this parse fails. It still clears the document: the former
    // root loses its parent, and the array taken from childNodes earlier becomes empty.
    run({set("list", x["childNodes"]), set("old", root), x.call("parseXML", {"<a><b></a>"})});
    expectAll({{x["status"] > 0, "true"}, {root, "null"}, {var("old")["parentNode"], "null"}, {var("list"), "[]"}});
    // The array fetched before the failed parse is filled again by this one, so a script may hold
    // on to it across parses.
    run(x.call("parseXML", {"<new/>"}));
    expectAll({{x["status"], "0"}, {x["childNodes"][0]["nodeName"], "String('new')"}, {var("list")["length"], "1"}});
}

TEST_F(XmlClass, MovesNodesAndKeepsChildNodesInStep) {
    parse("<r><a/><b><c/></b></r>");
    const Expr a = var("a"), b = var("b"), c = var("c"), list = var("list");
    // The order matters, because a and b are read from list, and c is read from b.
    run({set("list", root["childNodes"]), set("a", list[0]), set("b", list[1]), set("c", b["firstChild"])});
    // Each step works on the tree that the previous one left, so the rows cannot be reordered.
    // Appending an XML document moves its child in, as with d. The three rows after that would put
    // a node inside itself or its own descendant, and change nothing. Inserting a before c under
    // b, where c is not a child, still takes a out of its old place and leaves it without a
    // parent.
    const std::pair<Expr, const char*> steps[] = {
        {root.call("appendChild", {a}), "<b><c/></b><a/>"},
        {root.call("insertBefore", {c, a}), "<b/><c/><a/>"},
        {root.call("insertBefore", {x.call("createTextNode", {"t"}), b}), "t<b/><c/><a/>"},
        {list[0].call("removeNode"), "<b/><c/><a/>"},
        {b.call("appendChild", {construct("XML", {"<d/>"})}), "<b><d/></b><c/><a/>"},
        {b.call("appendChild", {b}), "<b><d/></b><c/><a/>"},
        {b["firstChild"].call("appendChild", {x}), "<b><d/></b><c/><a/>"},
        {b.call("insertBefore", {root, b["firstChild"]}), "<b><d/></b><c/><a/>"},
        {b.call("insertBefore", {a, c}), "<b><d/></b><c/>"},
        {root.call("appendChild", {b.call("cloneNode", {true})}), "<b><d/></b><c/><b><d/></b>"},
        {c.call("appendChild", {b.call("cloneNode", {false})}), "<b><d/></b><c><b/></c><b><d/></b>"},
    };
    for (const auto& [step, children] : steps) {
        EXPECT_EQ(eval(step), "null");
        EXPECT_EQ(markup(), "'<r>" + std::string(children) + "</r>'");
        // The list was fetched once, before the first step, so this shows that the same array
        // follows each move.
        EXPECT_EQ(eval(list.call("join", {""})), "'" + std::string(children) + "'");
    }
    expectAll({{a["parentNode"], "null"}, {root.call("appendChild", {object()}), "undefined"}});

    parse("<r k='1'/>");
    // The clone has attributes of its own, so k changes to 2 in the original alone. It carries no
    // status either.
    run({set("copy", x.call("cloneNode", {true})), root["attributes"].set("k", 2)});
    expectAll({{var("copy").call("toString"), "'<r k=\"1\"/>'"}, {var("copy")["status"], "undefined"}});
}

// Nodes linked directly are not held to the depth limit of the parser, so cloning, printing and
// releasing them have to cope with 50,000 levels.
TEST_F(XmlClass, WalksATreeOfAnyDepthThatAScriptBuilt) {
    constexpr int kDepth = 50'000;
    Ref<ddActionXMLNode> top = dd_newXMLNodeEmpty(XmlNodeType::Element, dd_newActionString("a"));
    for (int i = 0; i < kDepth; ++i) {
        Ref<ddActionXMLNode> parent = dd_newXMLNodeEmpty(XmlNodeType::Element, top->string);
        XMLNode_link(parent.get(), top);
        // From here on the link made above is what keeps the child alive.
        top = parent;
    }
    ddActionObject_setProperty2(scope.get(), "x", dd_newActionValue_object(top));
    // Each of the kDepth parents prints as an opening and a closing tag, 7 characters, and the
    // innermost node as an empty tag of 4, which makes 350,004.
    EXPECT_EQ(run(ret(x.call("cloneNode", {true}).call("toString")["length"])).asInt(), kDepth * 7 + 4);
}

TEST_F(XmlClass, RefusesHostileTextsBeforeParsingThem) {
    // The limit is inclusive: exactly kTreeDepth nested elements parse, and one more is refused.
    EXPECT_EQ(parse(repeated("<a>", limits::kTreeDepth) + repeated("</a>", limits::kTreeDepth)), 0);
    EXPECT_NE(parse(repeated("<a>", limits::kTreeDepth + 1) + repeated("</a>", limits::kTreeDepth + 1)), 0);
    // Breadth is not depth. The tags inside the quoted value, the comment and the CDATA section
    // must not count as levels, or 1000 siblings would exceed the limit.
    EXPECT_EQ(parse("<r>" + repeated("<a k='>'/><!-- <b> --><![CDATA[<b>]]><b></b>", 1000) + "</r>"), 0);
    // Each of these opens a level behind something that seems to close it or to hide it.
    for (const char* level : {"<a k='/>'>", "<a>\xC3</a>", "<a>&#x</a>x;", "<a><!--</a>-->", "<a k='\xC3'/>'>",
                              "<?xml a=' version='><!--'?><a>"}) {
        parse(repeated(level, 100'000));
        EXPECT_EQ(eval(root), "null") << level;
    }
    // The last byte announces a four-byte UTF-8 sequence that the text cuts short.
    EXPECT_NE(parse("<a>" + std::string(100, 'x') + "\xF0"), 0);

    std::string attributes;
    // TinyXML looks a new attribute up among the earlier ones, so 5000 distinct names cost about
    // 12.5 million comparisons. That work has to count against the script's turn.
    for (int i = 0; i < 5000; ++i) attributes += " k" + std::to_string(i) + "=''";
    ddActionObject_setProperty2(scope.get(), "text", dd_newActionValue_string("<a" + attributes + "/>"));
    EXPECT_TRUE(usesUpTheTurn(construct("XML", {var("text")})));
}

// Counts element levels below the node: 0 without child elements, 2 for a document that holds one
// element inside another.
int depthOf(const TiXmlNode& node) {
    int deepest = 0;
    for (const TiXmlElement* child = node.FirstChildElement(); child; child = child->NextSiblingElement()) {
        deepest = std::max(deepest, 1 + depthOf(*child));
    }
    return deepest;
}

// Puts together random markup fragments around a nearly full depth. The guard may refuse any text,
// but one that it accepts must not become a tree deeper than the limit.
TEST(XmlGuard, NeverLetsTheParserGoDeeperThanItSaw) {
    const char* pieces[] = {"<a>",
                            "<a>",
                            "<a>",
                            "</a>",
                            "<a",
                            "/>",
                            ">",
                            "<",
                            " k=",
                            "'",
                            "\"",
                            "&#",
                            "x",
                            ";",
                            "\xC3",
                            "\xF0",
                            "\xEF\xBB\xBF",
                            "<!--",
                            "-->",
                            "<![CDATA[",
                            "]]>",
                            "<?xml",
                            " version=",
                            "<!",
                            " ",
                            "/",
                            " encoding='ISO-8859-1'",
                            "?>",
                            " encoding=\"UTF-8\""};
    // One more open element reaches the limit and a second exceeds it, so a few random pieces are
    // enough to cross it.
    const std::string nearTheCeiling = repeated("<a>", limits::kTreeDepth - 1);
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::minstd_rand random(1);
    for (const TiXmlEncoding encoding : {TIXML_ENCODING_UTF8, TIXML_ENCODING_LEGACY, TIXML_ENCODING_UNKNOWN}) {
        for (int round = 0; round < 1000; ++round) {
            // A declaration at the top level chooses the encoding that the rest is read in.
            std::string text = round % 2 ? "<?xml" : "";
            for (int i = 0; i < 4; ++i) text += pieces[random() % std::size(pieces)];
            text += nearTheCeiling;
            for (int i = 0; i < 10; ++i) text += pieces[random() % std::size(pieces)];
            const std::optional<GuardedXml> guarded = guardXml(text, encoding);
            if (!guarded) continue;
            TiXmlDocument document;
            // What gets parsed is the text that the guard hands back, in the encoding that the
            // guard was told.
            document.Parse(guarded->text.c_str(), nullptr, encoding);
            ASSERT_LE(depthOf(document), limits::kTreeDepth) << encoding << " " << text;
        }
    }
}

TEST_F(XmlClass, LoadTellsOnLoadWhetherTheFileWasRead) {
    host.setFile("good.xml", bytesOf("<a>hi</a>"));
    host.setFile("bad.xml", bytesOf("<a>hi"));
    host.setFile("empty.xml", {});
    const Expr heard = var("heard");
    const ActionBuilder listen = x.set("onLoad", function({"ok"}, heard.call("push", {var("ok")})));
    run({var("_global").set("heard", array()), set("x", construct("XML")), listen});
    // Reading the state also pops the last outcome heard, so each row sees only what came since
    // the previous one, and null means that onLoad did not run.
    const Expr state = array({x["loaded"], x["status"] > 0, x.call("toString"), heard.call("pop")});
    // The answer of load tells whether loading began, and onLoad tells whether the file was read.
    // Malformed or empty files therefore report true with a positive status, while a file that the
    // host does not have reports false and -7.
    expectAll({
        {x.call("load", {"good.xml"}), "true"},
        {state, "[true, false, '<a>hi</a>', true]"},
        {x.call("load", {"NULL"}), "false"},
        {state, "[true, false, '<a>hi</a>', null]"},
        {x.call("load", {"bad.xml"}), "true"},
        {state, "[true, true, null, true]"},
        {construct("XML").call("sendAndLoad", {"url", x}), "null"},
        {x["loaded"], "false"},
        {x.call("load", {"none.xml"}), "true"},
        {array({x["loaded"], x["status"], heard.call("pop")}), "[false, -7, false]"},
        {x.call("load", {"empty.xml"}), "true"},
        {array({x["loaded"], x["status"], heard.call("pop")}),
         "[true, " + std::to_string(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY) + ", true]"},
    });
    // The handler is set after load, and set twice, yet each outcome is heard exactly once.
    for (const char* path : {"good.xml", "none.xml"})
        run({set("x", construct("XML")), x.call("load", {path}), listen, listen});
    EXPECT_EQ(eval(heard), "[true, false]");
}

using FileClass = XmlClass;

// Opening answers whether the file was there already, and makes it the target either way. So 12
// goes to the file named new, replace moves the target back to the first file, and the last write
// succeeds even after close.
TEST_F(FileClass, WritesThroughTheHost) {
    host.setFile("there", bytesOf("old"));
    const Expr f = var("f");
    run({set("f", construct("File", {true})), f.set("note", 1)});
    expectAll({
        {array({f["SIZE"], f["note"]}), "[0, undefined]"},
        {f.call("write", {"lost"}), "false"},
        {f.call("open", {"there"}), "true"},
        {f.call("open", {"new"}), "false"},
        {f.call("write", {12}), "true"},
        {f.call("replace", {"there"}), "true"},
        {f.call("close"), "null"},
        {f.call("write", {"abc"}), "true"},
    });
    EXPECT_EQ(host.file("new"), bytesOf("12"));
    EXPECT_EQ(host.file("there"), bytesOf("abc"));
    // Each accepted write reaches the host at once. The refused write, open, replace and close add
    // no calls.
    EXPECT_EQ(host.callCount("writeFile"), 2);
}

}  // namespace
