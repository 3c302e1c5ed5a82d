# Empty dependencies file for x_session.
# This may be replaced when dependencies are built.
