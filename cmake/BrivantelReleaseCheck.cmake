# The release check: the test programs that CI also builds and runs in the
# run command's own tree (GCC, Release), where faults show that the
# sanitizer tree hides or never has (optimisation that exploits undefined
# behaviour, uninitialised values, a library the linker drops). The program,
# its plug-ins and the loopback servers come with them. Their CTest entries
# carry the label "release" (ctest -L release); the target
# brv_release_check builds exactly these.
#
# The list holds the plug-ins' tests, the program's end-to-end tests and the
# suites that once failed only in that tree; the whole suite is not built
# there because a cold two-core CI run could not afford a second full build.
set(BRV_RELEASE_CHECK_PROGRAMS
  # The plug-ins: DICOM (dcmtk.so), ONVIF cameras and VLC playback.
  wb_renderer_tests onvif_tests vv_media_player_tests
  # The program as a user starts it.
  program_run_e2e_tests process_edges_e2e_tests real_client_e2e_tests
  # Suites that failed only in the Release tree.
  kit_base_tests wb_analyser_com_tests integration_client_tests
  integration_whiteboard_views_milestone_tests
  conf_ui_vote_conf_vote_dialog_test conf_ui_brivantel_wrapper_tests
  conf_ui_video_container_xcb_tests
  conf_ui_participants_conf_participants_pages_test
  conf_ui_mainframe_xcb_tests conf_ui_file_share_conf_file_share_tables_test)

# Called once every folder is added: the check's target over the programs
# that exist in this tree.
function(brv_add_release_check_target)
  add_custom_target(brv_release_check)
  foreach(target brivantel brivantel-test-server brivantel-test-client
                 vlc dcmtk onvif_module ${BRV_RELEASE_CHECK_PROGRAMS})
    if(TARGET ${target})
      add_dependencies(brv_release_check ${target})
    endif()
  endforeach()
endfunction()
