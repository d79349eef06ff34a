# cmake -DSOURCE_DIR=<dir> -DOUT_DIR=<dir> -DKESTREL_DEMO_PORT=<port>
#       -DKESTREL_DEMO_TLS_PORT=<port> -DPINS_FILE=<demo-tls/pins.txt>
#       -P ConfigureSiteFiles.cmake
#
# Copies links.xml and whitelist.xml from SOURCE_DIR to OUT_DIR with the demo
# site's settings filled in:
#   @KESTREL_DEMO_PORT@            the demo site's HTTP port
#   @KESTREL_DEMO_TLS_PORT@        its HTTPS port
#   @KESTREL_DEMO_TLS_PIN@         the pin of the demo CA's key
#   @KESTREL_DEMO_TLS_BACKUP_PIN@  the pin of the demo backup key
#   @KESTREL_DEMO_TLS_PIN_EXPIRES@ the demo CA's last day (YYYY-MM-DD)
# A build step rather than a configure step, because the pins only exist once
# the build has made the demo TLS material. Only these names are replaced: any
# other @...@ in a bank's files stays as written.
cmake_minimum_required(VERSION 3.25)

foreach(kv_var SOURCE_DIR OUT_DIR KESTREL_DEMO_PORT KESTREL_DEMO_TLS_PORT PINS_FILE)
  if(NOT DEFINED ${kv_var})
    message(FATAL_ERROR "ConfigureSiteFiles.cmake: ${kv_var} is not set")
  endif()
endforeach()

file(STRINGS ${PINS_FILE} kv_lines)
foreach(kv_line IN LISTS kv_lines)
  if(kv_line MATCHES "^ca ([A-Za-z0-9+/]+=)$")
    set(KESTREL_DEMO_TLS_PIN ${CMAKE_MATCH_1})
  elseif(kv_line MATCHES "^backup ([A-Za-z0-9+/]+=)$")
    set(KESTREL_DEMO_TLS_BACKUP_PIN ${CMAKE_MATCH_1})
  elseif(kv_line MATCHES "^expires ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    set(KESTREL_DEMO_TLS_PIN_EXPIRES ${CMAKE_MATCH_1})
  endif()
endforeach()
foreach(kv_var KESTREL_DEMO_TLS_PIN KESTREL_DEMO_TLS_BACKUP_PIN KESTREL_DEMO_TLS_PIN_EXPIRES)
  if(NOT DEFINED ${kv_var})
    message(FATAL_ERROR "${PINS_FILE} names no ${kv_var}; delete its folder so that the build makes it again")
  endif()
endforeach()

foreach(kv_file links.xml whitelist.xml)
  file(READ ${SOURCE_DIR}/${kv_file} kv_text)
  foreach(kv_var KESTREL_DEMO_PORT KESTREL_DEMO_TLS_PORT KESTREL_DEMO_TLS_PIN
                 KESTREL_DEMO_TLS_BACKUP_PIN KESTREL_DEMO_TLS_PIN_EXPIRES)
    string(REPLACE "@${kv_var}@" "${${kv_var}}" kv_text "${kv_text}")
  endforeach()
  file(WRITE ${OUT_DIR}/${kv_file} "${kv_text}")
endforeach()
