
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-i24s/tests/support/temp_folder.cpp" "tests/CMakeFiles/x_session.dir/support/temp_folder.cpp.o" "gcc" "tests/CMakeFiles/x_session.dir/support/temp_folder.cpp.o.d"
  "/work/wt-i24s/tests/support/temp_folder_posix.cpp" "tests/CMakeFiles/x_session.dir/support/temp_folder_posix.cpp.o" "gcc" "tests/CMakeFiles/x_session.dir/support/temp_folder_posix.cpp.o.d"
  "/work/wt-i24s/tests/support/window_image.cpp" "tests/CMakeFiles/x_session.dir/support/window_image.cpp.o" "gcc" "tests/CMakeFiles/x_session.dir/support/window_image.cpp.o.d"
  "/work/wt-i24s/tests/support/x_session.cpp" "tests/CMakeFiles/x_session.dir/support/x_session.cpp.o" "gcc" "tests/CMakeFiles/x_session.dir/support/x_session.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
