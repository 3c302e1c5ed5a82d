file(REMOVE_RECURSE
  "CMakeFiles/gorvane-editor.dir/editor/command_line.cpp.o"
  "CMakeFiles/gorvane-editor.dir/editor/command_line.cpp.o.d"
  "CMakeFiles/gorvane-editor.dir/editor/main.cpp.o"
  "CMakeFiles/gorvane-editor.dir/editor/main.cpp.o.d"
  "CMakeFiles/gorvane-editor.dir/editor/process_start_posix.cpp.o"
  "CMakeFiles/gorvane-editor.dir/editor/process_start_posix.cpp.o.d"
  "CMakeFiles/gorvane-editor.dir/editor/usage.cpp.o"
  "CMakeFiles/gorvane-editor.dir/editor/usage.cpp.o.d"
  "gorvane-editor"
  "gorvane-editor.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/gorvane-editor.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
