
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-i24s/editor/command_line.cpp" "CMakeFiles/gorvane-editor.dir/editor/command_line.cpp.o" "gcc" "CMakeFiles/gorvane-editor.dir/editor/command_line.cpp.o.d"
  "/work/wt-i24s/editor/main.cpp" "CMakeFiles/gorvane-editor.dir/editor/main.cpp.o" "gcc" "CMakeFiles/gorvane-editor.dir/editor/main.cpp.o.d"
  "/work/wt-i24s/editor/process_start_posix.cpp" "CMakeFiles/gorvane-editor.dir/editor/process_start_posix.cpp.o" "gcc" "CMakeFiles/gorvane-editor.dir/editor/process_start_posix.cpp.o.d"
  "/work/wt-i24s/editor/usage.cpp" "CMakeFiles/gorvane-editor.dir/editor/usage.cpp.o" "gcc" "CMakeFiles/gorvane-editor.dir/editor/usage.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-i24s/build2/CMakeFiles/gorvane_view.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/CMakeFiles/gorvane_rules.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/CMakeFiles/gorvane_save.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/CMakeFiles/gorvane_level.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
