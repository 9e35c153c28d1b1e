// Review pictures: the contact sheets written by the content build, copied out.
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace fs = std::filesystem;

// Returns the number of sheets copied, or -1 when there are none or a copy fails. A failure stops
// the export, but sheets already copied stay in the folder.
int Resources::ExportContactSheets(const std::string& folder) {
    const fs::path from = fs::path(Root()) / "sheets";
    std::error_code ec;
    std::map<std::string, fs::path> sheets;
    // With the error code, a missing source folder gives an empty loop instead of an exception and
    // ends in the check below.
    for (const auto& e : fs::directory_iterator(from, ec))
        if (e.path().extension() == ".png") sheets[e.path().filename().string()] = e.path();
    if (sheets.empty())
        return Log::Fail(-1, "Resources: no contact sheets in {0}", from.string());
    // An error here is not tested; it shows up when the first copy fails.
    fs::create_directories(folder, ec);
    int written = 0;
    for (const auto& [name, path] : sheets) {
        fs::copy_file(path, fs::path(folder) / name, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return Log::Fail(-1, "Resources: could not write {0} ({1})", (fs::path(folder) / name).string(),
                             ec.message());
        ++written;
    }
    Log::Infof("Resources: wrote {0} contact sheets to {1}", written, folder);
    return written;
}

}  // namespace engine
