
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-i24s/level/file_system_posix.cpp" "CMakeFiles/gorvane_level.dir/level/file_system_posix.cpp.o" "gcc" "CMakeFiles/gorvane_level.dir/level/file_system_posix.cpp.o.d"
  "/work/wt-i24s/level/level_file.cpp" "CMakeFiles/gorvane_level.dir/level/level_file.cpp.o" "gcc" "CMakeFiles/gorvane_level.dir/level/level_file.cpp.o.d"
  "/work/wt-i24s/level/level_grid.cpp" "CMakeFiles/gorvane_level.dir/level/level_grid.cpp.o" "gcc" "CMakeFiles/gorvane_level.dir/level/level_grid.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
