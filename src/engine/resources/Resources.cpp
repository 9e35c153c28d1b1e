// Asset root, path checks, the caches of loaded files, required files and templates.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/resources/detail/ResourceState.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace fs = std::filesystem;

// Turns resource names into files under one asset root, keeps the loaded results in caches by
// name, and builds objects from registered templates. A load goes through Cached, which on a miss
// resolves the name, reads the file and decodes it. All of this shares the one ResourceState
// returned here, created on the first call, and its mutex. The mutex is released before loaders
// and template builders run, as they may need it themselves. The root and the manifests' shared
// files are read on first use, and SetRoot resets both.
ResourceState& ResourceState::Get() {
    static ResourceState state;
    return state;
}

namespace {

/// The manifest's entries whose file is not named after the resource (several
/// names sharing one file); also the generators' parts while a build runs.
void ReadSharedFiles(const std::string& root, std::unordered_map<std::string, std::string>& out) {
    std::vector<fs::path> files{fs::path(root) / "manifest.json"};
    std::error_code ec;
    // Without a manifest.d folder the loop does nothing. These files come after manifest.json, so
    // their entries replace the same keys from it.
    for (const auto& e : fs::directory_iterator(fs::path(root) / "manifest.d", ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    for (const fs::path& f : files) {
        // A missing manifest is a root without shared files; a damaged one says so and
        // gives none of its entries (the other files' entries stay).
        std::string text, why;
        const FileReadStatus read = ReadFileCapped(f.string(), JsonLimits{}.maxBytes, text, why);
        if (read == FileReadStatus::Missing) continue;
        nlohmann::json j;
        if (read != FileReadStatus::Ok || !ParseJsonText(text, j, why)) {
            Log::Errorf("Resources: damaged manifest {0} ({1}); its shared files are not used", f.string(), why);
            continue;
        }
        if (!j.is_object()) {
            Log::Errorf("Resources: damaged manifest {0} (not an object); its shared files are not used", f.string());
            continue;
        }
        for (const auto& [name, entry] : j.items()) {
            if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) continue;
            const std::string file = entry["file"].get<std::string>();
            const fs::path p(file);
            // ResolvePath hands out shared paths without checking them again, so targets that are
            // absolute, empty or hold a ".." element are dropped here.
            bool safe = !p.is_absolute() && !file.empty() && file.front() != '/';
            for (const auto& part : p)
                if (part == "..") safe = false;
            const std::string ext = p.extension().string();
            // Entry ui/ok with file ui/button.png is stored as ui/ok.png leading to ui/button.png.
            // Entry ui/button with the same file is left out, as its plain name already leads
            // there.
            if (safe && !ext.empty() && file != name + ext) out[name + ext] = file;
        }
    }
}

std::string DefaultRoot() {
    // The environment variable wins when set and not empty; then comes the first program folder
    // holding a manifest.json, then the first folder at all, then assets under the working
    // directory.
    if (const char* env = std::getenv("FLATFACE_ASSETS"); env && *env) return env;
    const std::vector<std::string> folders = Resources::ProgramAssetFolders();
    std::error_code ec;
    for (const std::string& folder : folders)
        if (fs::is_regular_file(fs::path(folder) / "manifest.json", ec)) return folder;
    return folders.empty() ? "assets" : folders.front();
}

// Finds key in the cache or runs load without the lock, because loaders call ResolvePath and even
// Cached again, which lock the same mutex. A failed load is not stored, so the next call tries
// again. The cache must belong to ResourceState, whose mutex guards it.
template <typename T, typename Load>
std::shared_ptr<const T> Cached(std::unordered_map<std::string, std::shared_ptr<const T>>& cache,
                                const std::string& key, Load load) {
    ResourceState& st = ResourceState::Get();
    {
        std::lock_guard lock(st.mutex);
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
    }
    std::shared_ptr<const T> loaded = load();
    if (!loaded) return nullptr;
    std::lock_guard lock(st.mutex);
    auto [it, inserted] = cache.emplace(key, loaded);
    return it->second;  // another thread may have won: keep one copy
}

}  // namespace

// Follows Linux's link to the running program; where that cannot be read, the list is empty.
std::vector<std::string> Resources::ProgramAssetFolders() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return {};
    // /opt/demo/bin/game gives /opt/demo/bin/assets first, then two folders below /opt/demo/share.
    const fs::path bin = exe.parent_path();
    const fs::path share = bin.parent_path() / "share";
    return {(bin / "assets").string(), (share / "games" / "flatface" / "assets").string(),
            (share / "flatface" / "assets").string()};
}

// Chooses the root on first use with the mutex held, so DefaultRoot must not lock it. The
// reference points into the shared state and shows a later SetRoot.
const std::string& Resources::Root() {
    ResourceState& st = ResourceState::Get();
    std::lock_guard lock(st.mutex);
    if (st.root.empty()) st.root = DefaultRoot();
    return st.root;
}

// The shared files belong to the old root, so they are dropped and reread on the next accepted
// ResolvePath. The inner block ends before ClearCache because that takes the same mutex.
void Resources::SetRoot(const std::string& folder) {
    {
        std::lock_guard lock(ResourceState::Get().mutex);
        ResourceState::Get().root = folder;
        ResourceState::Get().sharedFiles.clear();
        ResourceState::Get().sharedFilesRead = false;
    }
    ClearCache();
}

// Builds the path without looking whether the file exists: true only means that the name was
// accepted. A refused name leaves outPath empty.
bool Resources::ResolvePath(const std::string& name, const std::string& extension, std::string& outPath) {
    outPath.clear();
    const fs::path p(name);
    bool bad = name.empty() || p.is_absolute() || name.find('\\') != std::string::npos ||
               name.find('\0') != std::string::npos || name.front() == '/';
    // Whole path elements are compared, so a..b passes while a/../b is refused.
    for (const auto& part : p)
        if (part == ".." || part == ".") bad = true;
    if (bad)
        return Log::Fail(false, "Resources: refused resource name \"{0}\" (outside the asset root)", name);
    const std::string& root = Root();
    ResourceState& st = ResourceState::Get();
    std::lock_guard lock(st.mutex);
    // Manifests are read once per root; the flag is set even when they give nothing, which spares
    // a reread on each lookup.
    if (!st.sharedFilesRead) ReadSharedFiles(root, st.sharedFiles), st.sharedFilesRead = true;
    if (auto it = st.sharedFiles.find(name + extension); it != st.sharedFiles.end()) {
        outPath = (fs::path(root) / it->second).string();
        return true;
    }
    outPath = (fs::path(root) / (name + extension)).string();
    return true;
}

std::shared_ptr<const TextureAsset> Resources::LoadTexture(const std::string& name) {
    return Cached(ResourceState::Get().textures, name, [&]() -> std::shared_ptr<const TextureAsset> {
        std::string path;
        std::vector<uint8_t> bytes;
        if (!ResolvePath(name, ".png", path) || !ReadFile(path, bytes)) return nullptr;
        auto t = std::make_shared<TextureAsset>();
        t->name = name;
        if (!DecodePng(bytes, t->image, path)) return nullptr;
        return t;
    });
}

std::shared_ptr<const ModelData> Resources::LoadModel(const std::string& name) {
    return Cached(ResourceState::Get().models, name, [&]() -> std::shared_ptr<const ModelData> {
        std::string path;
        std::vector<uint8_t> bytes;
        if (!ResolvePath(name, ".mesh", path) || !ReadFile(path, bytes)) return nullptr;
        auto m = std::make_shared<ModelData>();
        if (!DecodeModel(bytes, *m, path)) return nullptr;
        return m;
    });
}

// Runs a second cached load inside the first, so the unmerged model stays cached beside the merged
// mesh.
std::shared_ptr<const MeshData> Resources::LoadMesh(const std::string& name) {
    return Cached(ResourceState::Get().meshes, name, [&]() -> std::shared_ptr<const MeshData> {
        auto model = LoadModel(name);
        if (!model) return nullptr;
        return std::make_shared<MeshData>(model->Merged());
    });
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(const std::string& name) {
    return Cached(ResourceState::Get().jsons, name, [&]() -> std::shared_ptr<const nlohmann::json> {
        std::string path;
        if (!ResolvePath(name, ".json", path)) return nullptr;
        std::string text, why;
        if (ReadFileCapped(path, JsonLimits{}.maxBytes, text, why) != FileReadStatus::Ok) {
            Log::Errorf("Resources: cannot read {0} ({1})", path, why);
            return nullptr;
        }
        auto j = std::make_shared<nlohmann::json>();
        if (!ParseJson(text, *j, path)) return nullptr;
        return j;
    });
}

// Drops the loaded objects but keeps the root, the shared files and the templates. Whoever still
// holds a shared_ptr keeps that object, and the next load makes a new one.
void Resources::ClearCache() {
    ResourceState& st = ResourceState::Get();
    std::lock_guard lock(st.mutex);
    st.textures.clear();
    st.models.clear();
    st.meshes.clear();
    st.clips.clear();
    st.gpuTextures.clear();
    st.gpuMeshes.clear();
    st.sprites.clear();
    st.controllers.clear();
    st.jsons.clear();
    st.bundles.clear();
    st.bundleItems.clear();
}

// Goes on after a missing file, so one run logs them all.
bool Resources::RequireFiles(const std::vector<std::string>& relativeFiles) {
    bool all = true;
    for (const std::string& file : relativeFiles) {
        std::string path;
        fs::path p(file);
        // Saved first, because replace_extension below changes p in place. ui/ok.png becomes name
        // ui/ok and extension .png, the form in which ResolvePath looks up shared files.
        const std::string ext = p.extension().string();
        std::error_code ec;
        if (!ResolvePath(p.replace_extension().string(), ext, path) ||
            !fs::is_regular_file(path, ec)) {
            Log::Errorf("Resources: required file {0} is missing", path.empty() ? file : path);
            all = false;
        }
    }
    return all;
}

// Stops at the first problem and describes it in why. It checks manifest.json alone and, unlike
// ReadSharedFiles, takes an entry without a file or kind as an error.
bool Resources::CheckManifest(std::string& why) {
    const std::string path = Root() + "/manifest.json";
    std::vector<uint8_t> bytes;
    nlohmann::json manifest;
    if (!ReadFile(path, bytes, 16u << 20)) {
        why = "cannot read " + path;
        return false;
    }
    if (!ParseJson(std::string(bytes.begin(), bytes.end()), manifest, path)) {
        why = path + " is not a JSON document";
        return false;
    }
    if (!manifest.is_object() || manifest.empty()) {
        why = path + " lists no resources";
        return false;
    }
    for (const auto& [name, entry] : manifest.items()) {
        const auto file = entry.is_object() ? entry.find("file") : entry.end();
        if (!entry.is_object() || file == entry.end() || !file->is_string() || !entry.contains("kind")) {
            why = path + ": entry " + name + " names no file";
            return false;
        }
        const fs::path relative(file->get<std::string>());
        std::string resolved;
        std::error_code ec;
        // Going through ResolvePath applies the name checks, so a path leading out of the root is
        // reported like a missing file.
        if (!ResolvePath(fs::path(relative).replace_extension().string(), relative.extension().string(), resolved) ||
            !fs::is_regular_file(resolved, ec)) {
            why = path + ": " + name + " names a missing file " + relative.string();
            return false;
        }
    }
    return true;
}

// ---- Templates -------------------------------------------------------------------------

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    // A second registration under the same path replaces the first.
    std::lock_guard lock(ResourceState::Get().mutex);
    ResourceState::Get().templates[path] = std::move(builder);
}

bool Resources::HasTemplate(const std::string& path) {
    std::lock_guard lock(ResourceState::Get().mutex);
    return ResourceState::Get().templates.count(path) != 0;
}

void Resources::UnregisterTemplate(const std::string& path) {
    std::lock_guard lock(ResourceState::Get().mutex);
    ResourceState::Get().templates.erase(path);
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent, const Vector3& position,
                                   const Quaternion& rotation) {
    return Instantiate(TemplateRef{path, nullptr}, parent, position, rotation);
}

// Copies the builder while locked and runs it unlocked, so a builder may itself instantiate,
// register or remove templates. Returns null, with an error logged, when the template or the scene
// is missing or nothing was built.
GameObject* Resources::Instantiate(const TemplateRef& ref, Transform* parent, const Vector3& position,
                                   const Quaternion& rotation) {
    TemplateBuilder builder;
    {
        std::lock_guard lock(ResourceState::Get().mutex);
        auto it = ResourceState::Get().templates.find(ref.path);
        if (it != ResourceState::Get().templates.end()) builder = it->second;
    }
    if (!builder) return Log::Fail(nullptr, "Resources: no template named {0}", ref.path);
    Scene* scene = Scene::Current();
    if (!scene) return Log::Fail(nullptr, "Resources: cannot build {0} without a scene", ref.path);
    GameObject* root = nullptr;
    {
        Scene::BuildScope scope(*scene);
        static const nlohmann::json kNoParams = nlohmann::json::object();
        root = builder(TemplateContext{parent, ref.params ? *ref.params : kNoParams});
        if (root) {
            // A builder may already have attached its root, so the parent is set only when it
            // differs. Position and rotation come last and replace what the builder chose.
            if (parent && root->GetTransform()->Parent() != parent) root->GetTransform()->SetParent(parent, false);
            root->GetTransform()->SetPosition(position);
            root->GetTransform()->SetRotation(rotation);
        }
    }
    if (!root) Log::Errorf("Resources: template {0} built nothing", ref.path);
    return root;
}

}  // namespace engine
