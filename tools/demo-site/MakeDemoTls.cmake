# cmake -DOPENSSL=<openssl> -DOUT_DIR=<dir> -P MakeDemoTls.cmake
#
# Makes the demo site's TLS material in OUT_DIR, all keys EC P-256:
#   ca.pem, ca.key     the demo root CA (valid two years from now)
#   backup.key         a second key, never used by the site: the backup pin
#   server.key         the site's key
#   server.pem         the site's chain: its certificate (127.0.0.1 and
#                      localhost), signed by the CA, then the CA certificate
#   pins.txt           "ca <pin>", "backup <pin>" and "expires <YYYY-MM-DD>"
#                      lines: the base64 SHA-256 of the DER SubjectPublicKeyInfo
#                      of the CA key and of the backup key, and the last day of
#                      the CA certificate
# Everything is made in a scratch folder and moved in at the end, pins.txt
# last, so that a failed run leaves no half set that looks complete.
cmake_minimum_required(VERSION 3.25)

foreach(kv_var OPENSSL OUT_DIR)
  if(NOT ${kv_var})
    message(FATAL_ERROR "MakeDemoTls.cmake: ${kv_var} is not set")
  endif()
endforeach()

set(kv_days 730)
# The server certificate ends a day before its CA, so it is never the one
# still valid under an expired root.
math(EXPR kv_server_days "${kv_days} - 1")
set(kv_org "/O=Kestrel Demo Bank")

set(kv_work ${OUT_DIR}.new)
file(REMOVE_RECURSE ${kv_work})
file(MAKE_DIRECTORY ${kv_work})
file(CHMOD ${kv_work} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# A configuration of its own, so that the machine's openssl.cnf (its default
# extensions) does not change what the certificates say.
file(WRITE ${kv_work}/openssl.cnf [=[
[req]
distinguished_name = dn
[dn]
[ca_ext]
basicConstraints = critical, CA:TRUE, pathlen:0
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server_ext]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
]=])

# Runs openssl in the scratch folder; its output goes to `out` when given.
function(kv_openssl)
  cmake_parse_arguments(A "" "OUTPUT" "" ${ARGN})
  execute_process(COMMAND ${OPENSSL} ${A_UNPARSED_ARGUMENTS}
                  WORKING_DIRECTORY ${kv_work}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    list(GET A_UNPARSED_ARGUMENTS 0 command)
    message(FATAL_ERROR "openssl ${command} failed (${rc}):\n${err}")
  endif()
  if(A_OUTPUT)
    set(${A_OUTPUT} "${out}" PARENT_SCOPE)
  endif()
endfunction()

# The pin of a key: base64 of the SHA-256 of its DER SubjectPublicKeyInfo.
function(kv_pin key out)
  execute_process(COMMAND ${OPENSSL} pkey -in ${key} -pubout -outform DER
                  COMMAND ${OPENSSL} dgst -sha256 -binary
                  COMMAND ${OPENSSL} base64 -A
                  WORKING_DIRECTORY ${kv_work}
                  RESULTS_VARIABLE rcs OUTPUT_VARIABLE pin ERROR_VARIABLE err
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rcs STREQUAL "0;0;0" OR NOT pin MATCHES "^[A-Za-z0-9+/]+=$")
    message(FATAL_ERROR "cannot compute the pin of ${key} (${rcs}):\n${err}")
  endif()
  set(${out} "${pin}" PARENT_SCOPE)
endfunction()

foreach(kv_key ca backup server)
  kv_openssl(genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out ${kv_key}.key)
  file(CHMOD ${kv_work}/${kv_key}.key PERMISSIONS OWNER_READ OWNER_WRITE)
endforeach()

kv_openssl(req -new -x509 -config openssl.cnf -extensions ca_ext -key ca.key -sha256
           -days ${kv_days} -subj "${kv_org}/CN=Kestrel Demo Root CA" -out ca.pem)

kv_openssl(rand -hex 16 OUTPUT kv_serial)
kv_openssl(req -new -config openssl.cnf -key server.key -subj "${kv_org}/CN=127.0.0.1"
           -out server.csr)
kv_openssl(x509 -req -in server.csr -CA ca.pem -CAkey ca.key -set_serial 0x${kv_serial}
           -sha256 -days ${kv_server_days} -extfile openssl.cnf -extensions server_ext
           -out leaf.pem)
file(READ ${kv_work}/leaf.pem kv_leaf)
file(READ ${kv_work}/ca.pem kv_ca)
file(WRITE ${kv_work}/server.pem "${kv_leaf}${kv_ca}")

# "notAfter=Dec  3 19:37:00 2027 GMT" -> 2027-12-03
kv_openssl(x509 -in ca.pem -noout -enddate OUTPUT kv_end)
if(NOT kv_end MATCHES "^notAfter=([A-Z][a-z][a-z]) +([0-9]+) [0-9:]+ ([0-9]+) GMT$")
  message(FATAL_ERROR "cannot read the end date of the demo CA: ${kv_end}")
endif()
set(kv_year ${CMAKE_MATCH_3})
set(kv_day ${CMAKE_MATCH_2})
set(kv_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND kv_months ${CMAKE_MATCH_1} kv_month)
math(EXPR kv_month "${kv_month} + 1")
if(kv_month LESS 10)
  set(kv_month 0${kv_month})
endif()
if(kv_day LESS 10)
  set(kv_day 0${kv_day})
endif()

kv_pin(ca.key kv_ca_pin)
kv_pin(backup.key kv_backup_pin)
file(WRITE ${kv_work}/pins.txt
     "ca ${kv_ca_pin}\nbackup ${kv_backup_pin}\nexpires ${kv_year}-${kv_month}-${kv_day}\n")

file(MAKE_DIRECTORY ${OUT_DIR})
foreach(kv_file ca.key backup.key server.key ca.pem server.pem pins.txt)
  file(RENAME ${kv_work}/${kv_file} ${OUT_DIR}/${kv_file})
endforeach()
file(REMOVE_RECURSE ${kv_work})
