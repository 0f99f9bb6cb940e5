# The folder page: its rules and the real page offscreen, and its pictures, in the folder page's test program.
target_sources(FolderViewTests PRIVATE FolderPageTests.cpp FolderPagePictureTests.cpp FolderPageFixture.h)
