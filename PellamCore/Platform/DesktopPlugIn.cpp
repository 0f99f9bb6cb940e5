// The desktop plug-in's entry: its table of the calls into GIO.
#include "Platform/DefaultApp.h"
#include "Platform/DesktopCalls.h"
#include "Platform/FolderIcon.h"
#include "Platform/TrackerSearch.h"

// Hands out a pointer to one constant table of the GIO functions, under an unmangled C name that
// must match DesktopCalls::plugInEntry. The table is filled by position, so its order must follow
// the struct: applicationName and gioIcon share a signature and would swap without a compile
// error.
extern "C" Q_DECL_EXPORT const void *quilloryDesktop()
{
    using namespace pellam;
    static constexpr DesktopCalls table{&DefaultApp::open,
                                        &DefaultApp::folderApplication,
                                        &DefaultApp::folderApplications,
                                        &DefaultApp::applicationName,
                                        &FolderIcon::gioIcon,
                                        &FolderIcon::setGioIcon,
                                        &TrackerSearch::endpoint,
                                        &TrackerSearch::uriOf,
                                        &TrackerSearch::firstColumn};
    return &table;
}
