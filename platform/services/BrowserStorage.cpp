#include "platform/services/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The page's dtDataFolderChanged (web/index.html) batches the writes to IndexedDB.
EM_JS(void, dt_data_folder_changed, (), {
    if (Module.dtDataFolderChanged) Module.dtDataFolderChanged();
});
#endif

namespace dt {

void NoteDataFolderChanged() {
#ifdef __EMSCRIPTEN__
    dt_data_folder_changed();
#endif
}

}  // namespace dt
