# Build settings shared by the scrambler tool, the resources and the demo site.
# Included from several folders (the tool is configured before the resources),
# so it only defines what is not there yet.

set(KESTREL_SCRAMBLE_KEY "75;86;49;50" CACHE STRING
    "Four byte values (0-255), separated by semicolons, that key the scrambled site configuration")
set(KESTREL_DEMO_PORT 8731 CACHE STRING "TCP port of the demo site on 127.0.0.1")

list(LENGTH KESTREL_SCRAMBLE_KEY kv_key_length)
if(NOT kv_key_length EQUAL 4)
  message(FATAL_ERROR "KESTREL_SCRAMBLE_KEY must hold four byte values, got '${KESTREL_SCRAMBLE_KEY}'")
endif()
set(KV_SCRAMBLE_KEY_INIT "")
foreach(kv_byte IN LISTS KESTREL_SCRAMBLE_KEY)
  if(NOT kv_byte MATCHES "^[0-9]+$" OR kv_byte GREATER 255)
    message(FATAL_ERROR "KESTREL_SCRAMBLE_KEY: '${kv_byte}' is not a byte value 0-255")
  endif()
  string(APPEND KV_SCRAMBLE_KEY_INIT "${kv_byte}, ")
endforeach()
string(REGEX REPLACE ", $" "" KV_SCRAMBLE_KEY_INIT "${KV_SCRAMBLE_KEY_INIT}")
if(NOT KESTREL_DEMO_PORT MATCHES "^[0-9]+$" OR KESTREL_DEMO_PORT LESS 1 OR KESTREL_DEMO_PORT GREATER 65535)
  message(FATAL_ERROR "KESTREL_DEMO_PORT: '${KESTREL_DEMO_PORT}' is not a TCP port")
endif()

set(KV_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ScrambleKey.h.in
               ${KV_GENERATED_INCLUDE_DIR}/config/ScrambleKey.h @ONLY)

# The key header, for the program and for the scrambler tool.
if(NOT TARGET kv_scramble_key)
  add_library(kv_scramble_key INTERFACE)
  target_include_directories(kv_scramble_key INTERFACE ${KV_GENERATED_INCLUDE_DIR})
endif()
