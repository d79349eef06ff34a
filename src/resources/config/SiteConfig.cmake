# Produces ${KV_CONFIG_STRINGS_XML}: a string-table file holding strings 107
# (site links) and 117 (whitelist), scrambled by kestrel-scramble from the plain
# XML in config/${KESTREL_SITE}/. Editing those files or switching the site
# rebuilds it.
include(${CMAKE_CURRENT_LIST_DIR}/SiteSettings.cmake)

set(KV_SITE_CONFIG_DIR ${CMAKE_CURRENT_LIST_DIR}/${KESTREL_SITE})
if(NOT EXISTS ${KV_SITE_CONFIG_DIR}/links.xml OR NOT EXISTS ${KV_SITE_CONFIG_DIR}/whitelist.xml)
  message(FATAL_ERROR "KESTREL_SITE '${KESTREL_SITE}': no links.xml and whitelist.xml in ${KV_SITE_CONFIG_DIR}")
endif()

# The demo configuration names the demo site's port as @KESTREL_DEMO_PORT@.
# configure_file also re-runs CMake when a source file changes.
set(KV_SITE_PLAIN_DIR ${CMAKE_CURRENT_BINARY_DIR}/site-config)
foreach(kv_file links.xml whitelist.xml)
  configure_file(${KV_SITE_CONFIG_DIR}/${kv_file} ${KV_SITE_PLAIN_DIR}/${kv_file} @ONLY)
endforeach()

set(KV_CONFIG_STRINGS_XML ${CMAKE_CURRENT_BINARY_DIR}/config-strings.xml)
add_custom_command(
  OUTPUT ${KV_CONFIG_STRINGS_XML}
  COMMAND kestrel-scramble table
          --links ${KV_SITE_PLAIN_DIR}/links.xml
          --whitelist ${KV_SITE_PLAIN_DIR}/whitelist.xml
          --out ${KV_CONFIG_STRINGS_XML}
  DEPENDS kestrel-scramble ${KV_SITE_PLAIN_DIR}/links.xml ${KV_SITE_PLAIN_DIR}/whitelist.xml
  COMMENT "Scrambling the ${KESTREL_SITE} site configuration"
  VERBATIM)

