# The bank's package repository, which installed copies take their updates
# from. The site folder's repository.xml names it (address, component, and
# optionally the one suite that packages made before each Debian release had
# a suite of its own read); archive-keyring.asc beside it is the public key
# that signs it
# (for the demo site the build makes a throwaway key in demo-apt/). With both,
# the package carries a copy of apt's sources entry and the key, and its
# maintainer scripts put the entry in /etc/apt/sources.list.d/ and take it
# away again on removal. Without them the package updates only by hand: a
# warning, or an error with KESTREL_STRICT. The entry's suite is the
# package's release's codename (DebianRelease.cmake), so that apt on each
# release sees only the package made for it.
#
# Sets KV_REPOSITORY (ON when the package carries the repository) and the
# global property KV_REPOSITORY_APT_DIR (the folder of the entry, the key and
# the maintainer scripts, empty without); for scripts/package's publishing it
# writes packaging/repository.conf in the build.

get_property(kv_site_dir GLOBAL PROPERTY KV_SITE_CONFIG_DIR)
set(KV_REPOSITORY OFF)
set_property(GLOBAL PROPERTY KV_REPOSITORY_APT_DIR "")
file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/repository.conf)
set(KV_REPOSITORY_KEYRING /usr/share/keyrings/${KV_PACKAGE_NAME}-archive-keyring.asc)
set(KV_REPOSITORY_SOURCES_COPY /usr/share/${KV_PACKAGE_NAME}/apt/${KV_PACKAGE_NAME}.sources)

function(kv_repository_problem text)
  if(KESTREL_STRICT)
    message(FATAL_ERROR "${text}")
  else()
    message(WARNING "${text} The package will not update itself.")
  endif()
endfunction()

# The demo site's signing key: made once per build folder, without a
# passphrase, good for five years; the secret half stays in the build folder
# (readable by its owner only) for scripts/try-fresh-install to publish with.
function(kv_make_demo_signing_key dir)
  if(EXISTS ${dir}/archive-keyring.asc AND EXISTS ${dir}/signing-key.asc)
    return()
  endif()
  find_program(KV_GPG gpg)
  find_program(KV_GPGCONF gpgconf)
  if(NOT KV_GPG OR NOT KV_GPGCONF)
    message(WARNING "gpg is missing (scripts/deps installs gnupg): no demo repository key.")
    return()
  endif()
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/gnupg)
  file(CHMOD ${dir} ${dir}/gnupg DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(kv_gpg ${KV_GPG} --homedir ${dir}/gnupg --batch --quiet)
  execute_process(COMMAND ${kv_gpg} --passphrase "" --quick-gen-key
                          "Kestrelview demo repository <apt@kestrel.example>" ed25519 sign 5y
                  RESULT_VARIABLE kv_made ERROR_VARIABLE kv_error)
  if(kv_made EQUAL 0)
    execute_process(COMMAND ${kv_gpg} --armor --export OUTPUT_FILE ${dir}/archive-keyring.asc)
    execute_process(COMMAND ${kv_gpg} --armor --export-secret-keys OUTPUT_FILE ${dir}/signing-key.asc)
    file(CHMOD ${dir}/signing-key.asc PERMISSIONS OWNER_READ OWNER_WRITE)
  endif()
  # The key generation started an agent for that folder; it goes with it.
  execute_process(COMMAND ${KV_GPGCONF} --homedir ${dir}/gnupg --kill all)
  file(REMOVE_RECURSE ${dir}/gnupg)
  if(NOT kv_made EQUAL 0)
    message(WARNING "gpg could not make the demo repository key: ${kv_error}")
  endif()
endfunction()

if(NOT EXISTS ${kv_site_dir}/repository.xml)
  kv_repository_problem("The site folder ${kv_site_dir} names no package repository (repository.xml).")
  return()
endif()

# The entry is written into apt's configuration: each value is checked to be
# one plain token, so that no value can add a field (such as "Trusted").
file(READ ${kv_site_dir}/repository.xml kv_repository_xml)
string(REPLACE "@KESTREL_DEMO_PORT@" "${KESTREL_DEMO_PORT}" kv_repository_xml "${kv_repository_xml}")
# `suite` is optional: where the site names one, the packages it shipped
# before read that suite alone, and the Debian 12 packages are published
# there too, so that those machines take the update that moves their entry
# to their release's suite.
foreach(kv_attr uri suite component)
  if(kv_repository_xml MATCHES "<repository[^>]*[ \t\r\n]${kv_attr}=\"([^\"]*)\"")
    set(kv_repository_${kv_attr} "${CMAKE_MATCH_1}")
  elseif(kv_attr STREQUAL "suite")
    set(kv_repository_suite "")
  else()
    message(FATAL_ERROR "${kv_site_dir}/repository.xml: the repository element has no ${kv_attr} attribute")
  endif()
endforeach()
if(NOT kv_repository_uri MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/-]*)?$")
  message(FATAL_ERROR "${kv_site_dir}/repository.xml: uri \"${kv_repository_uri}\" is not an http or https "
                      "address of letters, digits and . - _ ~ /")
endif()
set(kv_words component)
if(NOT kv_repository_suite STREQUAL "")
  list(APPEND kv_words suite)
endif()
foreach(kv_attr ${kv_words})
  if(NOT kv_repository_${kv_attr} MATCHES "^[A-Za-z0-9][A-Za-z0-9._-]*$")
    message(FATAL_ERROR "${kv_site_dir}/repository.xml: ${kv_attr} \"${kv_repository_${kv_attr}}\" "
                        "is not one word of letters, digits and . - _")
  endif()
endforeach()
if(NOT KV_DEBIAN_CODENAME)
  kv_repository_problem("The package is made for no known Debian release, so its repository entry could name no suite.")
  return()
endif()
set(KV_REPOSITORY_URI ${kv_repository_uri})
set(KV_REPOSITORY_SUITE ${KV_DEBIAN_CODENAME})
set(KV_REPOSITORY_OLD_SUITE ${kv_repository_suite})
set(KV_REPOSITORY_COMPONENT ${kv_repository_component})

# The demo configuration, chosen by name or given as a folder (as
# scripts/try-fresh-install has scripts/package build it), has no key of its
# own in the tree.
get_filename_component(kv_site_real ${kv_site_dir} REALPATH)
get_filename_component(kv_demo_real ${PROJECT_SOURCE_DIR}/src/resources/config/demo REALPATH)
if(kv_site_real STREQUAL kv_demo_real)
  set(kv_demo_apt ${CMAKE_BINARY_DIR}/demo-apt)
  kv_make_demo_signing_key(${kv_demo_apt})
  set(kv_keyring ${kv_demo_apt}/archive-keyring.asc)
else()
  set(kv_keyring ${kv_site_dir}/archive-keyring.asc)
endif()
if(NOT EXISTS ${kv_keyring})
  kv_repository_problem("No public key for the package repository: ${kv_keyring} is missing.")
  return()
endif()
# The key file is shipped to every customer: a secret key in it would give
# the bank's signing key away.
file(READ ${kv_keyring} kv_keyring_text)
if(kv_keyring_text MATCHES "PRIVATE KEY")
  message(FATAL_ERROR "${kv_keyring} holds a secret key; it must hold only the public key (gpg --armor --export)")
endif()
if(NOT kv_keyring_text MATCHES "-----BEGIN PGP PUBLIC KEY BLOCK-----")
  message(FATAL_ERROR "${kv_keyring} is not an ASCII-armoured public key (gpg --armor --export)")
endif()

set(KV_REPOSITORY ON)
# Tests read what the package carries.
set_property(GLOBAL PROPERTY KV_REPOSITORY_APT_DIR ${CMAKE_CURRENT_BINARY_DIR}/apt)
set(kv_apt_out ${CMAKE_CURRENT_BINARY_DIR}/apt)
configure_file(${CMAKE_CURRENT_LIST_DIR}/apt/kestrelview.sources.in ${kv_apt_out}/${KV_PACKAGE_NAME}.sources @ONLY)
configure_file(${kv_keyring} ${kv_apt_out}/${KV_PACKAGE_NAME}-archive-keyring.asc COPYONLY)
foreach(kv_script postinst postrm)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/apt/${kv_script}.in ${kv_apt_out}/${kv_script} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/repository.conf
     "uri=${KV_REPOSITORY_URI}\nsuite=${KV_REPOSITORY_SUITE}\nold_suite=${KV_REPOSITORY_OLD_SUITE}\n"
     "component=${KV_REPOSITORY_COMPONENT}\n")
if(kv_demo_apt)
  file(APPEND ${CMAKE_CURRENT_BINARY_DIR}/repository.conf "demo_signing_key=${kv_demo_apt}/signing-key.asc\n")
endif()

install(FILES ${kv_apt_out}/${KV_PACKAGE_NAME}.sources DESTINATION usr/share/${KV_PACKAGE_NAME}/apt)
install(FILES ${kv_apt_out}/${KV_PACKAGE_NAME}-archive-keyring.asc DESTINATION usr/share/keyrings)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${kv_apt_out}/postinst ${kv_apt_out}/postrm)
