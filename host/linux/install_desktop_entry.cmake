# Run by `cmake --install` (and by CPack): writes the desktop entry for the prefix being installed to.
# Exec and TryExec name the launcher by its absolute path, since a prefix such as ~/.local/bin is often
# not on the desktop session's PATH. Set by the caller: QUENLOR_DESKTOP_TEMPLATE, QUENLOR_DESKTOP_STAGING,
# QUENLOR_APP_ID, QUENLOR_WINDOW_CLASS, QUENLOR_LAUNCHER (relative to the prefix) and
# QUENLOR_APPLICATIONS_DIR (relative to the prefix).
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(launcher "${prefix}/${QUENLOR_LAUNCHER}")

# Exec is a command line: a path holding a space or another reserved character is quoted, and inside the
# quotes ", `, $ and \ take a backslash; a literal % is doubled.
set(exec "${launcher}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
# Both are then string values of the entry, where a backslash is written twice.
string(REPLACE "\\" "\\\\" QUENLOR_EXEC "${exec}")
string(REPLACE "\\" "\\\\" QUENLOR_TRY_EXEC "${launcher}")

set(entry "${QUENLOR_DESKTOP_STAGING}/${QUENLOR_APP_ID}.desktop")
configure_file("${QUENLOR_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${prefix}/${QUENLOR_APPLICATIONS_DIR}" TYPE FILE FILES "${entry}")
