# Empty compiler generated dependencies file for save_loop.
# This may be replaced when dependencies are built.
