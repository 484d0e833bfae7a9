# Install step (cmake --install, cpack) of a package's documentation, compressed with
# gzip -n so that no name or time goes into it:
#   share/man/man1/NAME.1.gz                     each of VANDREL_MAN_PAGES (configured pages);
# and only in the Debian package (VANDREL_DEBIAN_PACKAGE, which cpack sets), Debian's own:
#   share/doc/VANDREL_PACKAGE/changelog.gz       CHANGELOG.md in Debian's changelog format;
#   share/doc/VANDREL_PACKAGE/copyright          docs/copyright, in Debian's copyright format;
#   share/lintian/overrides/VANDREL_PACKAGE      VANDREL_LINTIAN_OVERRIDES, when set.
# Expects VANDREL_CHANGELOG (CHANGELOG.md), VANDREL_COPYRIGHT, VANDREL_PACKAGE,
# VANDREL_MAINTAINER and VANDREL_WORK (a directory for the files made).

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

# As install(FILES) does it, so that the file is in the install manifest too (macros: a
# function would add it to a manifest of its own scope).
macro(vandrel_install_file source destination name)
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${destination}" TYPE FILE RENAME ${name}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES ${source})
endmacro()

macro(vandrel_install_gzipped source destination name)
    execute_process(COMMAND gzip -n -9 -c ${source}
        OUTPUT_FILE ${VANDREL_WORK}/${name}
        COMMAND_ERROR_IS_FATAL ANY)
    vandrel_install_file(${VANDREL_WORK}/${name} ${destination} ${name})
endmacro()

foreach(page IN LISTS VANDREL_MAN_PAGES)
    get_filename_component(name ${page} NAME)
    vandrel_install_gzipped(${page} share/man/man1 ${name}.gz)
endforeach()
if(VANDREL_DEBIAN_PACKAGE)
    set(doc share/doc/${VANDREL_PACKAGE})
    vandrel_debian_changelog(${VANDREL_CHANGELOG} ${VANDREL_WORK}/changelog)
    vandrel_install_gzipped(${VANDREL_WORK}/changelog ${doc} changelog.gz)
    vandrel_install_file(${VANDREL_COPYRIGHT} ${doc} copyright)
    if(VANDREL_LINTIAN_OVERRIDES)
        vandrel_install_file(${VANDREL_LINTIAN_OVERRIDES} share/lintian/overrides
            ${VANDREL_PACKAGE})
    endif()
endif()
