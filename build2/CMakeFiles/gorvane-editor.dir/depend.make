# Empty dependencies file for gorvane-editor.
# This may be replaced when dependencies are built.
