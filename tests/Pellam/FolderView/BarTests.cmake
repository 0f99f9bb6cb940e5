# The folder page's top bar and the bar after a sort: rules and the QML offscreen, then their pictures under xvfb.
pellam_add_test(BarTests LIBRARIES Pellam Pellamplugin PellamPictureTestMain Qt6::Test
                SOURCES ../FakeClock.h ../ScriptedEngine.h)
add_executable(BarPictureTests BarPictureTests.cpp ../ScriptedEngine.h)
set_target_properties(BarPictureTests PROPERTIES AUTOMOC ON)
target_link_libraries(BarPictureTests PRIVATE PellamTestSupport Pellam Pellamplugin PellamPictureTestMain Qt6::Test)
target_compile_definitions(BarPictureTests PRIVATE BAR_GALLERY="${CMAKE_CURRENT_BINARY_DIR}/../gallery")
pellam_add_xvfb_test(BarPictureTests)
