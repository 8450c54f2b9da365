# brv_theme_sheets(<target> TEMPLATES <dir> OUT <dir> ALIAS <prefix>
#                  QRC_BODY <var> [SHARED_WITH <dir>...])
#
# Each theme's style sheets of <target>, written by the build
# (scripts/make_theme_sheets.py) from the sheet templates in TEMPLATES and
# the themes' palettes (meeting/conference/ui/themes): OUT/<theme>/<name>,
# which <target> waits for. Each sheet is appended to the resource list in
# the variable QRC_BODY as ":/<theme>/res/<theme>/<ALIAS><name>".
# SHARED_WITH names the other template folders the palettes serve, whose
# names count as used. A palette that lacks a name a template uses, or
# gives one no template uses, fails the build.
function(brv_theme_sheets target)
  cmake_parse_arguments(arg "" "TEMPLATES;OUT;ALIAS;QRC_BODY" "SHARED_WITH"
                        ${ARGN})
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  set(palette_dir "${PROJECT_SOURCE_DIR}/meeting/conference/ui/themes")
  set(maker "${PROJECT_SOURCE_DIR}/scripts/make_theme_sheets.py")
  file(GLOB templates CONFIGURE_DEPENDS "${arg_TEMPLATES}/*.qss")
  file(GLOB palettes CONFIGURE_DEPENDS "${palette_dir}/*.palette")
  set(other_templates "")
  foreach(dir ${arg_SHARED_WITH})
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.qss")
    list(APPEND other_templates ${found})
  endforeach()
  set(body "${${arg_QRC_BODY}}")
  set(sheets "")
  foreach(palette ${palettes})
    get_filename_component(theme "${palette}" NAME_WE)
    foreach(template ${templates})
      get_filename_component(name "${template}" NAME)
      set(sheet "${arg_OUT}/${theme}/${name}")
      list(APPEND sheets "${sheet}")
      string(APPEND body
        "  <qresource prefix=\"/${theme}\"><file alias=\"res/${theme}/${arg_ALIAS}${name}\">${sheet}</file></qresource>\n")
    endforeach()
  endforeach()
  add_custom_command(OUTPUT ${sheets}
    COMMAND "${Python3_EXECUTABLE}" "${maker}" "${arg_TEMPLATES}"
            "${palette_dir}" "${arg_OUT}" ${arg_SHARED_WITH}
    DEPENDS "${maker}" ${templates} ${other_templates} ${palettes}
    COMMENT "Writing the themes' style sheets of ${target}" VERBATIM)
  add_custom_target(${target}_theme_sheets ALL DEPENDS ${sheets})
  add_dependencies(${target} ${target}_theme_sheets)
  set(${arg_QRC_BODY} "${body}" PARENT_SCOPE)
endfunction()
