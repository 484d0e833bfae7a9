# Run by cpack between staging the files and packing them (CPACK_PRE_BUILD_SCRIPTS): gives
# every directory mode 0755 and every file 0644, or 0755 when it is executable, whatever
# umask the builder had. CPack copies the staged modes into the packages, and a folder
# another user cannot enter makes an installed package unreadable.
execute_process(COMMAND chmod -R u=rwX,go=rX "${CPACK_TEMPORARY_DIRECTORY}"
    COMMAND_ERROR_IS_FATAL ANY)
