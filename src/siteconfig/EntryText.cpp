/*
 * Joins the text of an element and its descendants in a depth-first walk that appends to one
 * string: text "x", a child holding "y", then "z" give "xyz".
 */
#include "siteconfig/EntryText.h"

namespace siteconfig {

namespace {

void appendText(const pugi::xml_node &node, std::string &out)
{
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
        else if (child.type() == pugi::node_element)
            appendText(child, out);
    }
}

} // namespace

std::string entryText(const pugi::xml_node &node)
{
    std::string text;
    appendText(node, text);
    return text;
}

} // namespace siteconfig
