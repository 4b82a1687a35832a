# The licence texts that go with the program: its own (LICENSE, MIT) and, in the Windows
# installer, those of everything it ships beside Project1.exe. The texts are taken when building
# from the Debian packages the DLLs come from (their copyright files and /usr/share/common-licenses),
# never typed in here, so they are the ones of the very files shipped.

# The Debian package's /usr/share/doc/mcp2221-tester/copyright, in Debian's machine-readable
# format, made from LICENSE.
function(bridge_debian_copyright)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  # The licence's terms, without its title and copyright line (the Copyright field says that).
  string(FIND "${licence}" "Permission is hereby granted" start)
  if(start LESS 0)
    message(FATAL_ERROR "LICENSE does not hold the MIT licence's terms")
  endif()
  string(SUBSTRING "${licence}" ${start} -1 licence)
  string(STRIP "${licence}" licence)
  # As a field's continuation lines: each line indented, blank lines as " .".
  string(REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REPLACE "\n" "\n " licence "${licence}")
  set(copyright ${PROJECT_BINARY_DIR}/debian/copyright)
  file(CONFIGURE OUTPUT ${copyright} CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: mcp2221-tester
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: 2026 The MCP2221 test program developers
License: Expat
 ${licence}
")
  include(GNUInstallDirs)
  install(FILES ${copyright} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mcp2221-tester)
endfunction()

# The Debian package that installed `file`, its version, its source package and that one's
# version, as <prefix>_package, <prefix>_version, <prefix>_source and <prefix>_source_version;
# <prefix>_package is empty when no package holds it.
function(bridge_debian_package_of file prefix)
  set(package "")
  set(version "")
  set(source "")
  set(source_version "")
  execute_process(COMMAND ${BRIDGE_DPKG_QUERY} -S "${file}" OUTPUT_VARIABLE owner ERROR_QUIET
                  RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 0 AND owner MATCHES "^([^:, ]+)")
    set(package ${CMAKE_MATCH_1})
    execute_process(COMMAND ${BRIDGE_DPKG_QUERY} -W "-f=\${Version}\n\${source:Package}\n\${source:Version}" ${package}
                    OUTPUT_VARIABLE fields OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" ";" fields "${fields}")
    list(GET fields 0 version)
    list(GET fields 1 source)
    list(GET fields 2 source_version)
  endif()
  set(${prefix}_package "${package}" PARENT_SCOPE)
  set(${prefix}_version "${version}" PARENT_SCOPE)
  set(${prefix}_source "${source}" PARENT_SCOPE)
  set(${prefix}_source_version "${source_version}" PARENT_SCOPE)
endfunction()

# Installs into `destination`/licenses the licence texts of the program and of the Qt DLLs and
# the MinGW runtime that bridge_deploy_windows ships beside it (MinGW builds on Debian).
function(bridge_windows_licenses destination)
  find_program(BRIDGE_DPKG_QUERY dpkg-query)
  set(common /usr/share/common-licenses)
  if(NOT BRIDGE_DPKG_QUERY OR NOT EXISTS ${common}/LGPL-3 OR NOT EXISTS ${common}/GPL-3)
    message(WARNING "The licence texts of the Qt DLLs and the MinGW runtime are taken from Debian's "
                    "packages, and this is no Debian machine: the installer will lack its licenses folder.")
    return()
  endif()

  # The runtime DLLs: which package, which copyright file.
  bridge_windows_runtime_dlls(runtime)
  foreach(dll IN LISTS runtime)
    get_filename_component(name ${dll} NAME)
    if(name STREQUAL "libwinpthread-1.dll")
      set(prefix winpthreads)
    else()
      set(prefix gcc)
    endif()
    bridge_debian_package_of(${dll} ${prefix})
    if(NOT ${prefix}_package)
      message(FATAL_ERROR "No Debian package holds ${dll}: its licence cannot be found.")
    endif()
  endforeach()

  # Qt: its version, the Debian source package it was built from (noted by
  # scripts/build-qt-windows.sh), and the copyright file of Debian's own build of that source,
  # which lists the third-party code inside Qt with its licences.
  set(qt Qt${BRIDGE_QT_MAJOR})
  get_target_property(qt_core ${qt}::Core IMPORTED_LOCATION_RELEASE)
  get_filename_component(qt_prefix "${qt_core}" DIRECTORY)
  get_filename_component(qt_prefix "${qt_prefix}" DIRECTORY)
  set(qt_source "")
  set(qt_note "")
  if(EXISTS ${qt_prefix}/debian-source)
    set(qt_note ${qt_prefix}/debian-source)
    file(STRINGS ${qt_note} qt_source LIMIT_COUNT 1)
  endif()
  set(qt_copyright "")
  foreach(package libqt${BRIDGE_QT_MAJOR}core${BRIDGE_QT_MAJOR}a libqt${BRIDGE_QT_MAJOR}core${BRIDGE_QT_MAJOR})
    if(EXISTS /usr/share/doc/${package}/copyright)
      set(qt_copyright /usr/share/doc/${package}/copyright)
      break()
    endif()
  endforeach()
  if(NOT qt_copyright)
    message(FATAL_ERROR "Debian's copyright file of Qt (/usr/share/doc/libqt5core5a/copyright) is missing: "
                        "install libqt5core5a (scripts/install-deps.sh does).")
  endif()

  set(folder ${PROJECT_BINARY_DIR}/licenses)
  set(texts "MCP2221 Test Program.txt" "Qt.txt" "Qt (Debian copyright).txt" "GPL-3.txt" "GCC runtime.txt"
            "winpthreads.txt" "README.txt")
  list(TRANSFORM texts PREPEND ${folder}/ OUTPUT_VARIABLE outputs)
  set(gcc_copyright /usr/share/doc/${gcc_package}/copyright)
  set(winpthreads_copyright /usr/share/doc/${winpthreads_package}/copyright)
  set(script ${PROJECT_SOURCE_DIR}/cmake/WriteLicenseTexts.cmake)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND}
      -D "folder=${folder}"
      -D "project_licence=${PROJECT_SOURCE_DIR}/LICENSE"
      -D "lgpl3=${common}/LGPL-3"
      -D "gpl3=${common}/GPL-3"
      -D "qt_version=${${qt}_VERSION}"
      -D "qt_source=${qt_source}"
      -D "qt_copyright=${qt_copyright}"
      -D "gcc_release=${CMAKE_CXX_COMPILER_VERSION}"
      -D "gcc_package=${gcc_package} ${gcc_version}"
      -D "gcc_source=${gcc_source} ${gcc_source_version}"
      -D "gcc_copyright=${gcc_copyright}"
      -D "winpthreads_package=${winpthreads_package} ${winpthreads_version}"
      -D "winpthreads_source=${winpthreads_source} ${winpthreads_source_version}"
      -D "winpthreads_copyright=${winpthreads_copyright}"
      -P ${script}
    DEPENDS ${script} ${PROJECT_SOURCE_DIR}/LICENSE ${common}/LGPL-3 ${common}/GPL-3 ${qt_copyright} ${qt_note}
            ${gcc_copyright} ${winpthreads_copyright}
    COMMENT "Gathering the licence texts of the program, Qt and the MinGW runtime"
    VERBATIM)
  add_custom_target(licenses ALL DEPENDS ${outputs})
  install(FILES ${outputs} DESTINATION "${destination}/licenses")
endfunction()
