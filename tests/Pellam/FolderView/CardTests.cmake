# The folder card, the tile peek and the detail pieces: rules and QML offscreen; the cards drawn to PNGs on OpenGL.
pellam_add_test(CardTests LIBRARIES Pellam Pellamplugin PellamPictureTestMain Qt6::Test SOURCES CardFixture.h)
add_executable(CardGalleryTests CardGalleryTests.cpp CardFixture.h)
target_link_libraries(CardGalleryTests PRIVATE PellamTestSupport Pellam Pellamplugin PellamPictureTestMain Qt6::Test)
target_compile_definitions(CardGalleryTests PRIVATE CARD_GALLERY="${CMAKE_CURRENT_BINARY_DIR}/../gallery")
pellam_add_xvfb_test(CardGalleryTests)
