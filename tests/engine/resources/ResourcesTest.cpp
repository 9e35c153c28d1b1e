/*
 * Exercises the resource system on throwaway folders: a test encodes small pictures, models,
 * sounds or bundles, writes them under a temporary root, loads them by name, and checks the
 * result, whether the cache gave the same object, and the log lines. AssetRoot and LogCapture swap
 * process-wide state, the root and the log listener, and put it back when they leave scope. Tests
 * of drawable textures, sprites, templates, bundles and async loads declare a Harness first, so it
 * outlives the root. Damage is made by editing encoded bytes at fixed offsets, so those tests
 * depend on the layouts the encoders write.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UI.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Collects log lines while alive.
struct LogCapture {
    std::vector<std::string> lines;
    Log::Listener old;
    // The listener captures this, so the object has to stay where it was built; it is used as a
    // local and must not be copied or moved. Captures that nest have to end in reverse order, or
    // the wrong listener is put back.
    LogCapture() { old = Log::SetListener([this](Log::Level, std::string_view l) { lines.emplace_back(l); }); }
    ~LogCapture() { Log::SetListener(old); }
    // A plain substring search over the lines caught so far.
    bool Mentions(const std::string& s) const {
        for (const auto& l : lines) if (l.find(s) != std::string::npos) return true;
        return false;
    }
};

// A fresh asset root with helpers to write files into it.
struct AssetRoot {
    fs::path dir;
    std::string previous = Resources::Root();
    AssetRoot() {
        // The process id separates test programs that run side by side, and the counter separates
        // roots within one program.
        dir = fs::temp_directory_path() / ("flatface_res_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(dir);
        Resources::SetRoot(dir.string());
    }
    // The worker is drained before the root changes and the folder goes, so a load begun by a test
    // cannot read a half-deleted folder or report into the next test.
    ~AssetRoot() {
        Resources::WaitForWorker();
        Resources::PumpCompletions();
        Resources::SetRoot(previous);
        // The overload with an error code does not throw, which matters because an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        fs::create_directories((dir / rel).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before a loader opens it.
        std::ofstream(dir / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void Write(const std::string& rel, const std::string& text) { Write(rel, std::vector<uint8_t>(text.begin(), text.end())); }
    static inline int counter = 0;
};

// Even squares, starting at (0, 0), are half-transparent blue and odd ones opaque red, so the
// picture needs its alpha channel. Callers that check dimensions use unequal sides such as 4 by 3,
// where swapped width and height would show.
ImageData Checker(int w, int h) {
    ImageData img;
    img.width = w;
    img.height = h;
    img.pixels.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixel(x, y, ((x + y) & 1) ? Color(1, 0, 0, 1) : Color(0, 0, 1, 0.5f));
    return img;
}

// The head hangs from the torso (parent 0) and shares its triangle, which is one unit high. Pivots
// add up along the chain, so the top of the merged mesh lies at 1 + 0.5 + 1 = 2.5.
ModelData TwoPartModel() {
    ModelData m;
    ModelPart body{"torso", -1, Vector3(0, 1, 0), {}};
    body.mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    body.mesh.colors = {Color::White(), Color::White(), Color::White()};
    body.mesh.indices = {0, 1, 2};
    ModelPart head{"head", 0, Vector3(0, 0.5f, 0), body.mesh};
    m.parts = {body, head};
    return m;
}

}  // namespace

TEST(Resources, ReadyObjectsAreMadeOncePerNameUntilTheCacheIsCleared) {
    Harness h;
    AssetRoot root;
    root.Write("Textures/Test/Checker.png", Resources::EncodePng(Checker(4, 3)));
    root.Write("Models/Test/Body.mesh", Resources::EncodeModel(TwoPartModel()));
    root.Write("Sounds/Test/Beep.wav", Resources::EncodeWav({0, 1000, -1000, 32767}, 22050, 1));
    root.Write("Anim/Idle.json", std::string(R"({"layers": []})"));
    // The controller is loaded by its full path with the extension, unlike the others, which take
    // a name under the root.
    const std::string controllerPath = (root.dir / "Anim/Idle.json").string();
    TextureOptions repeat;
    repeat.wrap = WrapMode::Repeat;

    // Pointers to const void let objects of different types sit side by side and be compared by
    // address alone.
    struct Made {
        std::shared_ptr<const void> texture, repeated, mesh, sprite, clip, controller;
    };
    auto loadAll = [&] {
        return Made{Resources::LoadGpuTexture("Textures/Test/Checker"),
                    Resources::LoadGpuTexture("Textures/Test/Checker", repeat),
                    Resources::LoadGpuMesh("Models/Test/Body"),
                    Resources::LoadSprite("Textures/Test/Checker"),
                    Resources::LoadClip("Sounds/Test/Beep"),
                    Resources::LoadAnimatorController(controllerPath)};
    };
    // This set is kept alive to the end of the test. After ClearCache a new object therefore
    // cannot land on a freed address, and unequal pointers really mean newly made objects.
    const Made first = loadAll();
    for (const auto& p : {first.texture, first.repeated, first.mesh, first.sprite, first.clip, first.controller})
        ASSERT_TRUE(p);
    EXPECT_EQ(Resources::LoadGpuTexture("Textures/Test/Checker")->Width(), 4);
    // One triangle from each of the two parts.
    EXPECT_EQ(Resources::LoadGpuMesh("Models/Test/Body")->Data().TriangleCount(), 2u) << "the parts merged";
    EXPECT_NE(first.texture, first.repeated) << "other options make another texture";

    const Made again = loadAll();
    EXPECT_EQ(again.texture, first.texture);
    EXPECT_EQ(again.repeated, first.repeated);
    EXPECT_EQ(again.mesh, first.mesh);
    EXPECT_EQ(again.sprite, first.sprite);
    EXPECT_EQ(again.clip, first.clip);
    EXPECT_EQ(again.controller, first.controller);

    Resources::ClearCache();
    const Made fresh = loadAll();
    EXPECT_NE(fresh.texture, first.texture) << "ClearCache forgets ready objects too";
    EXPECT_NE(fresh.repeated, first.repeated);
    EXPECT_NE(fresh.mesh, first.mesh);
    EXPECT_NE(fresh.sprite, first.sprite);
    EXPECT_NE(fresh.clip, first.clip);
    EXPECT_NE(fresh.controller, first.controller);

    {
        // Three loads fail but only the missing file may log, so the count also proves that the
        // two empty names stay quiet.
        LogCapture log;
        EXPECT_FALSE(Resources::LoadGpuTexture("Textures/Test/Later"));
        EXPECT_FALSE(Resources::LoadSprite(""));
        EXPECT_FALSE(Resources::LoadClip(""));
        EXPECT_EQ(log.lines.size(), 1u) << "a missing picture logs; an empty name is no choice and does not";
    }
    // The name that just failed is loaded again once its file exists, without clearing the cache
    // in between.
    root.Write("Textures/Test/Later.png", Resources::EncodePng(Checker(2, 2)));
    EXPECT_TRUE(Resources::LoadGpuTexture("Textures/Test/Later")) << "a failure is not cached";
}

// A drawable texture or a sprite holds its own pixels: the decoded picture it was made
// from leaves the cache then, and the picture still loads (decoded afresh) by name.
TEST(Resources, ADecodedPictureLeavesTheCacheOnceATextureOrSpriteIsMadeOfIt) {
    Harness h;
    AssetRoot root;
    root.Write("Textures/Test/Checker.png", Resources::EncodePng(Checker(4, 3)));
    const std::vector<std::pair<const char*, std::function<bool()>>> makers = {
        {"texture", [] { return bool(Resources::LoadGpuTexture("Textures/Test/Checker")); }},
        {"sprite", [] { return bool(Resources::LoadSprite("Textures/Test/Checker")); }},
    };
    for (const auto& [what, make] : makers) {
        // Without this, the maker could hand back an object cached earlier and never touch the
        // decoded picture.
        Resources::ClearCache();
        // The returned pointer dies at the end of this statement, leaving the cache as the only
        // owner. The weak pointer therefore expires exactly when the cache lets go.
        std::weak_ptr<const TextureAsset> decoded = Resources::LoadTexture("Textures/Test/Checker");
        ASSERT_FALSE(decoded.expired());
        ASSERT_TRUE(make()) << what;
        EXPECT_TRUE(decoded.expired()) << what << ": the cache still holds the decoded picture";
        // The texture or sprite is still cached here, so this shows that the picture can be
        // decoded a second time beside it.
        auto again = Resources::LoadTexture("Textures/Test/Checker");
        ASSERT_TRUE(again) << what;
        EXPECT_EQ(again->image.width, 4) << what;
    }
    // A holder keeps its picture whatever the cache does.
    Resources::ClearCache();
    // A strong pointer this time: making the sprite drops the cache's share, and the picture must
    // live on through this one.
    auto held = Resources::LoadTexture("Textures/Test/Checker");
    ASSERT_TRUE(Resources::LoadSprite("Textures/Test/Checker"));
    EXPECT_EQ(held->image.height, 3);
}

// A window's pictures may wait until it is first drawn: the sprite knows its size at
// once and holds no pixels until then; a missing file or header is null at once, a
// picture damaged past its header is told when drawn and leaves no pixels.
TEST(Resources, ASpriteLoadedWhenDrawnHoldsItsSizeNowAndItsPixelsOnceDrawn) {
    Harness h;
    AssetRoot root;
    const ImageData checker = Checker(4, 3);
    const std::vector<uint8_t> png = Resources::EncodePng(checker);
    root.Write("Textures/Test/Checker.png", png);
    // Half of the file keeps the header at its front, so the size can be read but the pixels
    // cannot.
    root.Write("Textures/Test/Cut.png", std::vector<uint8_t>(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)));
    root.Write("Textures/Test/Junk.png", std::string("not a picture at all"));

    auto sprite = Resources::LoadSpriteWhenDrawn("Textures/Test/Checker");
    ASSERT_TRUE(sprite && sprite->texture);
    EXPECT_EQ(sprite->Size(), Vector2(4, 3));
    EXPECT_TRUE(sprite->texture->pixels.empty()) << "decoded before it was drawn";
    // Stands in for the first draw. The check for empty pixels has to come before it, since this
    // call decodes them.
    sprite->texture->EnsurePixels();
    EXPECT_EQ(sprite->texture->pixels, checker.pixels);
    // An ordinary load must find the sprite that the deferred load put in the cache, not make a
    // second one.
    EXPECT_EQ(Resources::LoadSprite("Textures/Test/Checker"), sprite) << "one sprite per name";

    // Capture starts only after the good sprite is done, so the counts below belong to the bad
    // names alone.
    LogCapture log;
    EXPECT_FALSE(Resources::LoadSpriteWhenDrawn("Textures/Test/Nope"));
    EXPECT_FALSE(Resources::LoadSpriteWhenDrawn("Textures/Test/Junk"));
    EXPECT_FALSE(Resources::LoadSpriteWhenDrawn(""));
    EXPECT_EQ(log.lines.size(), 2u) << "the missing and the junk file, each once";
    auto cut = Resources::LoadSpriteWhenDrawn("Textures/Test/Cut");
    ASSERT_TRUE(cut) << "its header is whole";
    // The load itself logged nothing, since the count was 2 before it; decoding now fails and
    // brings it to 3, with the pixels left empty.
    cut->texture->EnsurePixels();
    EXPECT_TRUE(cut->texture->pixels.empty());
    EXPECT_EQ(log.lines.size(), 3u) << "the damage is told when it is drawn";
}

TEST(Resources, PicturesModelsSoundsAndJsonLoadAndCache) {
    AssetRoot root;
    root.Write("Textures/Test/Checker.png", Resources::EncodePng(Checker(4, 3)));
    root.Write("Models/Test/Body.mesh", Resources::EncodeModel(TwoPartModel()));
    // Four 16-bit samples in one channel, with a negative value and the largest positive one to
    // catch sign and scaling errors.
    root.Write("Sounds/Test/Beep.wav", Resources::EncodeWav({0, 1000, -1000, 32767}, 22050, 1));
    root.Write("Data/Test.json", std::string(R"({"speed": 4.5, "names": ["a", "b"]})"));

    auto tex = Resources::LoadTexture("Textures/Test/Checker");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->image.width, 4);
    EXPECT_EQ(tex->image.height, 3);
    // Compared exactly, so the PNG has to be lossless in alpha as well as in colour.
    EXPECT_EQ(tex->image.pixels, Checker(4, 3).pixels);
    EXPECT_EQ(Resources::LoadTexture("Textures/Test/Checker"), tex) << "second load comes from the cache";

    auto model = Resources::LoadModel("Models/Test/Body");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->parts.size(), 2u);
    EXPECT_EQ(model->FindPart("head"), 1);
    EXPECT_EQ(model->parts[1].parent, 0);
    auto mesh = Resources::LoadMesh("Models/Test/Body");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->TriangleCount(), 2u);
    Vector3 lo, hi;
    mesh->Bounds(lo, hi);
    EXPECT_FLOAT_EQ(hi.y, 2.5f) << "head sits at torso pivot + its own pivot";

    auto sound = Resources::LoadClip("Sounds/Test/Beep");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->Frequency(), 22050);
    EXPECT_EQ(sound->Samples(), (std::vector<int16_t>{0, 1000, -1000, 32767}));

    auto json = Resources::LoadJson("Data/Test");
    ASSERT_TRUE(json);
    EXPECT_DOUBLE_EQ((*json)["speed"].get<double>(), 4.5);
    EXPECT_EQ(Resources::LoadJson("Data/Test"), json);

    // A cleared cache reloads from disk.
    Resources::ClearCache();
    // The old picture is still held by tex, so the new one cannot share its address by chance.
    EXPECT_NE(Resources::LoadTexture("Textures/Test/Checker"), tex);
}

TEST(Resources, MissingAndDamagedFilesGiveEmptyResultAndOneLineNamingTheFile) {
    AssetRoot root;
    std::vector<uint8_t> png = Resources::EncodePng(Checker(8, 8));
    // A picture cut in half still begins like a PNG and fails only while it is being decoded.
    png.resize(png.size() / 2);
    root.Write("Textures/Bad.png", png);
    root.Write("Data/Garbage.json", std::string("{\"a\": [1, 2,, }"));
    // The brackets balance, so this is valid JSON; only its depth of 200 can make the loader turn
    // it down.
    root.Write("Data/Deep.json", std::string(200, '[') + std::string(200, ']'));
    std::vector<uint8_t> mesh = Resources::EncodeModel(TwoPartModel());
    std::vector<uint8_t> badHeader = mesh;
    badHeader[0] = 'X';
    root.Write("Models/BadHeader.mesh", badHeader);
    // The cut falls inside the index data of the last part, after a header that is intact.
    std::vector<uint8_t> truncated(mesh.begin(), mesh.end() - 7);
    root.Write("Models/Truncated.mesh", truncated);
    std::vector<uint8_t> badIndex = mesh;
    // The index changes from 2 to 99, while three vertices allow only 0 to 2. The file keeps its
    // length, so a size check alone would not catch it.
    badIndex[badIndex.size() - 4] = 99;  // last index of the head part points past its vertices
    root.Write("Models/BadIndex.mesh", badIndex);
    // The explicit length of 16 keeps the zero bytes inside the string; without it the text would
    // end at the first one.
    root.Write("Sounds/Bad.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
    root.Write("Sounds/BadOgg.ogg", std::string("OggS\0\2 not a vorbis stream at all"));

    // The load is wrapped in a function so that it runs inside the loop, after the log capture for
    // its case has begun.
    struct Case { const char* name; std::function<bool()> loadsSomething; const char* file; };
    const Case cases[] = {
        {"missing picture", [] { return bool(Resources::LoadTexture("Textures/Nope")); }, "Nope.png"},
        {"missing json", [] { return bool(Resources::LoadJson("Data/Nope")); }, "Nope.json"},
        {"truncated png", [] { return bool(Resources::LoadTexture("Textures/Bad")); }, "Bad.png"},
        {"garbage json", [] { return bool(Resources::LoadJson("Data/Garbage")); }, "Garbage.json"},
        {"too deep json", [] { return bool(Resources::LoadJson("Data/Deep")); }, "Deep.json"},
        {"bad mesh header", [] { return bool(Resources::LoadModel("Models/BadHeader")); }, "BadHeader.mesh"},
        {"truncated mesh", [] { return bool(Resources::LoadMesh("Models/Truncated")); }, "Truncated.mesh"},
        {"index out of range", [] { return bool(Resources::LoadModel("Models/BadIndex")); }, "BadIndex.mesh"},
        {"bad wav", [] { return bool(Resources::LoadClip("Sounds/Bad")); }, "Bad.wav"},
        {"bad ogg", [] { return bool(Resources::LoadClip("Sounds/BadOgg")); }, "BadOgg.ogg"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so one line means one line for this file and not a running
        // total.
        LogCapture log;
        EXPECT_FALSE(c.loadsSomething()) << c.name;
        EXPECT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_TRUE(log.Mentions(c.file)) << c.name << ": " << (log.lines.empty() ? "" : log.lines[0]);
    }
}

// Compressed files: the header (magic, raw size, stream size) is checked before
// anything is inflated, and every kind of damage gives false, nothing out and a reason.
TEST(Resources, CompressedFilesRoundTripAndDamagedOnesAreRefused) {
    std::vector<uint8_t> big(1u << 20);
    // One MiB that is not constant yet repeats enough to shrink below a quarter: the low byte of i
    // * 7 cycles every 256 bytes, and the other term changes every 512.
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t((i * 7) ^ (i >> 9));
    // Empty and one-byte inputs are included because they have almost nothing to compress. The
    // limit passed for each is its exact size, so a raw size equal to the limit must be accepted,
    // even 0.
    for (const std::vector<uint8_t>& raw : {std::vector<uint8_t>{}, std::vector<uint8_t>{42}, Resources::EncodeModel(TwoPartModel()), big}) {
        const std::vector<uint8_t> packed = Resources::Compress(raw);
        EXPECT_TRUE(Resources::IsCompressed(packed));
        // Filled beforehand to show that Inflate replaces the contents rather than appending to
        // them.
        std::vector<uint8_t> back{1, 2, 3};
        std::string why;
        EXPECT_TRUE(Resources::Inflate(packed, back, raw.size(), why)) << raw.size() << ": " << why;
        EXPECT_EQ(back, raw);
    }
    EXPECT_LT(Resources::Compress(big).size(), big.size() / 4);

    const std::vector<uint8_t> good = Resources::Compress(big);
    // Writes v with its low byte first and returns the edited copy, since b is taken by value and
    // the original stays good. A raw size of 0x00100001 at offset 4 becomes the bytes 01 00 10 00.
    auto setU32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
        return b;
    };
    // The header takes 12 bytes: the magic at 0, the raw size at 4 and the stream size at 8. What
    // follows is the stream.
    const uint32_t rawSize = uint32_t(big.size()), streamSize = uint32_t(good.size() - 12);
    std::vector<uint8_t> wrongMagic = good;
    wrongMagic[3] = '2';
    std::vector<uint8_t> corrupt = good;
    // Exclusive or with a nonzero value is certain to change the byte, whatever it was.
    corrupt[good.size() / 2] ^= 0x41;
    std::vector<uint8_t> badCheck = good;
    badCheck.back() ^= 0x01;  // the stream's own checksum
    std::vector<uint8_t> cut(good.begin(), good.end() - 100);
    std::vector<uint8_t> extra = good;
    extra.insert(extra.end(), {0, 0, 0});
    // One more than the true size, so that the limit and the length check can be told apart. With
    // 1048576 raw bytes the limit is 1048577: stating 1048578 is refused by the limit, while
    // stating 1048577 passes it and must fail later as a stream that is too short.
    const size_t cap = big.size() + 1;
    struct Case { const char* name; std::vector<uint8_t> bytes; const char* why; };
    // Several cases come in pairs. The cut and the extended file appear once with the stream size
    // left alone, which the header check catches, and once with it adjusted to match, so that only
    // inflating can find the damage.
    const Case cases[] = {
        {"empty", {}, "truncated header"},
        {"truncated header", {good.begin(), good.begin() + 7}, "truncated header"},
        {"wrong magic", wrongMagic, "not a compressed file"},
        {"raw size over the cap", setU32(good, 4, rawSize + 2), "raw size over the limit"},
        {"raw size of 4 GiB", setU32(good, 4, 0xffffffffu), "raw size over the limit"},
        {"file cut short", cut, "truncated stream"},
        {"stream size over the file", setU32(good, 8, streamSize + 1), "truncated stream"},
        {"bytes after the stated stream", extra, "trailing bytes"},
        {"stream cut short inside its size", setU32(cut, 8, streamSize - 100), "stream cut short"},
        {"bytes after the stream inside its size", setU32(extra, 8, streamSize + 3), "trailing bytes after the stream"},
        {"corrupt stream", corrupt, "corrupt stream"},
        {"stream checksum wrong", badCheck, "corrupt stream"},
        {"raw size stated too small", setU32(good, 4, rawSize - 1), "stream longer than its raw size"},
        {"raw size stated too large", setU32(good, 4, rawSize + 1), "stream shorter than its raw size"},
    };
    for (const Case& c : cases) {
        // Starts with a byte in it, so an empty result proves that a failure clears the output.
        std::vector<uint8_t> out{9};
        std::string why;
        EXPECT_FALSE(Resources::Inflate(c.bytes, out, cap, why)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }

    // Through the model loader: compressed models load, damaged ones give null and one line.
    AssetRoot root;
    const std::vector<uint8_t> model = Resources::Compress(Resources::EncodeModel(TwoPartModel()));
    root.Write("Models/Packed.mesh", model);
    std::vector<uint8_t> modelCorrupt = model;
    // Near the end of the file but inside the stream, so the header still passes and the damage
    // shows only on inflating.
    modelCorrupt[model.size() - 6] ^= 0x20;
    root.Write("Models/Corrupt.mesh", modelCorrupt);
    root.Write("Models/Cut.mesh", std::vector<uint8_t>(model.begin(), model.end() - 3));
    // Claims 64 MiB for a model of two triangles.
    root.Write("Models/Huge.mesh", setU32(model, 4, 64u << 20));
    // The compression is sound here; it is the four bytes inside that are no model, so the refusal
    // has to come from the step after inflating.
    root.Write("Models/NotAModel.mesh", Resources::Compress({'n', 'o', 'p', 'e'}));
    auto loaded = Resources::LoadModel("Models/Packed");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->parts.size(), 2u);
    EXPECT_EQ(loaded->parts[1].mesh.indices, TwoPartModel().parts[1].mesh.indices);
    for (const char* name : {"Corrupt", "Cut", "Huge", "NotAModel"}) {
        LogCapture log;
        EXPECT_FALSE(Resources::LoadMesh(std::string("Models/") + name)) << name;
        EXPECT_EQ(log.lines.size(), 1u) << name;
        EXPECT_TRUE(log.Mentions(std::string(name) + ".mesh")) << name;
    }
}

// Pictures are stored without alpha when opaque and with it otherwise; both read back exactly.
TEST(Resources, PicturesReadBackExactlyWithOrWithoutAlpha) {
    for (float alpha : {1.0f, 0.5f}) {
        ImageData img;
        img.width = 37;
        img.height = 19;
        img.pixels.resize(size_t(img.width) * img.height * 4);
        // The gradients divide by width - 1 and height - 1, so they run from 0 to 1 in full. Every
        // third column takes the alpha under test: with 1.0 the whole picture is opaque, with 0.5
        // it is mixed. At 37 pixels a row without alpha is 111 bytes, not a multiple of four,
        // which would expose padded rows.
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                img.SetPixel(x, y, Color(float(x) / 36.0f, float(y) / 18.0f, float((x * y) % 7) / 6.0f, (x % 3) ? 1.0f : alpha));
        ImageData back;
        ASSERT_TRUE(Resources::DecodePng(Resources::EncodePng(img), back, "test")) << alpha;
        EXPECT_EQ(back.width, img.width);
        EXPECT_EQ(back.height, img.height);
        EXPECT_EQ(back.pixels, img.pixels) << "alpha " << alpha;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro and Clang through __has_feature. That call needs an #if
// of its own, because a preprocessor that lacks it could not parse the expression.
#define FLATFACE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLATFACE_ADDRESS_SANITIZER 1
#endif
#endif

// A sound picture that does not fit in the memory left is said to be out of memory, not damaged,
// by both decoders. The decode runs in a child process under an address-space limit.
TEST(Resources, APictureThatDoesNotFitInMemoryIsNotCalledDamaged) {
#ifdef FLATFACE_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any limit left to the test";
#else
    // A sound PNG header for a picture far larger than the memory left (a free heap left over by
    // earlier tests cannot hold it either); the decoder asks for the whole picture before it
    // inflates a byte. Checksums are not read.
    auto header = [](uint32_t side) {
        std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        // PNG stores numbers with the high byte first: a side of 16384 becomes 00 00 40 00.
        auto u32 = [&](uint32_t v) { for (int i = 3; i >= 0; --i) png.push_back(uint8_t(v >> (8 * i))); };
        // Length, type, body and checksum in that order; the length counts the body only, and the
        // checksum is left at zero.
        auto chunk = [&](const char* type, const std::vector<uint8_t>& body) {
            u32(uint32_t(body.size()));
            png.insert(png.end(), type, type + 4);
            png.insert(png.end(), body.begin(), body.end());
            u32(0);
        };
        std::vector<uint8_t> ihdr;
        // Width and height are the same number, so it is written twice.
        for (int twice = 0; twice < 2; ++twice)
            for (int i = 3; i >= 0; --i) ihdr.push_back(uint8_t(side >> (8 * i)));
        ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, not interlaced
        chunk("IHDR", ihdr);
        chunk("IDAT", {0x78, 0x01, 0x01, 0x00, 0x00, 0xff, 0xff});
        chunk("IEND", {});
        return png;
    };
    const std::vector<uint8_t> png = header(16384);  // 1 GiB of pixels
    // The picture-file reader takes at most 8192 pixels a side: 256 MiB.
    const std::vector<uint8_t> filePng = header(8192);
    const std::string file = (fs::temp_directory_path() / ("flatface_big_" + std::to_string(::getpid()) + ".png")).string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(filePng.data()), std::streamsize(filePng.size()));

    struct Decoder { const char* name; std::function<bool()> decodes; };
    const Decoder decoders[] = {
        {"resources", [&] { ImageData out; return Resources::DecodePng(png, out, "Big.png"); }},
        {"image file", [&] { return LoadImageFile(file).IsValid(); }},
    };
    for (const Decoder& d : decoders) {
        // The child has its own copy of memory after the fork, so what it logs can reach the
        // parent only through this pipe.
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        // The limit is set in a child because it would otherwise stay on the test program and
        // starve the tests that follow. A new child for each decoder also gives both the same
        // start.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // This branch has to end in _exit: falling out of it would carry on the test run in a
        // second process, and a normal exit would run cleanup that belongs to the parent.
        if (child == 0) {
            ::close(pipeFds[0]);
            std::string said;
            // Changes the child's copy of the listener only, so nothing has to be restored.
            Log::SetListener([&](Log::Level, std::string_view l) { said += std::string(l) + "\n"; });
            // What the process holds now, plus 4 MiB: far less than the picture needs.
            long pages = 0;
            // The first number in statm is the total size of the address space in pages, the same
            // measure that RLIMIT_AS limits.
            std::ifstream("/proc/self/statm") >> pages;
            // With pages of 4096 bytes, 50000 pages give 204800000 bytes, and 4 MiB on top makes
            // 208994304. The small margin leaves room for logging and strings.
            const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (4u << 20);
            const rlimit cap{limit, limit};
            ::setrlimit(RLIMIT_AS, &cap);
            // The right-hand operand is bound by reference and read only after decodes() has
            // returned, so the lines logged during the decode are included.
            said = (d.decodes() ? "decoded\n" : "") + said;
            (void)!::write(pipeFds[1], said.data(), said.size());
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        std::string said;
        char buf[512];
        // read returns 0 only when no write end is open, which is why the parent closes its own
        // copy first. Reading to the end before waiting also keeps a child with much to say from
        // blocking on a full pipe.
        for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child killed by a signal fails here, so running out of memory must be handled and not
        // crash.
        EXPECT_TRUE(WIFEXITED(status)) << d.name;
        EXPECT_NE(said.find("out of memory"), std::string::npos) << d.name << ": " << said;
        EXPECT_EQ(said.find("damaged"), std::string::npos) << d.name << ": " << said;
        // The bare word without spaces must not reach the log; the readable phrase above does not
        // contain it.
        EXPECT_EQ(said.find("outofmem"), std::string::npos) << d.name << ": " << said;
    }
    fs::remove(file);
#endif
}

TEST(Resources, NamesThatEscapeTheRootAreRefused) {
    // The manifest is written after the root has been set, so the test needs shared names to be
    // read no earlier than the first load.
    AssetRoot root;
    // A shared-file entry in the manifest is followed only inside the root.
    root.Write("manifest.json", std::string(R"({"Data/Alias": {"file": "Data/Ok.json", "kind": "json"},
        "Data/Sneaky": {"file": "../outside/Secret.json", "kind": "json"}})"));
    root.Write("Data/Ok.json", std::string("{}"));
    // The file outside really exists beside the root. Without it, a load that did escape would
    // fail as merely missing and the test would prove nothing.
    fs::create_directories(root.dir.parent_path() / "outside");
    std::ofstream(root.dir.parent_path() / "outside" / "Secret.json") << "{}";
    EXPECT_TRUE(Resources::LoadJson("Data/Alias")) << "a name sharing another's file";
    {
        LogCapture log;
        EXPECT_FALSE(Resources::LoadJson("Data/Sneaky"));
    }
    // The last two names would stay inside the root, yet they are refused for their form: a dot
    // segment and a backslash. Here the empty name is logged as refused, while LoadSprite and
    // LoadClip pass over it in silence.
    for (const char* name : {"../outside/Secret", "Data/../../outside/Secret", "/etc/passwd", "", "Data/./Ok", "Data\\Ok"}) {
        LogCapture log;
        EXPECT_FALSE(Resources::LoadJson(name)) << name;
        EXPECT_TRUE(log.Mentions("refused")) << name;
    }
    EXPECT_TRUE(Resources::LoadJson("Data/Ok"));
    fs::remove_all(root.dir.parent_path() / "outside");
}

TEST(Resources, RequiredFilesReportEachMissingFileByName) {
    AssetRoot root;
    root.Write("Data/Here.json", std::string("{}"));
    // Opened before the call that succeeds, so the count of three also shows that a complete list
    // logs nothing.
    LogCapture log;
    EXPECT_TRUE(Resources::RequireFiles({"Data/Here.json"}));
    // Unlike the load calls, these names carry their extension. The check goes on after the first
    // failure, so both bad names are reported from one call.
    EXPECT_FALSE(Resources::RequireFiles({"Data/Here.json", "Textures/Gone.png", "../x.json"}));
    EXPECT_TRUE(log.Mentions("Textures/Gone.png"));
    EXPECT_EQ(log.lines.size(), 3u) << "one line for the missing file, one for the refused name and its report";
}

// A folder where a file belongs reads as "not a file", not as a file of an absurd size.
TEST(Resources, AFolderInPlaceOfAFileIsNamedAsSuch) {
    AssetRoot root;
    fs::create_directories(root.dir / "Maps" / "Hotel.navmesh");
    LogCapture log;
    std::vector<uint8_t> bytes;
    // ReadFile takes a path on disk and not a resource name, so the root is joined on here.
    EXPECT_FALSE(Resources::ReadFile((root.dir / "Maps" / "Hotel.navmesh").string(), bytes));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Mentions("is not a file")) << log.lines[0];
    EXPECT_FALSE(log.Mentions("bytes")) << log.lines[0];
}

TEST(Resources, TheManifestMustParseAndNameFilesThatAreThere) {
    AssetRoot root;
    root.Write("Data/Here.json", std::string("{}"));
    const std::string good = R"({"Data/Here": {"file": "Data/Here.json", "kind": "json"}})";
    std::string random(700, '\0');
    // Looks random but is the same on every run, so a failure can be repeated: i = 0 gives 13, and
    // i = 1 gives 7932 % 251 = 151.
    for (size_t i = 0; i < random.size(); ++i) random[i] = char((i * 7919u + 13u) % 251u);
    const struct { const char* what; std::string text; bool ok; } cases[] = {
        {"good", good, true},
        {"random bytes", random, false},
        {"empty object", "{}", false},
        {"a list", "[1, 2]", false},
        {"entry without a file", R"({"Data/Here": {"kind": "json"}})", false},
        {"missing file", R"({"Data/Gone": {"file": "Data/Gone.json", "kind": "json"}})", false},
        {"escaping file", R"({"x": {"file": "../../etc/passwd", "kind": "json"}})", false},
        {"folder for a file", R"({"Data": {"file": "Data", "kind": "json"}})", false},
    };
    for (const auto& c : cases) {
        // The same file is overwritten for each case, so CheckManifest has to read it afresh
        // instead of trusting an earlier result.
        root.Write("manifest.json", c.text);
        std::string why;
        EXPECT_EQ(Resources::CheckManifest(why), c.ok) << c.what << ": " << why;
        // A reason must be given exactly when the check fails, and a good manifest must leave it
        // empty.
        EXPECT_EQ(why.empty(), c.ok) << c.what;
    }
    // No manifest at all counts as a failure too.
    fs::remove(root.dir / "manifest.json");
    std::string why;
    EXPECT_FALSE(Resources::CheckManifest(why));
}

// Names sharing one file come from the manifest and its parts: a damaged part says so
// by name and the good parts' shared files still resolve.
TEST(Resources, ADamagedManifestPartIsNamedAndTheOthersStillShareFiles) {
    AssetRoot root;
    // The file matches neither name that shares it, so Data/A and Data/B can load only through
    // their manifest entries: one from the main file, the other from a part.
    root.Write("Shared/Both.json", std::string(R"({"v": 1})"));
    root.Write("manifest.json", std::string(R"({"Data/A": {"file": "Shared/Both.json", "kind": "json"}})"));
    root.Write("manifest.d/b.json", std::string(R"({"Data/B": {"file": "Shared/Both.json", "kind": "json"}})"));
    root.Write("manifest.d/broken.json", std::string(R"({"Data/C": {"file": )"));
    // Balanced again, so the depth of 100 is what is wrong with it and not the syntax.
    root.Write("manifest.d/deep.json", std::string(100, '[') + std::string(100, ']'));
    // Set again now that the manifest files are in place. The capture starts after this line and
    // must still catch the complaints, so the parts have to be read during the loads below.
    Resources::SetRoot(root.dir.string());
    LogCapture log;
    for (const char* name : {"Data/A", "Data/B"}) {
        auto j = Resources::LoadJson(name);
        ASSERT_TRUE(j) << name;
        EXPECT_EQ((*j)["v"], 1) << name;
    }
    EXPECT_FALSE(Resources::LoadJson("Data/C"));
    EXPECT_TRUE(log.Mentions("broken.json")) << "the damaged part is named";
    EXPECT_TRUE(log.Mentions("deep.json"));
    EXPECT_TRUE(log.Mentions("nested deeper"));
}

namespace {
struct AwakeProbe : Component {
    // -1 means that Awake has not run, which differs from having run and seen no children.
    int childrenSeenInAwake = -1;
    void Awake() override { childrenSeenInAwake = int(GetGameObject()->Children().size()); }
};
}  // namespace

TEST(Resources, TemplatesInstantiateWithAwakeAfterTheTreeIsBuilt) {
    Harness h;
    AssetRoot root;
    std::string seenParam;
    // The function keeps a reference to seenParam, so it has to be unregistered before this test
    // ends; otherwise a later use would write to a dead local.
    Resources::RegisterTemplate("Prefabs/Test/Thing", [&](const TemplateContext& ctx) {
        GameObject* top = GameObject::Create("Thing", ctx.parent);
        // Added before the children on purpose: if Awake ran at once it would count 0, so the
        // expected 2 proves that it waits for the whole tree.
        top->AddComponent<AwakeProbe>();
        GameObject::Create("Arm", top->GetTransform());
        GameObject::Create("Leg", top->GetTransform());
        // value() throws on anything but an object, so params has to be an object even when the
        // caller gave none, as in the first call below.
        seenParam = ctx.params.value("skin", "");
        return top;
    });
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    // The parent stands at x = 10, so a position taken as local would end up at x = 11. The
    // expected 1 is in world space.
    GameObject* made = Resources::Instantiate("Prefabs/Test/Thing", parent->GetTransform(), {1, 2, 3}, Quat::Euler(0, 90, 0));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetComponent<AwakeProbe>()->childrenSeenInAwake, 2);
    EXPECT_EQ(made->Parent(), parent);
    EXPECT_NEAR(made->GetTransform()->Position().x, 1.0f, 1e-5f) << "position is in world space";
    EXPECT_NEAR(made->GetTransform()->Position().z, 3.0f, 1e-5f);

    Resources::Instantiate(TemplateRef{"Prefabs/Test/Thing", std::make_shared<const nlohmann::json>(nlohmann::json{{"skin", "red"}})});
    EXPECT_EQ(seenParam, "red");

    LogCapture log;
    EXPECT_EQ(Resources::Instantiate("Prefabs/Test/Unknown"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Mentions("Prefabs/Test/Unknown"));
    Resources::UnregisterTemplate("Prefabs/Test/Thing");
}

TEST(Resources, BundlesOpenOnFirstUseAndReportErrors) {
    Harness h;
    AssetRoot root;
    const std::string tmpl = R"({"template": "Prefabs/Test/Car", "params": {"color": "#FF0000"}})";
    // The bundle is stored under its bare name, with no extension.
    root.Write("StreamingAssets/cars", Resources::EncodeBundle({
        {"Car_Buggy", BundleItemKind::Template, std::vector<uint8_t>(tmpl.begin(), tmpl.end())},
        {"Car_Buggy_Mesh", BundleItemKind::Model, Resources::EncodeModel(TwoPartModel())},
        {"Car_Buggy_Icon", BundleItemKind::Picture, Resources::EncodePng(Checker(2, 2))},
    }));
    auto item = Resources::LoadBundleItem("cars", "Car_Buggy");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->kind, BundleItemKind::Template);
    // No such template is registered here: loading the item gives only the reference, and nothing
    // is instantiated.
    EXPECT_EQ(item->templateRef.path, "Prefabs/Test/Car");
    EXPECT_EQ(item->templateRef.params->at("color"), "#FF0000");
    EXPECT_EQ(Resources::LoadBundleItem("cars", "Car_Buggy"), item) << "items are cached";
    auto mesh = Resources::LoadBundleItem("cars", "Car_Buggy_Mesh");
    ASSERT_TRUE(mesh && mesh->model);
    EXPECT_EQ(mesh->model->parts.size(), 2u);
    auto icon = Resources::LoadBundleItem("cars", "Car_Buggy_Icon");
    ASSERT_TRUE(icon && icon->picture);
    EXPECT_EQ(icon->picture->image.width, 2);
    EXPECT_EQ(Resources::BundleItemNames("cars").size(), 3u);

    // Damaged bundles: a bad header, an item running past the end, a missing file, a missing item.
    std::vector<uint8_t> good = Resources::EncodeBundle({{"X", BundleItemKind::Json, {'{', '}'}}});
    std::vector<uint8_t> badMagic = good;
    badMagic[1] = 'Z';
    root.Write("StreamingAssets/allies", badMagic);
    // One byte short, so the size stated for the last item reaches past the end of the file.
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    root.Write("StreamingAssets/toilets", cut);
    struct Case { const char* bundle; const char* item; const char* mentions; };
    // The damaged bundles use names that this test has not opened yet, so the good bundle already
    // loaded cannot hide them. The last case opens that good bundle but asks for an item it does
    // not hold.
    for (const Case& c : {Case{"allies", "X", "allies"}, Case{"toilets", "X", "toilets"},
                          Case{"constructs", "Bridge", "constructs"}, Case{"cars", "Car_Nothing", "Car_Nothing"}}) {
        LogCapture log;
        EXPECT_FALSE(Resources::LoadBundleItem(c.bundle, c.item)) << c.bundle;
        EXPECT_EQ(log.lines.size(), 1u) << c.bundle;
        EXPECT_TRUE(log.Mentions(c.mentions)) << c.bundle;
    }
}

TEST(Resources, AsyncLoadsCompleteOnTheMainThreadDuringAFrame) {
    Harness h;
    AssetRoot root;
    const std::string tmpl = R"({"template": "Prefabs/Test/Ally"})";
    root.Write("StreamingAssets/allies", Resources::EncodeBundle({{"Allies_0", BundleItemKind::Template, std::vector<uint8_t>(tmpl.begin(), tmpl.end())}}));
    root.Write("Textures/A.png", Resources::EncodePng(Checker(2, 2)));
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> done;
    // The callbacks write to done by reference, so they must all have run before it goes out of
    // scope; the step and the final count of zero see to that.
    Resources::LoadBundleItemAsync("allies", "Allies_0", [&](std::shared_ptr<const BundleItem> item, LoadStatus s) {
        EXPECT_TRUE(std::this_thread::get_id() == mainThread);
        done.push_back(item && s == LoadStatus::Loaded ? item->templateRef.path : "failed");
    });
    Resources::LoadAsync("Textures/A", ".png", [&](LoadStatus s) { done.push_back(s == LoadStatus::Loaded ? "A" : "failedA"); });
    // The status tells a file that is not there from a name that is refused, which a null result
    // alone could not.
    Resources::LoadAsync("Textures/Missing", ".png", [&](LoadStatus s) { done.push_back(s == LoadStatus::Missing ? "missing" : "?"); });
    Resources::LoadAsync("../Escape", ".png", [&](LoadStatus s) { done.push_back(s == LoadStatus::Refused ? "refused" : "?"); });
    EXPECT_TRUE(done.empty()) << "nothing is delivered inside the call";
    // After this the loads are finished in the background but not yet reported, which makes the
    // second check for an empty list meaningful instead of a matter of timing.
    Resources::WaitForWorker();
    EXPECT_TRUE(done.empty()) << "finished loads wait for the main thread";
    h.Step();
    // Results arrive in the order of the calls, and the refused name keeps its place at the end.
    EXPECT_EQ(done, (std::vector<std::string>{"Prefabs/Test/Ally", "A", "missing", "refused"}));
    EXPECT_EQ(Resources::PendingLoads(), 0);
}
