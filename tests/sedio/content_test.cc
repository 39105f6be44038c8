// MathML and XHTML content: the element tables and their lookups in either order, building
// trees, the comparisons, and release (names belong to the tables and are never freed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "sedio/mathml.h"
#include "sedio/xhtml.h"
#include "sedio_support.h"

namespace {

using sedio_test::Make;
using sedio_test::Text;

// The element names in enumeration order.
const std::vector<std::string> kMathmlNames = {
    "cn", "ci", "csymbol", "sep", "apply", "piecewise", "piece", "otherwise", "lambda", "eq",
    "neq", "gt", "lt", "geq", "leq", "plus", "minus", "times", "divide", "power", "root", "abs",
    "exp", "ln", "log", "floor", "ceiling", "factorial", "and", "or", "xor", "not", "degree",
    "bvar", "logbase", "sin", "cos", "tan", "sec", "csc", "cot", "sinh", "cosh", "tanh", "sech",
    "csch", "coth", "arcsin", "arccos", "arctan", "arcsec", "arccsc", "arccot", "arcsinh",
    "arccosh", "arctanh", "arcsech", "arccsch", "arccoth", "true", "false", "notanumber", "pi",
    "infinity", "exponentiale", "semantics", "annotation", "annotation-xml", "min", "max", "sum",
    "product"};

// The caller owns the result and must destroy it or hand it to a parent. An unknown or null name
// gives null.
sedml_mathml_element* Math(const char* name) { return sedml_create_mathml_element(name); }

// Only for the names cn, ci, csymbol and sep, whose elements hold a text; for other names the cast
// would treat a child list as text. The text is a copy the element can release.
sedml_mathml_element* Token(const char* name, const char* text) {
  sedml_mathml_element* token = Math(name);
  reinterpret_cast<sedml_mathml_token*>(token)->text = Text(text);
  return token;
}

// Valid only for types after SEDML_MATHML_SEP; the types up to it are tokens and have no child
// list.
sedml_mathml_node* AsNode(sedml_mathml_element* element) {
  return reinterpret_cast<sedml_mathml_node*>(element);
}

TEST(Mathml, EveryNameAndTypeFindsItsRowWhicheverLookupCameBefore) {
  // The loop below uses the position in kMathmlNames as the type value, so the size and two
  // positions near the end are pinned first. A name inserted in the enumeration but not in the
  // list would shift them.
  ASSERT_EQ(kMathmlNames.size(), 72u);
  EXPECT_EQ(SEDML_MATHML_ANNOTATION_XML, 67);
  EXPECT_EQ(SEDML_MATHML_PRODUCT, 71);
  for (int type = 0; type < 72; ++type) {
    // A name lookup right after a type lookup, then a type lookup right after it.
    sedml_mathml_element* element = Math(kMathmlNames[type].c_str());
    // A fatal check, because the lines below read through the pointer.
    ASSERT_NE(element, nullptr) << kMathmlNames[type];
    EXPECT_EQ(element->type, type) << kMathmlNames[type];
    EXPECT_EQ(sedml_mathml_element_name(element), kMathmlNames[type]);
    // Rows 0 to 3 (cn, ci, csymbol, sep) are tokens and start with a null text; rows 4 to 71 are
    // nodes and start with no children.
    if (type <= SEDML_MATHML_SEP) {
      EXPECT_EQ(reinterpret_cast<sedml_mathml_token*>(element)->text, nullptr);
    } else {
      EXPECT_EQ(AsNode(element)->num_children, 0);
      EXPECT_EQ(AsNode(element)->children, nullptr);
    }
    sedml_destroy_mathml_element(element);
  }
}

TEST(Mathml, UnknownNamesAndTypesGiveNothing) {
  // Names match exactly, including case and punctuation: "Apply" is not "apply", and
  // "annotation_xml" is not "annotation-xml".
  for (const char* name : {"math", "matrix", "", "Apply", "annotation_xml"})
    EXPECT_EQ(Math(name), nullptr) << name;
  EXPECT_EQ(Math(nullptr), nullptr);
  EXPECT_EQ(sedml_mathml_element_name(nullptr), nullptr);
  // 72 is the first value past SEDML_MATHML_PRODUCT, which is 71. The element lives on the stack,
  // so it is not destroyed.
  sedml_mathml_element odd = {static_cast<sedml_mathml_type>(72)};
  EXPECT_EQ(sedml_mathml_element_name(&odd), nullptr);
}

TEST(Mathml, ChildrenJoinNodesOnly) {
  sedml_mathml_element* apply = Math("apply");
  sedml_mathml_element* ci = Token("ci", "x");
  sedml_mathml_element* plus = Math("plus");
  // A successful add hands the child to the parent, so destroying apply at the end also releases
  // plus and ci.
  EXPECT_EQ(sedml_mathml_node_add_child(apply, plus), 0);
  EXPECT_EQ(sedml_mathml_node_add_child(apply, ci), 0);
  ASSERT_EQ(AsNode(apply)->num_children, 2);
  EXPECT_EQ(AsNode(apply)->children[0], plus);
  EXPECT_EQ(AsNode(apply)->children[1], ci);

  sedml_mathml_element* cn = Token("cn", "1");
  EXPECT_EQ(sedml_mathml_node_add_child(ci, cn), -1);  // a token holds text, not children
  EXPECT_EQ(sedml_mathml_node_add_child(nullptr, cn), -1);
  EXPECT_EQ(sedml_mathml_node_add_child(apply, nullptr), -1);
  EXPECT_EQ(AsNode(apply)->num_children, 2);
  // Every attempt to add cn was refused, so it still belongs to the test and needs its own
  // release.
  sedml_destroy_mathml_element(cn);
  sedml_destroy_mathml_element(apply);
  sedml_destroy_mathml_element(nullptr);
}

TEST(Mathml, CompareOrdersByTypeThenTextOrChildren) {
  sedml_mathml_element* plus = Math("plus");
  sedml_mathml_element* minus = Math("minus");
  sedml_mathml_element* times = Math("times");
  // Elements of different types give the difference of their type values, not just a sign, hence 2
  // for times against plus.
  EXPECT_EQ(sedml_mathml_element_compare(plus, minus), -1);  // 15 - 16
  EXPECT_EQ(sedml_mathml_element_compare(times, plus), 2);   // 17 - 15
  EXPECT_EQ(sedml_mathml_element_compare(plus, plus), 0);
  EXPECT_EQ(sedml_mathml_element_compare(nullptr, nullptr), 0);
  EXPECT_EQ(sedml_mathml_element_compare(nullptr, plus), -1);
  EXPECT_EQ(sedml_mathml_element_compare(plus, nullptr), 1);

  sedml_mathml_element* x = Token("ci", "x");
  sedml_mathml_element* y = Token("ci", "y");
  // A token whose text stays null sorts before one that has a text.
  sedml_mathml_element* none = Math("ci");
  EXPECT_LT(sedml_mathml_element_compare(x, y), 0);
  EXPECT_GT(sedml_mathml_element_compare(y, x), 0);
  EXPECT_LT(sedml_mathml_element_compare(none, x), 0);
  EXPECT_GT(sedml_mathml_element_compare(x, none), 0);

  sedml_mathml_element* two = Math("apply");
  sedml_mathml_element* three = Math("apply");
  // The children are all alike, so the result can come only from the counts: 2 - 3 = -1.
  for (int i = 0; i < 2; ++i) sedml_mathml_node_add_child(two, Token("cn", "1"));
  for (int i = 0; i < 3; ++i) sedml_mathml_node_add_child(three, Token("cn", "1"));
  EXPECT_EQ(sedml_mathml_element_compare(two, three), -1);
  sedml_mathml_element* other = Math("apply");
  // Same count as two and the same first child, "1"; the second children, "1" and "2", have to
  // decide.
  sedml_mathml_node_add_child(other, Token("cn", "1"));
  sedml_mathml_node_add_child(other, Token("cn", "2"));
  EXPECT_LT(sedml_mathml_element_compare(two, other), 0);  // decided by the second child

  // The cn tokens already belong to their apply elements, so only the top-level elements are
  // listed; listing a child too would free it twice.
  for (sedml_mathml_element* e : {plus, minus, times, x, y, none, two, three, other})
    sedml_destroy_mathml_element(e);
}

// Valid only for elements whose type is SEDML_XHTML_TEXT.
sedml_xhtml_text* AsText(sedml_xhtml_element* element) {
  return reinterpret_cast<sedml_xhtml_text*>(element);
}

TEST(Xhtml, ParagraphIsTheOneElementAndATextElement) {
  sedml_xhtml_element* p = sedml_create_xhtml_element("p");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->type, SEDML_XHTML_TEXT);
  EXPECT_STREQ(p->name, "p");
  EXPECT_EQ(AsText(p)->text, nullptr);
  sedml_xhtml_element* again = sedml_create_xhtml_element("p");
  EXPECT_EQ(again->name, p->name);  // both point at the table's text
  for (const char* name : {"div", "P", "", "span"})
    EXPECT_EQ(sedml_create_xhtml_element(name), nullptr) << name;
  EXPECT_EQ(sedml_create_xhtml_element(nullptr), nullptr);

  // A text element takes neither attributes nor children.
  EXPECT_EQ(sedml_xhtml_node_add_attribute(p, "id", "a"), -1);
  // A refused child stays with the caller, so again can still be added to the notes below.
  EXPECT_EQ(sedml_xhtml_node_add_child(p, again), -1);

  sedml_xhtml* notes = sedml_create_xhtml();
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->num_elements, 0);
  // From here the notes own both paragraphs, and the two refused calls that follow do not change
  // the count or the ownership.
  EXPECT_EQ(sedml_xhtml_add_element(notes, p), 0);
  EXPECT_EQ(sedml_xhtml_add_element(notes, again), 0);
  EXPECT_EQ(sedml_xhtml_add_element(notes, nullptr), -1);
  EXPECT_EQ(sedml_xhtml_add_element(nullptr, p), -1);
  EXPECT_EQ(notes->num_elements, 2);
  sedml_destroy_xhtml(notes);  // releases texts and elements, never the table's names
  sedml_destroy_xhtml(nullptr);
}

// A node can only be built by a caller; the library still extends, compares and
// releases it.
sedml_xhtml_element* CallerNode(const char* name) {
  // Relies on Make giving zeroed memory: the tests expect a new node to have no attributes and
  // null lists.
  auto* node = Make<sedml_xhtml_node>();
  node->type = SEDML_XHTML_NODE;
  // The name is borrowed and not freed with the node, so callers pass literals.
  node->name = name;
  return reinterpret_cast<sedml_xhtml_element*>(node);
}

TEST(Xhtml, NodesTakeKnownAttributesAndChildren) {
  sedml_xhtml_element* node = CallerNode("div");
  auto* as_node = reinterpret_cast<sedml_xhtml_node*>(node);
  // Only attribute names the library knows are accepted: "class" is refused and "id" taken.
  // Refused calls must leave the list unallocated, as the null check below shows.
  EXPECT_EQ(sedml_xhtml_node_add_attribute(node, "class", "x"), -1);
  EXPECT_EQ(sedml_xhtml_node_add_attribute(node, "id", nullptr), -1);
  EXPECT_EQ(sedml_xhtml_node_add_attribute(nullptr, "id", "x"), -1);
  EXPECT_EQ(as_node->num_attributes, 0);
  EXPECT_EQ(as_node->attributes, nullptr);
  // A named array gives a known address, so the test can tell a copied value from a stored
  // pointer.
  const char value[] = "first";
  EXPECT_EQ(sedml_xhtml_node_add_attribute(node, "id", value), 0);
  ASSERT_EQ(as_node->num_attributes, 1);
  EXPECT_STREQ(as_node->attributes[0]->name, "id");
  EXPECT_STREQ(as_node->attributes[0]->value, "first");
  EXPECT_NE(as_node->attributes[0]->value, value);  // a copy

  sedml_xhtml_element* p = sedml_create_xhtml_element("p");
  AsText(p)->text = Text("hello");
  EXPECT_EQ(sedml_xhtml_node_add_child(node, p), 0);
  EXPECT_EQ(sedml_xhtml_node_add_child(node, nullptr), -1);
  EXPECT_EQ(as_node->num_children, 1);

  sedml_xhtml* notes = sedml_create_xhtml();
  // The notes take over the node, which already owns its attribute and the paragraph, so one
  // destroy call releases the whole tree.
  sedml_xhtml_add_element(notes, node);
  sedml_destroy_xhtml(notes);
}

TEST(Xhtml, CompareOrdersByCountThenElements) {
  // A null argument leaves the paragraph's text absent, which differs from an empty text.
  auto paragraph = [](const char* text) {
    sedml_xhtml_element* p = sedml_create_xhtml_element("p");
    if (text) AsText(p)->text = Text(text);
    return p;
  };
  // Takes over the elements passed in, so each must be fresh and is not to be destroyed on its
  // own.
  auto notes_of = [](std::vector<sedml_xhtml_element*> elements) {
    sedml_xhtml* notes = sedml_create_xhtml();
    for (sedml_xhtml_element* e : elements) sedml_xhtml_add_element(notes, e);
    return notes;
  };
  sedml_xhtml* a = notes_of({paragraph("a")});
  sedml_xhtml* b = notes_of({paragraph("b")});
  sedml_xhtml* absent_text = notes_of({paragraph(nullptr)});
  // The first paragraph equals the one in a, so only the element count can decide: 1 - 2 = -1.
  sedml_xhtml* two = notes_of({paragraph("a"), paragraph("a")});
  sedml_xhtml* same = notes_of({paragraph("a")});
  sedml_xhtml* node = notes_of({CallerNode("p")});

  EXPECT_EQ(sedml_xhtml_compare(a, same), 0);
  EXPECT_EQ(sedml_xhtml_compare(a, a), 0);
  EXPECT_EQ(sedml_xhtml_compare(nullptr, nullptr), 0);
  EXPECT_EQ(sedml_xhtml_compare(nullptr, a), -1);
  EXPECT_EQ(sedml_xhtml_compare(a, nullptr), 1);
  EXPECT_LT(sedml_xhtml_compare(a, b), 0);
  EXPECT_EQ(sedml_xhtml_compare(a, two), -1);  // element counts
  EXPECT_LT(sedml_xhtml_compare(absent_text, a), 0);
  EXPECT_EQ(sedml_xhtml_compare(a, node), -1);  // types: text 0, node 1

  // Nodes: attributes by name and value, then children.
  sedml_xhtml* with_id = notes_of({CallerNode("p")});
  sedml_xhtml_node_add_attribute(with_id->elements[0], "id", "x");
  sedml_xhtml* with_other_id = notes_of({CallerNode("p")});
  sedml_xhtml_node_add_attribute(with_other_id->elements[0], "id", "y");
  // Both nodes have the same type and name, so the attribute counts decide: 0 - 1 = -1. With one
  // id on each side, as in the next check, the values "x" and "y" decide.
  EXPECT_EQ(sedml_xhtml_compare(node, with_id), -1);
  EXPECT_LT(sedml_xhtml_compare(with_id, with_other_id), 0);
  sedml_xhtml* with_child = notes_of({CallerNode("p")});
  sedml_xhtml_node_add_child(with_child->elements[0], paragraph("c"));
  // Neither node has attributes, so the comparison moves on to the child counts, again 0 - 1 = -1.
  EXPECT_EQ(sedml_xhtml_compare(node, with_child), -1);

  for (sedml_xhtml* x : {a, b, absent_text, two, same, node, with_id, with_other_id, with_child})
    sedml_destroy_xhtml(x);
}

}  // namespace
