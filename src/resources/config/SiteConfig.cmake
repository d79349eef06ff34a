# Produces ${KV_CONFIG_STRINGS_XML}: a string-table file holding strings 107
# (site links) and 117 (whitelist), scrambled by kestrel-scramble from the plain
# XML in config/${KESTREL_SITE}/, or in KESTREL_SITE_DIR when that is set (the
# bank keeps its own configuration outside the source tree). Editing those
# files or switching the site rebuilds it; the scrambler refuses a broken
# configuration and warns about an unsafe one. Its warnings are printed at
# every build, not only by the build that scrambled; KESTREL_STRICT makes
# them, and the configure step's warning about the default key, refuse.
include(${CMAKE_CURRENT_LIST_DIR}/SiteSettings.cmake)

set(KESTREL_SITE_DIR "" CACHE PATH
    "Folder holding the site's links.xml and whitelist.xml; when empty, config/<KESTREL_SITE> of the source tree")

if(KESTREL_SITE_DIR)
  set(KV_SITE_CONFIG_DIR ${KESTREL_SITE_DIR})
else()
  set(KV_SITE_CONFIG_DIR ${CMAKE_CURRENT_LIST_DIR}/${KESTREL_SITE})
endif()
foreach(kv_file links.xml whitelist.xml)
  if(NOT EXISTS ${KV_SITE_CONFIG_DIR}/${kv_file} OR IS_DIRECTORY ${KV_SITE_CONFIG_DIR}/${kv_file})
    if(KESTREL_SITE_DIR)
      message(FATAL_ERROR "KESTREL_SITE_DIR: no ${KV_SITE_CONFIG_DIR}/${kv_file}")
    else()
      message(FATAL_ERROR "KESTREL_SITE '${KESTREL_SITE}': no ${KV_SITE_CONFIG_DIR}/${kv_file}")
    endif()
  endif()
endforeach()
# Tests compare the program's built-in configuration with this folder.
set_property(GLOBAL PROPERTY KV_SITE_CONFIG_DIR ${KV_SITE_CONFIG_DIR})

if(KESTREL_SITE_DIR AND KV_SCRAMBLE_KEY_IS_DEFAULT)
  if(KESTREL_STRICT)
    set(kv_key_severity FATAL_ERROR)
  else()
    set(kv_key_severity WARNING)
  endif()
  message(${kv_key_severity} "The bank's configuration in KESTREL_SITE_DIR is scrambled with the default "
                  "key, which is public in the source. Set the bank's own key with "
                  "KESTREL_SCRAMBLE_KEY_FILE (or KESTREL_SCRAMBLE_KEY).")
endif()

# The demo configuration names the demo site's ports and the pins of its TLS
# keys (@KESTREL_DEMO_PORT@, @KESTREL_DEMO_TLS_PIN@, ...: the list is in
# ConfigureSiteFiles.cmake). The pins are made by the build, so the copies are
# filled in by a build step after them, before the scrambler reads them.
include(${PROJECT_SOURCE_DIR}/tools/demo-site/DemoTls.cmake)
set(KV_SITE_PLAIN_DIR ${CMAKE_CURRENT_BINARY_DIR}/site-config)
set_property(GLOBAL PROPERTY KV_SITE_PLAIN_DIR ${KV_SITE_PLAIN_DIR})
add_custom_command(
  OUTPUT ${KV_SITE_PLAIN_DIR}/links.xml ${KV_SITE_PLAIN_DIR}/whitelist.xml
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${KV_SITE_CONFIG_DIR} -DOUT_DIR=${KV_SITE_PLAIN_DIR}
          -DKESTREL_DEMO_PORT=${KESTREL_DEMO_PORT} -DKESTREL_DEMO_TLS_PORT=${KESTREL_DEMO_TLS_PORT}
          -DPINS_FILE=${KV_DEMO_TLS_PINS} -P ${CMAKE_CURRENT_LIST_DIR}/ConfigureSiteFiles.cmake
  DEPENDS ${KV_SITE_CONFIG_DIR}/links.xml ${KV_SITE_CONFIG_DIR}/whitelist.xml
          ${KV_DEMO_TLS_PINS} kv_demo_tls ${CMAKE_CURRENT_LIST_DIR}/ConfigureSiteFiles.cmake
  COMMENT "Filling in the demo site's ports and pins in the configuration of ${KV_SITE_CONFIG_DIR}"
  VERBATIM)

# The page table names the link of every page window; the scrambler checks
# that the whitelist admits each, since the login window can open them.
get_filename_component(KV_PAGES_XML ${CMAKE_CURRENT_LIST_DIR}/../data/pages.xml ABSOLUTE)

# The scrambler reads the configured copies (site-config/ in the build) and
# names the source folder's files in its findings. It writes the table (made
# with the key, so readable by its owner only) and its findings, which a step
# of every build prints: a rebuild that scrambles nothing still shows them.
set(KV_CONFIG_STRINGS_XML ${CMAKE_CURRENT_BINARY_DIR}/config-strings.xml)
set(KV_CONFIG_FINDINGS ${CMAKE_CURRENT_BINARY_DIR}/site-config-findings.txt)
if(KESTREL_STRICT)
  set(kv_strict_flag --strict)
else()
  set(kv_strict_flag "")
endif()
add_custom_command(
  OUTPUT ${KV_CONFIG_STRINGS_XML} ${KV_CONFIG_FINDINGS}
  COMMAND kestrel-scramble table
          --links ${KV_SITE_PLAIN_DIR}/links.xml
          --whitelist ${KV_SITE_PLAIN_DIR}/whitelist.xml
          --pages ${KV_PAGES_XML}
          --source ${KV_SITE_CONFIG_DIR}
          --out ${KV_CONFIG_STRINGS_XML}
          --findings ${KV_CONFIG_FINDINGS}
          ${kv_strict_flag}
  DEPENDS kestrel-scramble ${KV_SITE_PLAIN_DIR}/links.xml ${KV_SITE_PLAIN_DIR}/whitelist.xml
          ${KV_PAGES_XML}
  COMMENT "Checking and scrambling the site configuration of ${KV_SITE_CONFIG_DIR}"
  VERBATIM)
add_custom_target(kv_site_config_findings ALL
  COMMAND ${CMAKE_COMMAND} -E cat ${KV_CONFIG_FINDINGS}
  DEPENDS ${KV_CONFIG_FINDINGS}
  COMMENT "Findings on the site configuration of ${KV_SITE_CONFIG_DIR}:"
  VERBATIM)
