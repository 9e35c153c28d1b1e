// Content bundles: a header ("FFBN", version, item count), an item table
// (name, kind, offset, size) and the item bytes. Opened on first use.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/detail/ResourceState.h"

namespace engine {

namespace {

// OpenBundleFile accepts exactly this version, so a change to the table layout needs a new number
// and rebuilt bundles.
constexpr uint32_t kBundleVersion = 1;
constexpr uint32_t kMaxItems = 100000;

// Lowest byte first whatever the machine, matching read32 and read64 in OpenBundleFile.
void Put32(std::vector<uint8_t>& o, uint32_t v) { for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i))); }
void Put64(std::vector<uint8_t>& o, uint64_t v) { for (int i = 0; i < 8; ++i) o.push_back(uint8_t(v >> (8 * i))); }

// Opens and validates a bundle's table; null and one log line when it cannot.
std::shared_ptr<OpenBundle> OpenBundleFile(const std::string& path) {
    // Opened at the end so that tellg gives the file size, which the item ranges are checked
    // against.
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) return Log::Fail(nullptr, "Resources: missing bundle {0}", path);
    const uint64_t fileSize = uint64_t(f.tellg());
    f.seekg(0);
    auto fail = [&](const char* why) -> std::shared_ptr<OpenBundle> {
        Log::Errorf("Resources: damaged bundle {0} ({1})", path, why);
        return nullptr;
    };
    auto readBytes = [&](void* dst, size_t n) { return bool(f.read(static_cast<char*>(dst), std::streamsize(n))); };
    auto read32 = [&](uint32_t& v) { uint8_t b[4]; if (!readBytes(b, 4)) return false; v = b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24; return true; };
    auto read64 = [&](uint64_t& v) { uint32_t lo, hi; if (!read32(lo) || !read32(hi)) return false; v = lo | uint64_t(hi) << 32; return true; };
    char magic[4];
    uint32_t version = 0, count = 0;
    if (!readBytes(magic, 4) || std::memcmp(magic, "FFBN", 4) != 0) return fail("bad header");
    if (!read32(version) || version != kBundleVersion) return fail("unknown version");
    if (!read32(count) || count > kMaxItems) return fail("bad item count");
    auto bundle = std::make_shared<OpenBundle>();
    bundle->path = path;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLen = 0;
        // The length is bounded before the string is allocated, so a damaged table cannot ask for
        // gigabytes.
        if (!read32(nameLen) || nameLen == 0 || nameLen > 1024) return fail("bad item name");
        std::string name(nameLen, '\0');
        uint8_t kind = 0;
        OpenBundle::Item item{};
        if (!readBytes(name.data(), nameLen) || !readBytes(&kind, 1) || !read64(item.offset) || !read64(item.size))
            return fail("truncated table");
        if (kind < 1 || kind > 4) return fail("bad item kind");
        // Written as a subtraction because offset + size could wrap around 64 bits. The offset
        // test comes first, so the difference cannot go below zero: in a 100-byte file, offset 90
        // leaves 10, and size 20 is refused.
        if (item.offset > fileSize || item.size > fileSize - item.offset) return fail("item outside the file");
        item.kind = BundleItemKind(kind);
        // If a name occurs twice, the later entry replaces the earlier one.
        bundle->items[name] = item;
    }
    return bundle;
}

// Finds an opened bundle in the shared state or opens it. The lock is released while the file is
// read, so two threads may open the same bundle; emplace keeps the first one stored and both get
// that. Failures are not remembered, so the next call tries again.
std::shared_ptr<OpenBundle> GetBundle(const std::string& bundle) {
    ResourceState& st = ResourceState::Get();
    {
        std::lock_guard lock(st.mutex);
        auto it = st.bundles.find(bundle);
        if (it != st.bundles.end()) return it->second;
    }
    std::string path;
    if (!Resources::ResolvePath("StreamingAssets/" + bundle, "", path)) return nullptr;
    auto opened = OpenBundleFile(path);
    if (!opened) return nullptr;
    std::lock_guard lock(st.mutex);
    return st.bundles.emplace(bundle, opened).first->second;
}

// Reads one item's bytes from its own stream and decodes them by kind. OpenBundle holds only the
// path and the table, so the file must stay in place and unchanged after opening.
std::shared_ptr<const BundleItem> DecodeItem(const OpenBundle& b, const std::string& name, const OpenBundle::Item& it) {
    std::ifstream f(b.path, std::ios::binary);
    std::vector<uint8_t> bytes(size_t(it.size));
    f.seekg(std::streamoff(it.offset));
    const std::string label = b.path + ":" + name;
    // An empty item skips the read but still goes through its decoder, which decides whether no
    // bytes are acceptable.
    if (!f || (it.size && !f.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(it.size))))
        return Log::Fail(nullptr, "Resources: could not read {0}", label);
    auto item = std::make_shared<BundleItem>();
    item->name = name;
    item->kind = it.kind;
    switch (it.kind) {
        case BundleItemKind::Template:
        case BundleItemKind::Json: {
            auto j = std::make_shared<nlohmann::json>();
            if (!Resources::ParseJson(std::string(bytes.begin(), bytes.end()), *j, label)) return nullptr;
            // A plain Json item is done here; a Template goes on to have its fields checked.
            if (it.kind == BundleItemKind::Json) { item->json = j; break; }
            if (!j->is_object() || !j->contains("template") || !(*j)["template"].is_string())
                return Log::Fail(nullptr, "Resources: damaged template item {0} (no \"template\" name)", label);
            item->templateRef.path = (*j)["template"].get<std::string>();
            // The params are copied into an object of their own, while item->json below keeps the
            // whole document, template name included.
            if (j->contains("params")) item->templateRef.params = std::make_shared<const nlohmann::json>((*j)["params"]);
            item->json = j;
            break;
        }
        case BundleItemKind::Model: {
            auto m = std::make_shared<ModelData>();
            if (!Resources::DecodeModel(bytes, *m, label)) return nullptr;
            item->model = m;
            break;
        }
        case BundleItemKind::Picture: {
            auto t = std::make_shared<TextureAsset>();
            t->name = name;
            if (!Resources::DecodePng(bytes, t->image, label)) return nullptr;
            item->picture = t;
            break;
        }
    }
    return item;
}

}  // namespace

// Writes header, table and item bytes in entry order. Offsets count from the start of the file, as
// DecodeItem seeks with them directly, so the table size must be known before the first entry is
// written.
std::vector<uint8_t> Resources::EncodeBundle(const std::vector<BundleEntry>& entries) {
    std::vector<uint8_t> out = {'F', 'F', 'B', 'N'};
    Put32(out, kBundleVersion);
    Put32(out, uint32_t(entries.size()));
    uint64_t tableSize = 0;
    // Name length, name, kind, then offset and size. For entries "a" and "b" of 10 bytes each, the
    // table takes 22 + 22 = 44 bytes, so the items start at 12 + 44 = 56 and 66. Any new table
    // field must be added here as well.
    for (const auto& e : entries) tableSize += 4 + e.name.size() + 1 + 16;
    uint64_t offset = 12 + tableSize;
    for (const auto& e : entries) {
        Put32(out, uint32_t(e.name.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.push_back(uint8_t(e.kind));
        Put64(out, offset);
        Put64(out, e.bytes.size());
        offset += e.bytes.size();
    }
    for (const auto& e : entries) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    return out;
}

// Looks for the decoded item first, then the bundle, then decodes. Callers share one const object
// per cached item. As in GetBundle, decoding runs outside the lock, and if two threads race, the
// first stored result is handed to both.
std::shared_ptr<const BundleItem> Resources::LoadBundleItem(const std::string& bundle, const std::string& name) {
    ResourceState& st = ResourceState::Get();
    const std::string key = bundle + "/" + name;
    {
        std::lock_guard lock(st.mutex);
        auto it = st.bundleItems.find(key);
        if (it != st.bundleItems.end()) return it->second;
    }
    auto b = GetBundle(bundle);
    if (!b) return nullptr;
    auto found = b->items.find(name);
    if (found == b->items.end()) return Log::Fail(nullptr, "Resources: bundle {0} has no item {1}", b->path, name);
    auto item = DecodeItem(*b, name, found->second);
    // A failed decode is not cached, so asking again reads the file again.
    if (!item) return nullptr;
    std::lock_guard lock(st.mutex);
    return st.bundleItems.emplace(key, item).first->second;
}

std::vector<std::string> Resources::BundleItemNames(const std::string& bundle) {
    std::vector<std::string> names;
    // Opens the bundle if needed but decodes nothing. A bundle that cannot be opened gives an
    // empty list, the same as one without items.
    if (auto b = GetBundle(bundle))
        for (const auto& [name, item] : b->items) names.push_back(name);
    return names;
}

// Counts bundles whose table was read successfully; failed opens are never stored.
int Resources::OpenBundleCount() {
    std::lock_guard lock(ResourceState::Get().mutex);
    return int(ResourceState::Get().bundles.size());
}

}  // namespace engine
