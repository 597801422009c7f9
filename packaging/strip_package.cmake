# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack once it has installed the package's tree: strips the program as dh_strip does,
# the symbols and the compiler's comment and note sections, and takes the execute bits off the
# KDE service menu as dh_fixperms would: KDE trusts a service menu root owns without them, and
# only one of a user's own needs them. The source package (package_source) runs it too, and has
# no program to strip.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(ZURARIO_STRIP NAMES strip REQUIRED)
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*/bin/*")
if(NOT programs)
    message(FATAL_ERROR "strip_package: no program under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
    execute_process(
        COMMAND ${ZURARIO_STRIP} --remove-section=.comment --remove-section=.note
                --strip-unneeded ${program}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB_RECURSE service_menus LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_DIRECTORY}/*/share/kio/servicemenus/*.desktop")
foreach(menu IN LISTS service_menus)
    file(CHMOD ${menu} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
