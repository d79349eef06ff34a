# The demo site's TLS material, made by the build in <build>/demo-tls/ with the
# openssl command line (see MakeDemoTls.cmake for what each file is). None of
# it is in the source tree: every build tree makes its own demo CA, so no key
# is ever published and nothing in the repository expires. The files are made
# once, when any of them is missing; delete the folder for a new set (the
# certificates are valid for two years from the build that made them).
#
# Included by the demo site (its default certificate and key) and by the site
# configuration (the pins in pins.txt are filled into the demo whitelist), so
# it defines the build step only once.

set(KV_DEMO_TLS_DIR ${PROJECT_BINARY_DIR}/demo-tls)
set(KV_DEMO_TLS_CA ${KV_DEMO_TLS_DIR}/ca.pem)
set(KV_DEMO_TLS_CHAIN ${KV_DEMO_TLS_DIR}/server.pem)
set(KV_DEMO_TLS_KEY ${KV_DEMO_TLS_DIR}/server.key)
set(KV_DEMO_TLS_PINS ${KV_DEMO_TLS_DIR}/pins.txt)

if(NOT TARGET kv_demo_tls)
  find_program(KV_OPENSSL openssl)
  if(NOT KV_OPENSSL)
    message(FATAL_ERROR "The build makes the demo site's TLS certificates with the openssl "
                        "command, which is not installed (scripts/deps installs it).")
  endif()
  # Only the outputs: a changed script does not replace a CA whose pins may
  # already be in a built program.
  add_custom_command(
    OUTPUT ${KV_DEMO_TLS_CA} ${KV_DEMO_TLS_DIR}/ca.key ${KV_DEMO_TLS_DIR}/backup.key
           ${KV_DEMO_TLS_CHAIN} ${KV_DEMO_TLS_KEY} ${KV_DEMO_TLS_PINS}
    COMMAND ${CMAKE_COMMAND} -DOPENSSL=${KV_OPENSSL} -DOUT_DIR=${KV_DEMO_TLS_DIR}
            -P ${CMAKE_CURRENT_LIST_DIR}/MakeDemoTls.cmake
    COMMENT "Making the demo site's TLS CA, server certificate and pins in ${KV_DEMO_TLS_DIR}"
    VERBATIM)
  add_custom_target(kv_demo_tls
    DEPENDS ${KV_DEMO_TLS_CA} ${KV_DEMO_TLS_CHAIN} ${KV_DEMO_TLS_KEY} ${KV_DEMO_TLS_PINS})
endif()
