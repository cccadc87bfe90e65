# Resources of a module: wprc compiles the module's resource script into the binary resource
# format, and the build embeds the result in the module file as a section of its own, where module
# services find it through the module handle. Nothing is installed beside the module and no symbol
# is exported for it.

# The section that holds a module's resources; module services read the same name.
set(WPT_RESOURCE_SECTION ".wpres")

# wpt_compile_resources(<script> <output>): compiles the script at build time, again whenever the
# script or a header it includes changes. Headers are looked up beside the script, then in host/.
function(wpt_compile_resources script output)
  cmake_path(ABSOLUTE_PATH script BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  add_custom_command(
    OUTPUT ${output}
    COMMAND wprc -I ${PROJECT_SOURCE_DIR}/host -d ${output}.d -o ${output} ${script}
    DEPENDS wprc ${script}
    DEPFILE ${output}.d
    COMMENT "Compiling resources ${script}"
    VERBATIM)
endfunction()

# wpt_add_resources(<module target> <script>): embeds the compiled script in the target's output
# file. Call it in the directory that defines the target. The target is linked again when the
# compiled resources change, and the section is added to each freshly linked file.
function(wpt_add_resources target script)
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "wpt_add_resources: objcopy (binutils) is needed to embed resources")
  endif()
  set(resources ${CMAKE_CURRENT_BINARY_DIR}/${target}.wpres)
  wpt_compile_resources(${script} ${resources})
  target_sources(${target} PRIVATE ${resources})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${resources})
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --add-section ${WPT_RESOURCE_SECTION}=${resources}
            --set-section-flags ${WPT_RESOURCE_SECTION}=contents,readonly
            $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
