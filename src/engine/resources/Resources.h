#pragma once
/// Resources: loading and caching of pictures, models, sound clips and JSON by
/// resource name, and of the ready objects made from them (drawable textures and
/// meshes, UI sprites, audio clips, animator controllers): the one place where a
/// name becomes an object, so ClearCache() forgets them all; templates (builder
/// functions that make object trees) by path; content bundles (one archive file
/// per category under StreamingAssets/).
///
/// Resource names have no extension and are relative to the asset root
/// ("Textures/Nextbots/Nextbot_3" -> <root>/Textures/Nextbots/Nextbot_3.png).
/// A name that is absolute or climbs out of the root ("..") is refused.
/// A missing or damaged file logs one line naming the file and yields an empty
/// result (a null pointer); nothing here throws.
///
/// File formats written by the content generators and read here:
/// - pictures: PNG (.png), RGBA8 after loading;
/// - models: ".mesh", a small little-endian binary of named parts (see ModelData);
/// - sounds: ".ogg" (Ogg Vorbis, what the generators write) or ".wav" (PCM), mono or
///   stereo, decoded by the audio module's AudioClip; a name with both files reads the ".ogg";
/// - JSON: ".json", at most 16 MiB and 64 levels deep.
///
/// Models (and the maps' navigation files) are stored compressed: a 12-byte header,
/// "FFZ1", u32 raw size, u32 stream size (little-endian), then that many bytes of a
/// zlib stream. The header is checked (magic, raw size against the reader's cap, stream
/// size against the file) before anything is allocated or inflated. A model file
/// without the header is read as the plain model format.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"

namespace engine {

class AnimatorController;
class AudioClip;
class GameObject;
class Mesh;
class Texture;
class Transform;
struct TextureOptions;
namespace ui {
struct UISprite;
}

/// A loaded picture. The renderer may hang its GPU texture on `gpu` the first
/// time it draws the picture (created on demand, released with the last owner).
struct TextureAsset {
    std::string name;               ///< resource name it was loaded from
    ImageData image;                ///< RGBA8, rows from the top
    mutable std::shared_ptr<void> gpu;  ///< renderer-owned handle; empty until uploaded
};

/// One named piece of a model: its own mesh in its own space, placed at `pivot`
/// (metres) relative to its parent part (-1: the model's root).
struct ModelPart {
    std::string name;
    int parent = -1;
    Vector3 pivot{0.0f};
    MeshData mesh;
};

/// A model file: parts in file order (parents come before children).
struct ModelData {
    std::vector<ModelPart> parts;
    /// Index of the part with that name, or -1.
    int FindPart(const std::string& name) const;
    /// Every part baked into one mesh at its accumulated pivot.
    MeshData Merged() const;
};

/// What a template builder gets: the parent to build under and the template's
/// parameters (empty object for a plain registered path).
struct TemplateContext {
    Transform* parent = nullptr;
    const nlohmann::json& params;
};
/// Makes the object tree of a template and returns its root (or nullptr).
using TemplateBuilder = std::function<GameObject*(const TemplateContext&)>;

/// A template reference with parameters: what a bundle item of kind Template holds
/// ({"template": "<registered path>", "params": {...}}).
struct TemplateRef {
    std::string path;
    /// The parameters; null stands for an empty object.
    std::shared_ptr<const nlohmann::json> params;
};

/// Kinds of items a content bundle holds.
enum class BundleItemKind : uint8_t { Template = 1, Model = 2, Picture = 3, Json = 4 };

/// One item taken out of a bundle (only the member matching `kind` is set).
struct BundleItem {
    std::string name;
    BundleItemKind kind = BundleItemKind::Json;
    TemplateRef templateRef;
    std::shared_ptr<const ModelData> model;
    std::shared_ptr<const TextureAsset> picture;
    std::shared_ptr<const nlohmann::json> json;
};

/// Outcome of an asynchronous load, reported on the main thread.
enum class LoadStatus { Loaded, Missing, Damaged, Refused };

class Resources {
public:
    // ---- Root and paths ---------------------------------------------------------------
    /// Folder all resource names are relative to. Default: $FLATFACE_ASSETS, else the
    /// first of `ProgramAssetFolders()` that holds a manifest.json, else the first of them.
    static const std::string& Root();
    /// Where the running program's data may sit, nearest first: "<program folder>/assets"
    /// (a build tree), "<program folder>/../share/games/flatface/assets" (games/flatface
    /// as the package installs it) and "<program folder>/../share/flatface/assets" (an
    /// install into bin/). The program folder is the executable's own, symbolic links
    /// resolved, whatever the working folder; empty when the system cannot tell it.
    static std::vector<std::string> ProgramAssetFolders();
    static void SetRoot(const std::string& folder);
    /// Turns a resource name plus extension (".png") into a file path under the root;
    /// false (and one log line) for an empty, absolute or escaping name.
    static bool ResolvePath(const std::string& name, const std::string& extension, std::string& outPath);

    // ---- Cached loads (null on a missing or damaged file; the failure is not cached) ----
    static std::shared_ptr<const TextureAsset> LoadTexture(const std::string& name);
    static std::shared_ptr<const ModelData> LoadModel(const std::string& name);
    /// The model's parts merged into one mesh (cached separately).
    static std::shared_ptr<const MeshData> LoadMesh(const std::string& name);
    /// A sound ("Sounds/UI/Click" -> Sounds/UI/Click.wav) as a clip the audio module plays;
    /// an empty name gives null without a log line.
    static std::shared_ptr<const AudioClip> LoadClip(const std::string& name);
    static std::shared_ptr<const nlohmann::json> LoadJson(const std::string& name);
    /// Forgets every cached item, ready objects included (holders keep theirs), and
    /// closes the bundles.
    static void ClearCache();

    // ---- Ready objects (cached like the loads; null on a missing or damaged file) ------
    /// The picture as a drawable texture; one per name and options.
    static std::shared_ptr<Texture> LoadGpuTexture(const std::string& name);
    static std::shared_ptr<Texture> LoadGpuTexture(const std::string& name, const TextureOptions& options);
    /// The model's parts merged into one drawable mesh.
    static std::shared_ptr<Mesh> LoadGpuMesh(const std::string& name);
    /// One part of the model, by its name, as a drawable mesh in the part's own space;
    /// null when the model or the part is missing (no log line for a missing part).
    static std::shared_ptr<Mesh> LoadGpuMeshPart(const std::string& name, const std::string& part);
    /// The model's parts merged into one drawable mesh, the part named `leftOut` left out
    /// (a model without that part gives all of it).
    static std::shared_ptr<Mesh> LoadGpuMeshWithout(const std::string& name, const std::string& leftOut);
    /// The whole picture as a UI sprite; an empty name gives null without a log line.
    static std::shared_ptr<ui::UISprite> LoadSprite(const std::string& name);
    /// The same sprite, its size read from the picture's header now and its pixels
    /// decoded when it is first drawn: for pictures of windows that may never open. A
    /// missing file or header gives null; a picture damaged further on logs when drawn.
    static std::shared_ptr<ui::UISprite> LoadSpriteWhenDrawn(const std::string& name);
    /// The same sprite read afresh and kept by no cache: for a picture shown once in a
    /// while from a large set, freed when its holders let it go.
    static std::shared_ptr<ui::UISprite> ReadSprite(const std::string& name);
    /// An animator controller file by path (not a resource name: controllers are
    /// hand-written data beside the configuration). A missing or damaged file gives
    /// an empty controller, as AnimatorController::Load does; it is cached too.
    static std::shared_ptr<const AnimatorController> LoadAnimatorController(const std::string& path);

    // ---- Decoders on bytes or plain files (no cache; `label` names the source in logs) ----
    static bool DecodePng(const std::vector<uint8_t>& bytes, ImageData& out, const std::string& label);
    /// Reads a model file, compressed (at most 32 MiB raw) or plain.
    static bool DecodeModel(const std::vector<uint8_t>& bytes, ModelData& out, const std::string& label);
    /// Caps size (16 MiB) and depth (64) before parsing (engine/json); a parse error
    /// logs one line with its line and column.
    static bool ParseJson(const std::string& text, nlohmann::json& out, const std::string& label);
    /// Reads a whole file of at most `maxBytes`; false and one log line otherwise.
    static bool ReadFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = 64u << 20);

    // ---- Compressed files (the header above) ----
    /// Bytes that open with the compressed header's magic.
    static bool IsCompressed(const std::vector<uint8_t>& bytes);
    /// The compressed file of `raw` (zlib at its best level; deterministic bytes for one
    /// zlib build). `raw` must be under 4 GiB.
    static std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw);
    /// Inflates a compressed file of at most `maxRawBytes` raw bytes into `out`. False,
    /// `out` empty and the reason in `why` (no log line: the caller names the file) when
    /// it is truncated, has the wrong magic, states a raw size over the cap, holds a
    /// corrupt stream or one whose length differs from its header.
    static bool Inflate(const std::vector<uint8_t>& packed, std::vector<uint8_t>& out, size_t maxRawBytes,
                        std::string& why);

    // ---- Encoders (used by the content generators; deterministic bytes) ----
    static std::vector<uint8_t> EncodePng(const ImageData& image);
    /// The plain model format; the generators store `Compress(EncodeModel(model))`.
    static std::vector<uint8_t> EncodeModel(const ModelData& model);
    /// Mono or interleaved stereo 16-bit PCM (AudioClip reads it back).
    static std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate, int channels);

    // ---- Required files ----------------------------------------------------------------
    /// Checks that each file (a path relative to the root, extension included) exists.
    /// Logs one line per missing file and returns false when any is missing; start-up
    /// code then ends the program with that message.
    static bool RequireFiles(const std::vector<std::string>& relativeFiles);
    /// Checks the content manifest (<root>/manifest.json): it parses, lists resources
    /// as {"name": {"file": ..., "kind": ...}}, and every file it names is there.
    /// False with the first problem in `why` otherwise.
    static bool CheckManifest(std::string& why);

    /// Copies the contact sheets the content build made (<root>/sheets/*.png) into
    /// `folder` (created if needed). Returns how many were written; -1 and one log
    /// line when there are none or the folder cannot be written.
    static int ExportContactSheets(const std::string& folder);

    // ---- Templates -------------------------------------------------------------------
    /// Registers (or replaces) the builder of a template path ("Prefabs/Players/Nextbot").
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(const std::string& path);
    static void UnregisterTemplate(const std::string& path);
    /// Builds the template inside a Scene::BuildScope (so Awake runs once the whole
    /// tree exists), under `parent`, at the given world position and rotation.
    /// An unknown path logs one line and returns nullptr.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr,
                                   const Vector3& position = Vector3(0.0f),
                                   const Quaternion& rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    static GameObject* Instantiate(const TemplateRef& ref, Transform* parent = nullptr,
                                   const Vector3& position = Vector3(0.0f),
                                   const Quaternion& rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f));

    // ---- Content bundles ---------------------------------------------------------------
    /// An item of the bundle file <root>/StreamingAssets/<bundle> (opened on first use
    /// and kept open). Null, with one log line, when the bundle or the item is missing
    /// or damaged. Items are cached by bundle and name.
    static std::shared_ptr<const BundleItem> LoadBundleItem(const std::string& bundle, const std::string& name);
    /// Names of the items of a bundle (opens it); empty when it cannot be opened.
    static std::vector<std::string> BundleItemNames(const std::string& bundle);
    /// Bundles open now (ClearCache closes them).
    static int OpenBundleCount();
    /// Loads a bundle item on a worker thread; `done` runs on the main thread during a
    /// later frame (or in PumpCompletions) with the item (null on failure) and the status.
    static void LoadBundleItemAsync(const std::string& bundle, const std::string& name,
                                    std::function<void(std::shared_ptr<const BundleItem>, LoadStatus)> done);
    /// Loads a picture, model, sound or JSON by name on a worker thread (the
    /// extension picks the loader: ".png", ".mesh", ".ogg" or ".wav", ".json"); `done` runs on the
    /// main thread with success or failure.
    static void LoadAsync(const std::string& name, const std::string& extension,
                          std::function<void(LoadStatus)> done);
    /// Delivers finished asynchronous loads; the engine calls it every frame through
    /// a scene system, tests may call it directly. Returns how many were delivered.
    static int PumpCompletions();
    /// Loads still running or waiting for delivery.
    static int PendingLoads();
    /// Blocks until the worker is idle (tests and shutdown).
    static void WaitForWorker();

    /// Writes a bundle file: items as (name, kind, bytes). Bytes are a template JSON
    /// text, a model file, a PNG or a JSON text. Returns the file's bytes.
    struct BundleEntry { std::string name; BundleItemKind kind; std::vector<uint8_t> bytes; };
    static std::vector<uint8_t> EncodeBundle(const std::vector<BundleEntry>& entries);
};

}  // namespace engine
