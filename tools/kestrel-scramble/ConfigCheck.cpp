#include "ConfigCheck.h"

#include <pugixml.hpp>

#include <cstdio>

namespace scrambletool {

namespace {

std::string parseProblem(pugi::xml_document &doc, std::string_view xml)
{
    const auto result = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default,
                                        pugi::encoding_utf8);
    if (result.status == pugi::status_no_document_element || (result && !doc.document_element()))
        return "no root element";
    if (!result)
        return "not well-formed XML at offset " + std::to_string(result.offset) + ": "
            + result.description();
    return {};
}

bool hasText(const pugi::xml_node &node)
{
    for (const pugi::xml_node child : node.children()) {
        const auto type = child.type();
        if ((type == pugi::node_pcdata || type == pugi::node_cdata) && *child.value())
            return true;
        if (type == pugi::node_element && hasText(child))
            return true;
    }
    return false;
}

} // namespace

std::string singleByteProblem(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", byte);
            return std::string("not single-byte text: byte ") + hex + " at offset "
                + std::to_string(i)
                + " (write other characters as XML character references, e.g. &#x767B;)";
        }
    }
    return {};
}

std::string linksProblem(std::string_view xml)
{
    pugi::xml_document doc;
    if (auto problem = parseProblem(doc, xml); !problem.empty())
        return problem;
    int index = 0;
    for (const pugi::xml_node entry : doc.document_element().children()) {
        if (entry.type() != pugi::node_element)
            continue;
        if (!entry.first_attribute())
            return "entry " + std::to_string(index) + " <" + entry.name()
                + "> has no key attribute";
        ++index;
    }
    return {};
}

std::string whitelistProblem(std::string_view xml, int maxPatterns)
{
    pugi::xml_document doc;
    if (auto problem = parseProblem(doc, xml); !problem.empty())
        return problem;
    int index = 0;
    for (const pugi::xml_node entry : doc.document_element().children()) {
        if (entry.type() != pugi::node_element)
            continue;
        if (!hasText(entry))
            return "pattern " + std::to_string(index) + " is empty";
        ++index;
    }
    if (index > maxPatterns)
        return std::to_string(index) + " patterns, at most " + std::to_string(maxPatterns)
            + " are used";
    return {};
}

} // namespace scrambletool
