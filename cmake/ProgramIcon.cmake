# The program's icon, drawn from app/mcp2221-tester.svg when building. No picture of it is kept
# in the repository, so none can drift from the drawing:
#   - PNGs of every size Windows and the Linux desktops ask for, built into the program as the
#     Qt resource :/icons/ (the window's icon on every platform: title bar, task bar, X11's
#     _NET_WM_ICON), and off Windows installed into the hicolor icon theme beside the SVG;
#   - for Windows, one .ico holding those sizes (BRIDGE_ICON_ICO, made by the target
#     bridge_icon_ico): the executables' icon resource, and the installer's and the
#     uninstaller's icon.
# Needs rsvg-convert (Debian: librsvg2-bin) and, for the .ico, icotool (Debian: icoutils) or
# ImageMagick's magick; scripts/install-deps.sh and scripts/build-windows.sh install them.

set(bridge_icon_sizes 16 24 32 48 64 128 256)
set(BRIDGE_ICON_DIR ${PROJECT_BINARY_DIR}/icon)
set(BRIDGE_ICON_ICO ${BRIDGE_ICON_DIR}/mcp2221-tester.ico)

# Draws the icon from `svg` and builds it into `target`; on Windows also makes the .ico (the
# target bridge_icon_ico), which the programs' resource scripts include. A second program of the
# same folder takes the same drawings.
function(bridge_program_icon target svg)
  get_directory_property(drawn bridge_icon_sources)
  if(drawn)
    target_sources(${target} PRIVATE ${drawn})
    return()
  endif()
  find_program(BRIDGE_RSVG_CONVERT rsvg-convert)
  if(NOT BRIDGE_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert draws the program's icon from ${svg}: install it "
                        "(Debian: librsvg2-bin; scripts/install-deps.sh does).")
  endif()
  file(MAKE_DIRECTORY ${BRIDGE_ICON_DIR})

  set(pngs "")
  set(entries "")
  foreach(size IN LISTS bridge_icon_sizes)
    set(png ${BRIDGE_ICON_DIR}/mcp2221-tester-${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${BRIDGE_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Drawing the program's ${size}-pixel icon"
      VERBATIM)
    list(APPEND pngs ${png})
    string(APPEND entries "    <file alias=\"mcp2221-tester-${size}.png\">${png}</file>\n")
  endforeach()

  set(qrc ${BRIDGE_ICON_DIR}/icon.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT "<RCC>\n  <qresource prefix=\"/icons\">\n${entries}  </qresource>\n</RCC>\n")
  if(BRIDGE_QT_MAJOR EQUAL 5)
    qt5_add_resources(resources ${qrc})
  else()
    qt6_add_resources(resources ${qrc})
  endif()
  target_sources(${target} PRIVATE ${resources})
  set_directory_properties(PROPERTIES bridge_icon_sources "${resources}")

  if(WIN32)
    # Sizes up to 128 pixels as bitmaps with alpha, 256 as PNG inside the .ico, as Windows
    # Vista and later take it.
    list(POP_BACK pngs largest)
    find_program(BRIDGE_ICOTOOL icotool)
    find_program(BRIDGE_MAGICK magick)
    if(BRIDGE_ICOTOOL)
      set(make_ico ${BRIDGE_ICOTOOL} --create --output=${BRIDGE_ICON_ICO} ${pngs} --raw=${largest})
    elseif(BRIDGE_MAGICK)
      set(make_ico ${BRIDGE_MAGICK} ${pngs} ${largest} ${BRIDGE_ICON_ICO})
    else()
      message(FATAL_ERROR "icotool (Debian: icoutils) or ImageMagick's magick makes the program's .ico: install one.")
    endif()
    add_custom_command(OUTPUT ${BRIDGE_ICON_ICO}
      COMMAND ${make_ico}
      DEPENDS ${pngs} ${largest}
      COMMENT "Making the program's .ico"
      VERBATIM)
    # One target makes it, for every program whose resources include it.
    add_custom_target(bridge_icon_ico DEPENDS ${BRIDGE_ICON_ICO})
  elseif(UNIX AND NOT APPLE)
    include(GNUInstallDirs)
    foreach(size IN LISTS bridge_icon_sizes)
      install(FILES ${BRIDGE_ICON_DIR}/mcp2221-tester-${size}.png
              DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
              RENAME mcp2221-tester.png)
    endforeach()
  endif()
endfunction()
