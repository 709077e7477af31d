// The data folder of the web build lives in the browser's IndexedDB (IDBFS):
// the page loads it before the game starts, and every change to a file in
// it is written back shortly after. Elsewhere files are on disk and this
// does nothing.
#pragma once

namespace dt {

// A file of the data folder was replaced, closed after writing or deleted.
void NoteDataFolderChanged();

}  // namespace dt
