# Writes the Windows installer's licenses folder (cmake -P; cmake/Licenses.cmake gives the
# inputs): the program's licence, and for Qt, the GCC runtime and winpthreads a note saying what
# the files are, where their source is, and the licence texts taken from Debian's files.

foreach(input folder project_licence lgpl3 gpl3 qt_version qt_copyright gcc_release gcc_package gcc_source
              gcc_copyright winpthreads_package winpthreads_source winpthreads_copyright)
  if("${${input}}" STREQUAL "")
    message(FATAL_ERROR "WriteLicenseTexts.cmake needs -D ${input}=...")
  endif()
endforeach()

# Windows' line ends, for Notepad and its kin.
function(write_text name content)
  string(REGEX REPLACE "\r?\n" "\r\n" content "${content}")
  file(WRITE "${folder}/${name}" "${content}")
endfunction()

function(read_text path out)
  file(READ "${path}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(rule "----------------------------------------------------------------------------\n\n")
file(MAKE_DIRECTORY "${folder}")

read_text("${project_licence}" licence)
write_text("MCP2221 Test Program.txt" "${licence}")
read_text("${gpl3}" gpl3_text)
write_text("GPL-3.txt" "${gpl3_text}")

# Qt: the LGPL-3 and Debian's copyright file of the source package, which names every copyright
# holder of Qt and of the third-party code built into it.
read_text("${lgpl3}" lgpl3_text)
if(qt_source MATCHES "^([^ ]+) (.+)$")
  set(package ${CMAKE_MATCH_1})
  set(version ${CMAKE_MATCH_2})
  set(built_from "They are built, unchanged, from Debian's source package
${package}, version ${version}. That source, with Debian's
changes, is had on a Debian machine (with deb-src entries) with

    apt-get source ${package}=${version}
")
else()
  set(built_from "They are built, unchanged, from Qt's own source of that version.\n")
endif()
write_text("Qt.txt" "Qt ${qt_version}

Qt5Core.dll, Qt5Gui.dll, Qt5Widgets.dll, platforms\\qwindows.dll and
styles\\qwindowsvistastyle.dll are Qt ${qt_version}, built for 32-bit Windows with
MinGW-w64.
${built_from}
Qt is licensed under the GNU Lesser General Public License version 3, below,
which adds permissions to the GNU General Public License version 3 (GPL-3.txt).
The copyright holders of Qt and of the third-party code inside it (FreeType,
HarfBuzz, libpng, libjpeg, zlib, PCRE2 and others), each with its licence, are
listed in \"Qt (Debian copyright).txt\".

The Qt DLLs are separate files beside Project1.exe: you may replace them with
your own build of Qt ${qt_version}.

${rule}${lgpl3_text}")
read_text("${qt_copyright}" qt_copyright_text)
write_text("Qt (Debian copyright).txt" "${qt_copyright_text}")

# The GCC runtime: GPL-3 with the GCC Runtime Library Exception, whose text Debian's copyright
# file of the compiler holds.
read_text("${gcc_copyright}" gcc_text)
string(FIND "${gcc_text}" "GCC RUNTIME LIBRARY EXCEPTION" start)
string(FIND "${gcc_text}" "requirements of the license of GCC." end)
if(start LESS 0 OR end LESS start)
  message(FATAL_ERROR "${gcc_copyright} holds no GCC Runtime Library Exception")
endif()
math(EXPR length "${end} + 35 - ${start}")
string(SUBSTRING "${gcc_text}" ${start} ${length} exception)
string(REPLACE " " ";" gcc_source_fields "${gcc_source}")
list(GET gcc_source_fields 0 gcc_source_package)
list(GET gcc_source_fields 1 gcc_source_version)
write_text("GCC runtime.txt" "The GCC runtime

libgcc_s_dw2-1.dll and libstdc++-6.dll are the runtime libraries of GCC
${gcc_release} for 32-bit Windows (MinGW-w64), from Debian's package
${gcc_package}, built from its source package ${gcc_source}
(apt-get source ${gcc_source_package}=${gcc_source_version}).

They are licensed under the GNU General Public License version 3 (GPL-3.txt)
with the GCC Runtime Library Exception, version 3.1, below.

${rule}${exception}
")

# winpthreads: the paragraphs of MinGW-w64's copyright file (Debian's machine-readable format)
# that cover its library, and the licence paragraphs they refer to.
read_text("${winpthreads_copyright}" copyright)
string(APPEND copyright "\n\n")
set(covering "")
set(referred "")
while(NOT copyright STREQUAL "")
  string(FIND "${copyright}" "\n\n" cut)
  string(SUBSTRING "${copyright}" 0 ${cut} paragraph)
  math(EXPR cut "${cut} + 2")
  string(SUBSTRING "${copyright}" ${cut} -1 copyright)
  string(REGEX REPLACE "^\n+" "" copyright "${copyright}")
  if(paragraph MATCHES "^Files:" AND paragraph MATCHES "mingw-w64-libraries/winpthreads/"
     AND NOT paragraph MATCHES "tests_pthread")
    string(APPEND covering "${paragraph}\n\n")
    # A licence named without its text refers to a paragraph of its own.
    if(paragraph MATCHES "\nLicense: ([^\n]+)$")
      list(APPEND referred "${CMAKE_MATCH_1}")
    endif()
  elseif(paragraph MATCHES "^License: ([^\n]+)\n")
    set("licence_${CMAKE_MATCH_1}" "${paragraph}")
  endif()
endwhile()
if(covering STREQUAL "")
  message(FATAL_ERROR "${winpthreads_copyright} has no paragraph for winpthreads")
endif()
set(licences "")
list(REMOVE_DUPLICATES referred)
foreach(name IN LISTS referred)
  if(DEFINED "licence_${name}")
    string(APPEND licences "${licence_${name}}\n\n")
  endif()
endforeach()
string(REPLACE " " ";" winpthreads_source_fields "${winpthreads_source}")
list(GET winpthreads_source_fields 0 winpthreads_source_package)
list(GET winpthreads_source_fields 1 winpthreads_source_version)
write_text("winpthreads.txt" "winpthreads

libwinpthread-1.dll is winpthreads, the POSIX threads library of MinGW-w64,
from Debian's package ${winpthreads_package}, built from its source
package ${winpthreads_source} (apt-get source ${winpthreads_source_package}=${winpthreads_source_version}).

Its copyright holders and licences (MIT, also called Expat, and BSD-style), as
Debian's copyright file of MinGW-w64 gives them:

${rule}${covering}${licences}")

write_text("README.txt" "Licences of what the MCP2221 Test Program installs

Project1.exe, mcp2221-run.exe
                          MCP2221 Test Program.txt (MIT licence)
Qt5Core.dll, Qt5Gui.dll, Qt5Widgets.dll, platforms\\qwindows.dll,
styles\\qwindowsvistastyle.dll
                          Qt.txt (GNU LGPL version 3), Qt (Debian copyright).txt
libgcc_s_dw2-1.dll, libstdc++-6.dll
                          GCC runtime.txt (GNU GPL version 3 with the GCC
                          Runtime Library Exception)
libwinpthread-1.dll       winpthreads.txt (MIT and BSD-style licences)
GPL-3.txt                 the GNU General Public License version 3, on which
                          the LGPL and the GCC runtime's licence build
Uninstall.exe             made by NSIS (zlib licence)

MCP2221DLL-UM_x86.dll is Microchip's: it is not part of this installer.
")
