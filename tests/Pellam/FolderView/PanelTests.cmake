# The open card panel and its rows: their rules and the QML offscreen, then their pictures under xvfb.
pellam_add_test(GroupPanelTests LIBRARIES Pellam Pellamplugin PellamPictureTestMain Qt6::Test SOURCES ../FakeClock.h)
add_executable(GroupPanelPictureTests GroupPanelPictureTests.cpp)
target_link_libraries(GroupPanelPictureTests PRIVATE PellamTestSupport Pellam Pellamplugin PellamPictureTestMain
                                                     Qt6::Test)
target_compile_definitions(GroupPanelPictureTests PRIVATE GROUP_PANEL_GALLERY="${CMAKE_CURRENT_BINARY_DIR}/../gallery")
pellam_add_xvfb_test(GroupPanelPictureTests)
