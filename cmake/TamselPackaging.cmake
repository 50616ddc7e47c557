# The Debian package of the Linux program, made by CPack from the install rules
# (scripts/package). The Windows installer is made by NSIS, not here.
if(WIN32)
  return()
endif()

set(CPACK_PACKAGE_NAME tamsel-backup)
set(CPACK_PACKAGE_VENDOR "Tamsel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Incremental backup of one folder, with a tray window and a command line")
# The long text under the summary; CPack indents its lines as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tamsel 增量备份 keeps an incremental backup of one source folder under a backup
root: a mirror of every file, dated archives of replaced and deleted copies, an
automatic plan and a tray icon. tamsel-backup-cli runs the same engine from a
terminal.")
set(CPACK_PACKAGE_CONTACT "Tamsel <packages@tamsel.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TAMSEL_PUBLISHER_URL})
# The libraries the programs link (Qt, OpenSSL, ICU) become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
