# Build settings shared by the scrambler tool, the resources and the demo site.
# Included from several folders (the tool is configured before the resources),
# so it only defines what is not there yet.
#
# The scramble key is a secret of the bank's build: no message here ever shows
# its values, whether they come from the setting or from the key file.

set(KV_DEFAULT_SCRAMBLE_KEY "75;86;49;50")
set(KESTREL_SCRAMBLE_KEY "${KV_DEFAULT_SCRAMBLE_KEY}" CACHE STRING
    "Four byte values (0-255), separated by semicolons, that key the scrambled site configuration")
set(KESTREL_SCRAMBLE_KEY_FILE "" CACHE FILEPATH
    "File holding the four key byte values (decimal, separated by ';', ',' or white space); overrides KESTREL_SCRAMBLE_KEY. Keep it out of version control.")
set(KESTREL_DEMO_PORT 8731 CACHE STRING "TCP port of the demo site on 127.0.0.1")
set(KESTREL_DEMO_TLS_PORT 8733 CACHE STRING "TCP port of the demo site's HTTPS on 127.0.0.1")

# Sets `out` to the four byte values of `text` as a list of plain decimal
# numbers, or to "" when `text` is not four byte values.
function(kv_parse_scramble_key text out)
  string(STRIP "${text}" text)
  string(REGEX REPLACE "[ \t\r\n]*[;,][ \t\r\n]*" ";" text "${text}")
  string(REGEX REPLACE "[ \t\r\n]+" ";" text "${text}")
  set(${out} "" PARENT_SCOPE)
  if(NOT text MATCHES "^[0-9]+;[0-9]+;[0-9]+;[0-9]+$")
    return()
  endif()
  set(bytes "")
  foreach(byte IN LISTS text)
    # Decimal, also with leading zeros (written into C++ as they are, "075"
    # would be an octal number and a different key).
    string(REGEX REPLACE "^0+([0-9])" "\\1" byte "${byte}")
    string(LENGTH "${byte}" digits)
    if(digits GREATER 3 OR byte GREATER 255)
      return()
    endif()
    list(APPEND bytes "${byte}")
  endforeach()
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

if(KESTREL_SCRAMBLE_KEY_FILE)
  if(NOT EXISTS "${KESTREL_SCRAMBLE_KEY_FILE}" OR IS_DIRECTORY "${KESTREL_SCRAMBLE_KEY_FILE}")
    message(FATAL_ERROR "KESTREL_SCRAMBLE_KEY_FILE: cannot read ${KESTREL_SCRAMBLE_KEY_FILE}")
  endif()
  # Editing the key file configures again, so the program and the tool follow it.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${KESTREL_SCRAMBLE_KEY_FILE}")
  file(READ "${KESTREL_SCRAMBLE_KEY_FILE}" kv_key_text LIMIT 4096)
  kv_parse_scramble_key("${kv_key_text}" KV_SCRAMBLE_KEY)
  unset(kv_key_text)
  if(NOT KV_SCRAMBLE_KEY)
    message(FATAL_ERROR "KESTREL_SCRAMBLE_KEY_FILE ${KESTREL_SCRAMBLE_KEY_FILE}: the file must hold "
                        "four byte values 0-255 (decimal), separated by ';', ',' or white space")
  endif()
else()
  kv_parse_scramble_key("${KESTREL_SCRAMBLE_KEY}" KV_SCRAMBLE_KEY)
  if(NOT KV_SCRAMBLE_KEY)
    message(FATAL_ERROR "KESTREL_SCRAMBLE_KEY must hold four byte values 0-255 (decimal), "
                        "separated by semicolons")
  endif()
endif()
kv_parse_scramble_key("${KV_DEFAULT_SCRAMBLE_KEY}" kv_default_key)
if(KV_SCRAMBLE_KEY STREQUAL kv_default_key)
  set(KV_SCRAMBLE_KEY_IS_DEFAULT TRUE)
else()
  set(KV_SCRAMBLE_KEY_IS_DEFAULT FALSE)
endif()
string(REPLACE ";" ", " KV_SCRAMBLE_KEY_INIT "${KV_SCRAMBLE_KEY}")

if(NOT KESTREL_DEMO_PORT MATCHES "^[0-9]+$" OR KESTREL_DEMO_PORT LESS 1 OR KESTREL_DEMO_PORT GREATER 65535)
  message(FATAL_ERROR "KESTREL_DEMO_PORT: '${KESTREL_DEMO_PORT}' is not a TCP port")
endif()
if(NOT KESTREL_DEMO_TLS_PORT MATCHES "^[0-9]+$" OR KESTREL_DEMO_TLS_PORT LESS 1 OR KESTREL_DEMO_TLS_PORT GREATER 65535)
  message(FATAL_ERROR "KESTREL_DEMO_TLS_PORT: '${KESTREL_DEMO_TLS_PORT}' is not a TCP port")
endif()
if(KESTREL_DEMO_TLS_PORT EQUAL KESTREL_DEMO_PORT)
  message(FATAL_ERROR "KESTREL_DEMO_TLS_PORT: the demo site cannot serve HTTP and HTTPS both on port ${KESTREL_DEMO_PORT}")
endif()

set(KV_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated)
# The header holds the key: readable by the build's owner only.
configure_file(${CMAKE_CURRENT_LIST_DIR}/ScrambleKey.h.in
               ${KV_GENERATED_INCLUDE_DIR}/config/ScrambleKey.h @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE)

# The key header, for the program and for the scrambler tool.
if(NOT TARGET kv_scramble_key)
  add_library(kv_scramble_key INTERFACE)
  target_include_directories(kv_scramble_key INTERFACE ${KV_GENERATED_INCLUDE_DIR})
endif()
