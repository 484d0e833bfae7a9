# Run by cpack after it has packed (CPACK_POST_BUILD_SCRIPTS): a .deb is an ar archive whose
# member headers carry the modes that CPack's own files got from the builder's umask. Sets
# them to 0644, as dpkg-deb writes them, so that any umask gives the same bytes.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.deb$")
        execute_process(COMMAND python3 "${CMAKE_CURRENT_LIST_DIR}/ar_member_modes.py" "${package}"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
