# The release packages, made by CPack from this build's install rules (`make dist`):
#   Windows build: Vandrel-<version>-win64.zip with Vandrel.exe, vandrel-cli.exe (when the
#                  build has it), README.txt, LICENSE.txt and NOTICES.txt;
#   native build:  vandrel-cli_<version>_amd64.deb with bin/vandrel-cli, its man page, and
#                  Debian's copyright file and changelog.
# Two builds of one source give the same bytes: CPackProjectConfig.cmake sets
# SOURCE_DATE_EPOCH (from CHANGELOG.md unless it is set), CPack stamps every file and header
# with it, and the scripts run before and after packing take the umask's say out of the modes.

set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "pairs the players of a two-player tourney, a host in every match it can")
set(CPACK_PACKAGE_CONTACT "Vandrel developers <dev@vandrel.invalid>")
set(VANDREL_MAINTAINER ${CPACK_PACKAGE_CONTACT})
# Directories the install makes are 0755 whatever the umask (cmake --install and cpack).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CPackNormalizeModes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CPackFixArModes.cmake)
set(CPACK_VANDREL_SOURCE_DIR ${PROJECT_SOURCE_DIR})

if(WIN32)
    # The organisers' guide with the version filled in and Windows line ends.
    string(LENGTH "Vandrel ${PROJECT_VERSION}" title_length)
    string(REPEAT "=" ${title_length} VANDREL_README_RULE)
    configure_file(${PROJECT_SOURCE_DIR}/docs/README.txt ${PROJECT_BINARY_DIR}/README.txt
        @ONLY NEWLINE_STYLE CRLF)
    # The licence, and the notices of the runtimes linked into the programs.
    configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt
        @ONLY NEWLINE_STYLE CRLF)
    configure_file(${PROJECT_SOURCE_DIR}/docs/copyright ${PROJECT_BINARY_DIR}/NOTICES.txt
        @ONLY NEWLINE_STYLE CRLF)

    install(TARGETS Vandrel RUNTIME DESTINATION .)
    if(TARGET vandrel-cli)
        # Shipped like Vandrel.exe: without a symbol table.
        target_link_options(vandrel-cli PRIVATE -s)
        install(TARGETS vandrel-cli RUNTIME DESTINATION .)
    endif()
    install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt
        ${PROJECT_BINARY_DIR}/NOTICES.txt DESTINATION .)

    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME Vandrel-${PROJECT_VERSION}-win64)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
    install(TARGETS vandrel-cli RUNTIME DESTINATION bin)
    # Sections that only say which compiler made the program, as Debian's dh_strip removes
    # them; CPack strips the symbols afterwards.
    install(CODE "
        execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/vandrel-cli\" COMMAND_ERROR_IS_FATAL ANY)")
    configure_file(${PROJECT_SOURCE_DIR}/docs/vandrel-cli.1 ${PROJECT_BINARY_DIR}/vandrel-cli.1
        @ONLY)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/copyright DESTINATION share/doc/vandrel-cli)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/vandrel-cli.lintian-overrides
        DESTINATION share/lintian/overrides RENAME vandrel-cli)
    install(CODE "
        set(VANDREL_MAN_PAGE \"${PROJECT_BINARY_DIR}/vandrel-cli.1\")
        set(VANDREL_CHANGELOG \"${PROJECT_SOURCE_DIR}/CHANGELOG.md\")
        set(VANDREL_PACKAGE vandrel-cli)
        set(VANDREL_MAINTAINER \"${VANDREL_MAINTAINER}\")
        set(VANDREL_WORK \"${PROJECT_BINARY_DIR}\")
        include(\"${CMAKE_CURRENT_LIST_DIR}/InstallDebianDocs.cmake\")")

    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME vandrel-cli)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "Reads the players one per line, a trailing * marking those who cannot host,
reports players entered twice, draws a random order from a seed and pairs
hosts with non-hosts. Later rounds pair no two players who met before. The
pairs come as text, CSV or JSON.")
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_STRIP_FILES ON)
endif()

# What the packages hold, built alone by the reproducibility check (tests/release/).
add_custom_target(vandrel_release_programs)
if(WIN32)
    add_dependencies(vandrel_release_programs Vandrel)
endif()
if(TARGET vandrel-cli)
    add_dependencies(vandrel_release_programs vandrel-cli)
endif()

include(CPack)
