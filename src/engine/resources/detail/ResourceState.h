#pragma once
// Private to the resources module: the shared caches and tables, guarded by one
// mutex because the worker thread of the asynchronous loads fills them too.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

namespace engine {

/// An opened bundle file: its item table; item bytes are read on demand.
struct OpenBundle {
    std::string path;
    struct Item { BundleItemKind kind; uint64_t offset, size; };
    std::map<std::string, Item> items;  // sorted: BundleItemNames lists them in name order
};

struct ResourceState {
    static ResourceState& Get();
    std::recursive_mutex mutex;
    std::string root;
    /// Files shared by several resource names (identical content written once):
    /// name + extension -> file relative to the root, from the manifest.
    std::unordered_map<std::string, std::string> sharedFiles;
    bool sharedFilesRead = false;
    std::unordered_map<std::string, std::shared_ptr<const TextureAsset>> textures;
    std::unordered_map<std::string, std::shared_ptr<const ModelData>> models;
    std::unordered_map<std::string, std::shared_ptr<const MeshData>> meshes;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips;
    // Ready objects made from the loads above.
    std::unordered_map<std::string, std::shared_ptr<Texture>> gpuTextures;  // key: name + options
    std::unordered_map<std::string, std::shared_ptr<Mesh>> gpuMeshes;
    std::unordered_map<std::string, std::shared_ptr<ui::UISprite>> sprites;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers;  // key: file path
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> jsons;
    std::unordered_map<std::string, TemplateBuilder> templates;
    std::unordered_map<std::string, std::shared_ptr<OpenBundle>> bundles;
    std::unordered_map<std::string, std::shared_ptr<const BundleItem>> bundleItems;  // key: bundle + '/' + name
};

}  // namespace engine
