# The MinGW runtime for Windows builds: the check that a build's programs can catch their own
# exceptions, and the runtime DLLs that go beside them.
#
# On i686 MinGW-w64 unwinds with DWARF-2 tables. The start-up code of every program and DLL
# registers its tables with the libgcc_s_dw2-1.dll of the process when one is loaded, and the
# Qt DLLs load it. A program linked with a static libgcc then throws with its own copy of the
# unwinder, which holds no tables: every exception ends the program (std::terminate). So with
# Qt every program links the shared runtime, the one the Qt DLLs use.

if(NOT MINGW)
  return()
endif()

set(bridge_windows_runtime_names libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll)

function(bridge_check_windows_runtime)
  set(flags "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_SHARED_LINKER_FLAGS} ${CMAKE_MODULE_LINKER_FLAGS} ${CMAKE_CXX_FLAGS}")
  if(BRIDGE_BUILD_WINDOW AND flags MATCHES "(^| )(-static(-libgcc|-libstdc\\+\\+)?)( |$)")
    message(FATAL_ERROR
      "The linker flags link the MinGW runtime statically (${CMAKE_MATCH_2}). With the shared "
      "Qt DLLs, which load libgcc_s_dw2-1.dll, such a program finds no handler for its own "
      "exceptions and ends at the first one. Link the shared runtime: drop -static, "
      "-static-libgcc and -static-libstdc++.")
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -v ERROR_VARIABLE version OUTPUT_VARIABLE version)
  if(NOT version MATCHES "Thread model: posix")
    message(FATAL_ERROR
      "${CMAKE_CXX_COMPILER} is not a -posix MinGW-w64 compiler. Qt for Windows is built with "
      "the posix thread model (scripts/build-qt-windows.sh), and a program of another model "
      "would load another libstdc++-6.dll. Use ${MINGW_TRIPLET}-g++-posix.")
  endif()
  if(version MATCHES "--enable-sjlj-exceptions")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} unwinds with SJLJ; Qt for Windows here is built with DWARF-2 unwinding.")
  endif()
endfunction()

# The runtime DLLs the compiler links against, as full paths.
function(bridge_windows_runtime_dlls out)
  set(dlls "")
  foreach(name IN LISTS bridge_windows_runtime_names)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${name} is")
    endif()
    get_filename_component(path "${path}" REALPATH)
    list(APPEND dlls "${path}")
  endforeach()
  set(${out} "${dlls}" PARENT_SCOPE)
endfunction()

# The folder of the runtime DLLs, in Wine's form, for WINEPATH (tests run from the build tree).
function(bridge_windows_runtime_folders out)
  bridge_windows_runtime_dlls(dlls)
  set(folders "")
  foreach(dll IN LISTS dlls)
    get_filename_component(folder "${dll}" DIRECTORY)
    list(APPEND folders "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} "${folders}" PARENT_SCOPE)
endfunction()

bridge_check_windows_runtime()

# GCC 12 warns of overlapping copies inside std::string's own concatenation when optimising
# (a known false positive, GCC bug 105651); the code it points at is the library's.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

# Makes `target` runnable from the build folder and installable: the Qt DLLs it links, the
# windows platform plugin, the Windows styles and the runtime DLLs go beside it (the layout
# windeployqt makes), at build time and at install time (into `destination`, with the licence
# texts of all of them in its licenses folder).
function(bridge_deploy_windows target destination)
  set(qt Qt${BRIDGE_QT_MAJOR})
  set(files "")
  foreach(module Core Gui Widgets)
    list(APPEND files "$<TARGET_FILE:${qt}::${module}>")
  endforeach()
  bridge_windows_runtime_dlls(runtime)
  list(APPEND files ${runtime})
  foreach(plugin QWindowsIntegrationPlugin QWindowsVistaStylePlugin)
    if(NOT TARGET ${qt}::${plugin})
      message(FATAL_ERROR "Qt for Windows lacks the plugin ${plugin}")
    endif()
  endforeach()

  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${files} "$<TARGET_FILE_DIR:${target}>"
    COMMAND ${CMAKE_COMMAND} -E make_directory "$<TARGET_FILE_DIR:${target}>/platforms" "$<TARGET_FILE_DIR:${target}>/styles"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${qt}::QWindowsIntegrationPlugin>" "$<TARGET_FILE_DIR:${target}>/platforms"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "$<TARGET_FILE:${qt}::QWindowsVistaStylePlugin>" "$<TARGET_FILE_DIR:${target}>/styles"
    VERBATIM)

  # An empty `destination`: runnable from the build folder only, not installed.
  if(destination STREQUAL "")
    return()
  endif()
  install(FILES ${files} DESTINATION "${destination}")
  install(FILES "$<TARGET_FILE:${qt}::QWindowsIntegrationPlugin>" DESTINATION "${destination}/platforms")
  install(FILES "$<TARGET_FILE:${qt}::QWindowsVistaStylePlugin>" DESTINATION "${destination}/styles")
  bridge_windows_licenses("${destination}")
endfunction()

# Strips every .exe and .dll installed under `destination` (the installer's copies) of their
# debugging information and symbols; the build folder keeps them whole, for a debugger. Called
# after the install rules of those files.
function(bridge_strip_installed_windows destination)
  if(NOT CMAKE_STRIP)
    message(FATAL_ERROR "No strip for ${MINGW_TRIPLET} (Debian: binutils-mingw-w64-i686): the installer ships stripped programs.")
  endif()
  install(CODE "
    file(GLOB_RECURSE bridge_shipped
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/*.exe\"
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/*.dll\")
    foreach(file IN LISTS bridge_shipped)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${file}\" RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"${CMAKE_STRIP} could not strip \${file}\")
      endif()
    endforeach()")
endfunction()

# The environment of a test run under Wine from the build folder: the Qt DLLs and the runtime
# found through WINEPATH, no Wine debug output. (Wine hands no QT_* variable on to Windows
# programs; Qt finds its plugins under the prefix it was built for.)
function(bridge_windows_test_environment out)
  bridge_windows_runtime_folders(folders)
  if(TARGET Qt${BRIDGE_QT_MAJOR}::Core)
    get_target_property(core Qt${BRIDGE_QT_MAJOR}::Core IMPORTED_LOCATION_RELEASE)
    get_filename_component(qt_bin "${core}" DIRECTORY)
    list(PREPEND folders "${qt_bin}")
  endif()
  list(TRANSFORM folders PREPEND "Z:")
  string(JOIN "\\;" winepath ${folders})
  set(${out} "WINEPATH=${winepath}" "WINEDEBUG=-all" PARENT_SCOPE)
endfunction()
