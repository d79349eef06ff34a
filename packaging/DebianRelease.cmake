# The Debian release the package is made for: the build machine's own, since
# dpkg-shlibdeps names that release's libraries and the plugin packages below
# are that release's names. The version carries the release (1.0~deb12,
# 1.0~deb13): the bank's repository holds a package of each, apt on each
# release sees only its own suite, and "~" sorts the suffixed version below
# the plain upstream one. Everything that says which release a package is
# for (its file name, the changelog entry it carries, its sources entry's
# suite) takes it from here.
#
# Sets KV_DEBIAN_RELEASE ("12"), KV_DEBIAN_CODENAME ("bookworm"; its
# repository suite), KV_DEBIAN_VERSION_SUFFIX ("~deb12"), KV_PACKAGE_VERSION
# (the project's version and the suffix) and KV_SVG_PLUGIN_PACKAGE; the first
# three are empty on a machine that is neither release.

# What differs by release. Debian 13 moved Qt's SVG picture and icon plugins
# out of the SVG library's package into one of their own.
set(kv_debian_12_codename bookworm)
set(kv_debian_12_svg_plugins libqt6svg6)
set(kv_debian_13_codename trixie)
set(kv_debian_13_svg_plugins qt6-svg-plugins)

set(kv_os_id "")
set(kv_os_version "")
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release kv_os_lines REGEX "^(ID|VERSION_ID)=")
  foreach(kv_line ${kv_os_lines})
    if(kv_line MATCHES "^ID=\"?([^\"]*)\"?$")
      set(kv_os_id "${CMAKE_MATCH_1}")
    elseif(kv_line MATCHES "^VERSION_ID=\"?([^\"]*)\"?$")
      set(kv_os_version "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()

if(kv_os_id STREQUAL "debian" AND DEFINED kv_debian_${kv_os_version}_codename)
  set(KV_DEBIAN_RELEASE ${kv_os_version})
  set(KV_DEBIAN_CODENAME ${kv_debian_${kv_os_version}_codename})
  set(KV_DEBIAN_VERSION_SUFFIX "~deb${kv_os_version}")
  set(KV_SVG_PLUGIN_PACKAGE ${kv_debian_${kv_os_version}_svg_plugins})
else()
  set(KV_DEBIAN_RELEASE "")
  set(KV_DEBIAN_CODENAME "")
  set(KV_DEBIAN_VERSION_SUFFIX "")
  set(KV_SVG_PLUGIN_PACKAGE ${kv_debian_12_svg_plugins})
  set(kv_release_text "This machine is not Debian 12 or 13 (/etc/os-release: ID=${kv_os_id} "
                      "VERSION_ID=${kv_os_version}): the package names no release and may not install "
                      "anywhere, and it cannot be published.")
  if(KESTREL_STRICT)
    message(FATAL_ERROR ${kv_release_text})
  else()
    message(WARNING ${kv_release_text})
  endif()
endif()

set(KV_PACKAGE_VERSION ${PROJECT_VERSION}${KV_DEBIAN_VERSION_SUFFIX})
