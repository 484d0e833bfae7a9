# Install step (cmake --install, cpack) of the native build: the Debian package's
# documentation, compressed with gzip -n so that no name or time goes into it:
#   share/man/man1/vandrel-cli.1.gz     the man page, docs/vandrel-cli.1 with the version in;
#   share/doc/vandrel-cli/changelog.gz  CHANGELOG.md in Debian's changelog format.
# Expects VANDREL_MAN_PAGE (the configured page), VANDREL_CHANGELOG (CHANGELOG.md),
# VANDREL_PACKAGE, VANDREL_MAINTAINER and VANDREL_WORK (a directory for the files made).

# CHANGELOG.md: a heading "## VERSION (YYYY-MM-DD)" per release, entries starting with "- "
# and continued on lines indented by two blanks. Anything else is left out.
function(vandrel_debian_changelog markdown output)
    file(STRINGS ${markdown} lines)
    set(debian "")
    set(trailer "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^## ([0-9.]+) \\(([0-9-]+)\\)$")
            set(version ${CMAKE_MATCH_1})
            # Debian wants an RFC 5322 date, with its day of the week.
            execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2} 00:00:00"
                OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
            string(APPEND debian "${trailer}${VANDREL_PACKAGE} (${version}) unstable; urgency=medium\n\n")
            set(trailer "\n -- ${VANDREL_MAINTAINER}  ${date}\n\n")
        elseif(trailer AND line MATCHES "^- (.*)$")
            string(APPEND debian "  * ${CMAKE_MATCH_1}\n")
        elseif(trailer AND line MATCHES "^  (.*)$")
            string(APPEND debian "    ${CMAKE_MATCH_1}\n")
        endif()
    endforeach()
    string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
    file(WRITE ${output} "${debian}${trailer}")
endfunction()

function(vandrel_install_gzipped source destination name)
    execute_process(COMMAND gzip -n -9 -c ${source}
        OUTPUT_FILE ${VANDREL_WORK}/${name}
        COMMAND_ERROR_IS_FATAL ANY)
    file(INSTALL ${VANDREL_WORK}/${name} DESTINATION "${CMAKE_INSTALL_PREFIX}/${destination}"
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

vandrel_debian_changelog(${VANDREL_CHANGELOG} ${VANDREL_WORK}/changelog)
vandrel_install_gzipped(${VANDREL_WORK}/changelog share/doc/${VANDREL_PACKAGE} changelog.gz)
vandrel_install_gzipped(${VANDREL_MAN_PAGE} share/man/man1 vandrel-cli.1.gz)
