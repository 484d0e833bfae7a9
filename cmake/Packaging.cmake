# The release packages, made by CPack from this build's install rules (`make dist`):
#   Windows build: Vandrel-<version>-win64.zip with Vandrel.exe, vandrel-cli.exe (when the
#                  build has it), README.txt, LICENSE.txt and NOTICES.txt;
#   native build:  vandrel-cli_<version>_amd64.deb with bin/vandrel-cli, its man page, and
#                  Debian's copyright file and changelog;
#   web build:     vandrel_<version>_all.deb with the page, its menu entry, icon and
#                  AppStream description, and Debian's copyright file and changelog.
# `cmake --install` (make install) installs the same without the Debian-only files, and
# strips only when asked (--strip).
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
# What cpack's install sees: strip as `cmake --install --strip` does (CPACK_STRIP_FILES would
# strip only after the install rules ran), and put the Debian-only files in.
set(CPACK_CUSTOM_INSTALL_VARIABLES CMAKE_INSTALL_DO_STRIP=1 VANDREL_DEBIAN_PACKAGE=1)
set(CPACK_VANDREL_SOURCE_DIR ${PROJECT_SOURCE_DIR})

include(GNUInstallDirs)

# Installs the man pages of `package` (a list, maybe empty) and, in its Debian package only,
# Debian's changelog, copyright file and lintian overrides (none when empty), through
# InstallDebianDocs.cmake.
function(vandrel_install_docs package man_pages lintian_overrides)
    install(CODE "
        set(VANDREL_PACKAGE ${package})
        set(VANDREL_MAN_PAGES \"${man_pages}\")
        set(VANDREL_LINTIAN_OVERRIDES \"${lintian_overrides}\")
        set(VANDREL_CHANGELOG \"${PROJECT_SOURCE_DIR}/CHANGELOG.md\")
        set(VANDREL_COPYRIGHT \"${PROJECT_SOURCE_DIR}/docs/copyright\")
        set(VANDREL_MAINTAINER \"${VANDREL_MAINTAINER}\")
        set(VANDREL_WORK \"${PROJECT_BINARY_DIR}\")
        include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/InstallDebianDocs.cmake\")")
endfunction()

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
elseif(EMSCRIPTEN)
    # The Linux desktop's package, vandrel: the page, a menu entry that opens it in the
    # user's browser, its icon and its AppStream description. Files that name the page's
    # place are made at install time, when the prefix is known (cpack installs into /usr
    # below DESTDIR).
    set(VANDREL_APP_ID invalid.vandrel.Vandrel)
    file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md release_heading
        REGEX "^## [0-9.]+ \\([0-9-]+\\)$" LIMIT_COUNT 1)
    string(REGEX REPLACE ".*\\(([0-9-]+)\\)$" "\\1" VANDREL_RELEASE_DATE "${release_heading}")
    configure_file(${PROJECT_SOURCE_DIR}/web/vandrel.metainfo.xml.in
        ${PROJECT_BINARY_DIR}/${VANDREL_APP_ID}.metainfo.xml @ONLY)

    install(DIRECTORY ${PROJECT_BINARY_DIR}/page/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vandrel
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    install(FILES ${PROJECT_SOURCE_DIR}/web/vandrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${VANDREL_APP_ID}.svg)
    install(FILES ${PROJECT_BINARY_DIR}/${VANDREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(CODE "
        set(VANDREL_APP_ID ${VANDREL_APP_ID})
        set(VANDREL_PAGE_PATH \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/vandrel\")
        configure_file(\"${PROJECT_SOURCE_DIR}/web/vandrel.desktop.in\"
            \"${PROJECT_BINARY_DIR}/${VANDREL_APP_ID}.desktop\" @ONLY)
        file(INSTALL \"${PROJECT_BINARY_DIR}/${VANDREL_APP_ID}.desktop\"
            DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
            PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)")
    vandrel_install_docs(vandrel "" "")

    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME vandrel)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE all)
    set(CPACK_DEBIAN_PACKAGE_SECTION games)
    # sensible-browser (Priority: required) opens the page in the user's browser.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "sensible-utils")
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "Vandrel pairs the players of a tourney round after round, a host in every
match it can: later rounds pair nobody twice, pass the free round on and
share the hosting. The page runs in the browser, from the menu, without any
network; the command line is in the package vandrel-cli.")
    # cpack runs the install into DESTDIR, so that CMAKE_INSTALL_PREFIX is /usr there (not
    # Emscripten's default, its own sysroot).
    set(CPACK_SET_DESTDIR ON)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_INSTALL_PREFIX /usr)
else()
    install(TARGETS vandrel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # When asked to strip (cmake --install --strip, and cpack for the .deb), also the
    # sections that only say which compiler made the program, as Debian's dh_strip does.
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vandrel-cli\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
    # The man page is made by the build (cli/CMakeLists.txt).
    vandrel_install_docs(vandrel-cli ${PROJECT_BINARY_DIR}/vandrel-cli.1
        ${PROJECT_SOURCE_DIR}/docs/vandrel-cli.lintian-overrides)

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
endif()

# CMake makes the directories on the way to the files it installs with mkdir, which the
# umask narrows: those below the prefix are opened to everyone (bits added, none taken, so
# that a setgid /usr/local/share stays as it is).
install(CODE [[
    set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    set(opened "")
    # Runs as an install script, where no policy is set: no IN_LIST.
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        get_filename_component(directory "$ENV{DESTDIR}${file}" DIRECTORY)
        while(directory MATCHES "^${prefix}/.")
            list(FIND opened "${directory}" seen)
            if(NOT seen EQUAL -1)
                break()
            endif()
            list(APPEND opened "${directory}")
            get_filename_component(directory "${directory}" DIRECTORY)
        endwhile()
    endforeach()
    if(opened)
        execute_process(COMMAND chmod u+rwx,go+rx ${opened} COMMAND_ERROR_IS_FATAL ANY)
    endif()
]])

if(NOT WIN32)
    # What cpack's install sees for a .deb: strip as `cmake --install --strip` does (so that
    # the install rules' own stripping runs too), and put the Debian-only files in.
    set(CPACK_CUSTOM_INSTALL_VARIABLES CMAKE_INSTALL_DO_STRIP=1 VANDREL_DEBIAN_PACKAGE=1)
endif()

include(CPack)
