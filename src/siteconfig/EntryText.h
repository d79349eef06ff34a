#pragma once
// How every entry of the site configuration is read, by the program and by
// the build's check alike. Plain C++ (the scrambler tool builds it without Qt).

#include <pugixml.hpp>

#include <string>

namespace siteconfig {

// All text below `node` in document order, CDATA included.
std::string entryText(const pugi::xml_node &node);

} // namespace siteconfig
