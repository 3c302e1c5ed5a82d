# The tests of the Windows build, run under Wine by ctest through
# CMAKE_CROSSCOMPILING_EMULATOR (tools/build_windows.sh sets it). The
# end-to-end tests of the Windows editor are native programs: see the end
# of CMakeLists.txt here.

# GoogleTest from its source, built by the same cross compiler.
set(GORVANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
if(NOT EXISTS ${GORVANE_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(WARNING "GoogleTest's source not found in ${GORVANE_GOOGLETEST_SOURCE}: "
    "the tests are not built (tools/build_windows.sh installs it)")
  return()
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${GORVANE_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)
# Its own warnings are not this project's to fix.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "")

# The grid, the file format and the key and event rules, with the cases
# only Windows has.
add_executable(unit_tests
  level_grid_test.cpp
  level_file_test.cpp
  file_names_test.cpp
  file_replace_windows_test.cpp
  files_windows_test.cpp
  file_replace_turns_test.cpp
  save_file_test.cpp
  file_replace_access_windows_test.cpp
  level_save_windows_test.cpp
  recovery_copy_windows_test.cpp
  file_contents_test.cpp
  keyboard_editing_test.cpp
  pending_input_test.cpp
  frame_rules_test.cpp
  frame_beat_test.cpp
  loop_beat_test.cpp
  shown_path_test.cpp
  picture_fit_test.cpp
  data_folder_test.cpp
  support/temp_folder.cpp
  support/temp_folder_windows.cpp)
target_link_libraries(unit_tests PRIVATE gorvane_rules gorvane_save gtest_main)
# The key rules' tests name the library's events and keys: its headers only.
target_include_directories(unit_tests PRIVATE
  $<TARGET_PROPERTY:PkgConfig::ALLEGRO,INTERFACE_INCLUDE_DIRECTORIES>)
add_test(NAME unit_tests COMMAND unit_tests)
set_tests_properties(unit_tests PROPERTIES LABELS unit)

# What the end-to-end tests of the Windows editor run beside it under Wine to
# send it the events by which Windows ends a program.
add_executable(send_windows_event support/send_windows_event.cpp)

# Saves two levels in turn until it is killed: the fault tests of the Windows
# build kill it under Wine at random moments.
add_executable(save_loop support/save_loop.cpp)
target_link_libraries(save_loop PRIVATE gorvane_save)

# Takes a level's lock and holds it until it is killed: the fault tests of
# the Windows build kill it while another save waits.
add_executable(lock_holder support/lock_holder.cpp)
target_link_libraries(lock_holder PRIVATE gorvane_save)

# The view drawn by the real library through Direct3D (the driver the
# editor falls back to) into a real window, read back through GDI (from the
# X server, under Wine).
add_executable(view_tests
  level_view_test.cpp
  support/display_capture_windows.cpp
  support/window_image.cpp
  support/temp_folder.cpp
  support/temp_folder_windows.cpp)
target_link_libraries(view_tests PRIVATE gorvane_editor gtest_main gdi32)
add_test(NAME view_tests COMMAND view_tests)
set_tests_properties(view_tests PROPERTIES LABELS x11 RESOURCE_LOCK x_server)
# And through OpenGL, the driver the editor draws with where it can.
add_test(NAME view_tests_opengl COMMAND view_tests)
set_tests_properties(view_tests_opengl PROPERTIES LABELS x11 RESOURCE_LOCK x_server
  ENVIRONMENT GORVANE_VIEW_DRIVER=opengl)

# Holds a Wine session's desktop while the end-to-end tests start and end
# editors in it.
add_executable(session_keeper support/session_keeper.cpp)
target_link_libraries(session_keeper PRIVATE user32)

# A console as a shell's, which the end-to-end tests start the Windows
# editor from: what the editor writes to it is read back from its screen.
add_executable(windows_console support/windows_console.cpp)
target_link_libraries(windows_console PRIVATE shell32)

# The editor's resources (icon, version information, manifest) read back
# from its file by Windows' own calls.
add_executable(program_resources_test program_resources_windows_test.cpp)
target_link_libraries(program_resources_test PRIVATE gtest_main version shell32)
target_compile_definitions(program_resources_test PRIVATE
  EDITOR_EXE="$<TARGET_FILE:gorvane-editor>"
  ICON_FILE="${PROJECT_SOURCE_DIR}/desktop/gorvane-editor.ico"
  GORVANE_VERSION="${PROJECT_VERSION}"
  GORVANE_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  GORVANE_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  GORVANE_VERSION_PATCH=${PROJECT_VERSION_PATCH})
add_dependencies(program_resources_test gorvane-editor)
add_test(NAME program_resources_test COMMAND program_resources_test)
set_tests_properties(program_resources_test PROPERTIES LABELS unit)
