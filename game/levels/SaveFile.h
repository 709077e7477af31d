// Makes sure the save file exists in the data folder at every start of the
// play scene. The file carries no data; progress lives in the preferences.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

#include <string>

namespace dt {

class SaveFile : public Component {
public:
    std::string dataPath = "/file.data";

    void Start() override;
    void Save();
    void Load();
    void Delete();

    static void Reflect(Fields<SaveFile>& f);
    void Validate(DataProblems& problems) const;

private:
    std::string FullPath() const;
};

}  // namespace dt
