# Allegro for the Windows build: the static libraries that
# tools/build_windows.sh installs into a prefix on CMAKE_PREFIX_PATH, with
# the system libraries they call. Defines the same targets as the Linux
# build's pkg-config modules: PkgConfig::ALLEGRO, _IMAGE, _PRIMITIVES, _DIALOG.
find_path(ALLEGRO_INCLUDE_DIR allegro5/allegro.h REQUIRED)

function(gorvane_static_allegro target library)
  find_library(${target}_LIBRARY ${library} REQUIRED)
  add_library(PkgConfig::${target} STATIC IMPORTED GLOBAL)
  set_target_properties(PkgConfig::${target} PROPERTIES
    IMPORTED_LOCATION "${${target}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${ALLEGRO_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS ALLEGRO_STATICLINK
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

gorvane_static_allegro(ALLEGRO allegro-static
  user32 gdi32 comdlg32 ole32 winmm kernel32 psapi shlwapi d3d9 dinput8 opengl32 glu32)
gorvane_static_allegro(ALLEGRO_IMAGE allegro_image-static PkgConfig::ALLEGRO gdiplus uuid)
gorvane_static_allegro(ALLEGRO_PRIMITIVES allegro_primitives-static PkgConfig::ALLEGRO)
gorvane_static_allegro(ALLEGRO_DIALOG allegro_dialog-static PkgConfig::ALLEGRO comctl32)

# One program with no DLLs beside it: the C and C++ runtimes and the
# threads library are linked in as well.
add_link_options(-static -static-libgcc -static-libstdc++)
