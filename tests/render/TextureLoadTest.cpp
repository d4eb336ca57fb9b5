// Pictures decode when first needed: a headless run decodes nothing it never
// draws, and the pixels decoded later are the ones SDL_image reads at once.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/PictureFile.h"
#include "tests/support/HarnessFixture.h"

using engine::Texture;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

// RGBA8 rows bottom-up as SDL_image reads the file.
std::vector<uint8_t> ReadWithSdl(const std::string& file, int& w, int& h) {
    const picturetest::PictureFile pic(file);
    // On failure the result is empty and w and h keep the caller's values, so callers set them to
    // 0 first.
    if (!pic.ok()) return {};
    w = pic.width();
    h = pic.height();
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    // PictureFile counts rows from the top and textures from the bottom, so each row is mirrored:
    // with h = 3, row 0 is copied to row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[static_cast<size_t>(h - 1 - y) * w * 4], pic.Pixel(0, y), static_cast<size_t>(w) * 4);
    return out;
}

// A w x h picture in the given libpng format, with a pattern in every channel.
void WritePng(const std::string& file, int w, int h, png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = format;
    // The macro gives the size in bytes for the chosen format, so the buffer also fits the linear
    // format with its 16-bit samples.
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 37 + i / 7) & 0xff);
    // The first 0 keeps 16-bit samples as they are and the second means tightly packed rows. A
    // failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, px.data(), 0, nullptr)) << image.message;
}

// Drops the colour chunks libpng's writer adds (gamma, chromaticities, sRGB),
// so the file is like the game's pictures (header and image data only).
void StripColourChunks(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    // The file is rewritten under the same name below, so the reading stream is closed first.
    in.close();
    std::vector<unsigned char> out(b.begin(), b.begin() + 8);
    // After the 8-byte signature each chunk is a 4-byte length, a 4-byte type, the data and a
    // 4-byte checksum, so 12 + len in all. The header chunk holds 13 bytes and takes 25, which
    // puts the next chunk at 33. Chunks are kept whole, and as a checksum covers only its own
    // chunk, none needs recomputing.
    for (size_t i = 8; i + 12 <= b.size();) {
        // PNG stores lengths with the highest byte first; the casts keep the shift by 24 out of
        // signed int.
        const size_t len = (size_t(b[i]) << 24) | (size_t(b[i + 1]) << 16) | (size_t(b[i + 2]) << 8) | b[i + 3];
        const std::string type(reinterpret_cast<const char*>(&b[i + 4]), 4);
        if (type != "gAMA" && type != "cHRM" && type != "sRGB" && type != "iCCP")
            out.insert(out.end(), b.begin() + i, b.begin() + i + 12 + len);
        i += 12 + len;
    }
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), out.size());
}

// A w x h 8-bit RGB or RGBA picture with every row under one filter type,
// header and image data only.
void WriteFiltered(const std::string& file, int w, int h, bool alpha, int filter) {
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // This has to come before the first row is written. With PNG_ALL_FILTERS libpng picks a filter
    // for each row, so such a file can mix them.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
    png_write_info(png, info);
    const int bpp = alpha ? 4 : 3;
    std::vector<uint8_t> row(static_cast<size_t>(w) * bpp);
    for (int y = 0; y < h; ++y) {
        // The value depends on both column and row, so the left and upper neighbours that the
        // filters predict from differ. For i = 10 and y = 2 it is 290 + 106 + 4 = 400, stored as
        // 144.
        for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>((i * 29 + y * 53 + (i * y) / 5) & 0xff);
        png_write_row(png, row.data());
    }
    // This writes the closing chunk, so it must run before the structures are destroyed and the
    // file is closed.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// Gives each test its own content root in the temporary folder, with just enough in it for a
// harness to start. Tests write their pictures there and load them through the engine by path. The
// folder name contains the test's name, so tests running at the same time do not overwrite each
// other's files, and TearDown deletes the whole tree.
class TextureLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("galleys_texture_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "Pictures");
        std::filesystem::create_directories(root_ / "Scenes");
        // A scene without objects loads no pictures of its own, so the decode counts come only
        // from what the test loads.
        std::ofstream(root_ / "Scenes/Empty.scene.json") << R"({"objects": []})";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    HarnessOptions Options() const {
        return testsupport::Options::Root(root_.string());
    }
    // Turns a short name into the path on disk: "rgb" becomes Pictures/rgb.png under the root,
    // while Texture::Load is given "Pictures/rgb" without the extension.
    std::string File(const std::string& name) const { return (root_ / "Pictures" / (name + ".png")).string(); }
    std::filesystem::path root_;
};

}  // namespace

TEST_F(TextureLoadTest, PixelsComeWhenFirstNeededAndEqualWhatSdlImageReads) {
    struct Case {
        const char* name;
        png_uint_32 format;
        int w, h;
        bool plain;     // colour chunks stripped, as in the game's pictures
        bool deferred;  // plain 8-bit RGB and RGBA wait; everything else is read at once
        bool opaque;    // known to have full alpha everywhere (drawn without blending)
    };
    const Case cases[] = {{"rgba", PNG_FORMAT_RGBA, 37, 21, true, true, false},
                          {"rgb", PNG_FORMAT_RGB, 16, 9, true, true, true},
                          {"bgra", PNG_FORMAT_BGRA, 3, 1, true, true, false},
                          {"wide", PNG_FORMAT_RGB, 300, 2, true, true, true},
                          {"withGamma", PNG_FORMAT_RGBA, 6, 5, false, false, false},
                          {"gray", PNG_FORMAT_GRAY, 5, 3, true, false, false},
                          {"grayAlpha", PNG_FORMAT_GA, 8, 8, true, false, false},
                          {"linear", PNG_FORMAT_LINEAR_RGB_ALPHA, 4, 4, false, false, false}};
    for (const Case& c : cases) {
        WritePng(File(c.name), c.w, c.h, c.format);
        if (c.plain) StripColourChunks(File(c.name));
    }
    GameHarness h(Options());
    h.LoadScene("Empty");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long before = Texture::DecodedPixels();
        auto t = Texture::Load(std::string("Pictures/") + c.name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width, c.w);
        EXPECT_EQ(t->height, c.h);
        // Headless: the size is known, nothing is decoded yet.
        EXPECT_EQ(t->pixelsPending(), c.deferred);
        EXPECT_EQ(t->pixels.empty(), c.deferred);
        EXPECT_EQ(Texture::DecodedPixels(), before + (c.deferred ? 0 : static_cast<long>(c.w) * c.h));
        t->EnsurePixels();
        EXPECT_FALSE(t->pixelsPending());
        int w = 0, hh = 0;
        EXPECT_EQ(t->pixels, ReadWithSdl(File(c.name), w, hh));
        EXPECT_EQ(Texture::DecodedPixels(), before + static_cast<long>(c.w) * c.h);
        EXPECT_EQ(Texture::Load(std::string("Pictures/") + c.name), t);
        EXPECT_EQ(t->opaque(), c.opaque);
        if (t->opaque()) {
            for (size_t i = 3; i < t->pixels.size(); i += 4) ASSERT_EQ(t->pixels[i], 255) << "pixel " << i / 4;
        }
    }
    // A picture changed by the game is no longer known to be opaque: a hole
    // cut into it must blend.
    auto cut = Texture::Load("Pictures/rgb");
    cut->SetPixel(1, 1, 0, 0, 0, 0);
    cut->Apply();
    EXPECT_FALSE(cut->opaque());
    EXPECT_TRUE(Texture::White()->opaque());
    // A copy of a picture still pending has its pixels too.
    Texture::ClearCache();
    auto fresh = Texture::Load("Pictures/wide");
    ASSERT_TRUE(fresh->pixelsPending());
    Texture copy(*fresh);
    EXPECT_EQ(copy.pixels.size(), 300u * 2 * 4);
    EXPECT_FALSE(fresh->pixelsPending());
    EXPECT_EQ(copy.pixels, fresh->pixels);
}

TEST_F(TextureLoadTest, APictureOnTheGpuLetsGoOfItsPixelsAndGetsThemBackFromItsFile) {
    WritePng(File("kept"), 12, 7, PNG_FORMAT_RGBA);
    StripColourChunks(File("kept"));
    int w = 0, hh = 0;
    const std::vector<uint8_t> expected = ReadWithSdl(File("kept"), w, hh);
    GameHarness h(Options());
    h.LoadScene("Empty");
    auto t = Texture::Load("Pictures/kept");
    ASSERT_NE(t, nullptr);
    t->EnsurePixels();
    t->ReleasePixels();
    EXPECT_TRUE(t->pixels.empty());
    EXPECT_TRUE(t->pixelsPending());
    t->EnsurePixels();
    EXPECT_EQ(t->pixels, expected);
    // Changed pixels are the only copy: they stay, and so do a copy's and a made picture's.
    t->SetPixel(0, 0, 1, 2, 3, 4);
    t->Apply();
    t->ReleasePixels();
    EXPECT_FALSE(t->pixels.empty());
    Texture copy(*Texture::Load("Pictures/kept"));
    copy.ReleasePixels();
    EXPECT_FALSE(copy.pixels.empty());
    Texture made(4, 4);
    made.ReleasePixels();
    EXPECT_EQ(made.pixels.size(), 4u * 4 * 4);
}

TEST_F(TextureLoadTest, StreamedRowsAreTheFinalPixelsOrNoneAreClaimed) {
    // 300 rows: the rows come in several pieces. "damaged" has a bad
    // checksum, which only libpng's path takes.
    WriteFiltered(File("rgb"), 70, 300, false, PNG_FILTER_PAETH);
    WriteFiltered(File("rgba"), 33, 300, true, PNG_ALL_FILTERS);
    WriteFiltered(File("damaged"), 40, 300, true, PNG_FILTER_UP);
    {
        // The inner block closes the stream at its end, so the changed byte is on disk before the
        // picture is loaded.
        std::fstream f(File("damaged"), std::ios::in | std::ios::out | std::ios::binary);
        // 8 bytes of signature, 8 of length and type and 13 of header data put the first checksum
        // byte at offset 29.
        f.seekp(8 + 8 + 13);  // the header chunk's checksum
        f.put('\x5a');
    }
    GameHarness h(Options());
    h.LoadScene("Empty");
    struct Case {
        const char* name;
        bool whole;
    } cases[] = {{"rgb", true}, {"rgba", true}, {"damaged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Texture::Load(std::string("Pictures/") + c.name);
        ASSERT_NE(t, nullptr);
        // Filled with zeros, so a row that was never handed over shows up as a difference in the
        // comparison with the final pixels.
        std::vector<uint8_t> assembled(static_cast<size_t>(t->width) * t->height * 4, 0);
        std::vector<bool> seen(t->height, false);
        int pieces = 0;
        // The callback gets the first row, the number of rows and their bytes. Only a true result
        // promises that the pieces were the final picture; after false the caller has to take
        // everything from pixels.
        const bool whole = t->StreamPixels([&](int first, int rows, const uint8_t* bytes) {
            ++pieces;
            for (int y = first; y < first + rows; ++y) {
                EXPECT_FALSE(seen[y]) << "row " << y << " handed over twice";
                seen[y] = true;
            }
            // Rows are numbered bottom-up as in pixels, so a piece goes straight to its offset:
            // row 100 of the 70 wide picture starts at byte 28000.
            std::memcpy(&assembled[static_cast<size_t>(first) * t->width * 4], bytes,
                        static_cast<size_t>(rows) * t->width * 4);
        });
        EXPECT_EQ(whole, c.whole);
        // This holds after a false result too: the call leaves the texture decoded either way, so
        // no EnsurePixels is needed before pixels is read.
        EXPECT_FALSE(t->pixelsPending());
        int w = 0, hh = 0;
        EXPECT_EQ(t->pixels, ReadWithSdl(File(c.name), w, hh));
        if (c.whole) {
            EXPECT_GT(pieces, 1);
            EXPECT_EQ(assembled, t->pixels);
        }
        // Decoded already: nothing to stream.
        EXPECT_FALSE(t->StreamPixels([&](int, int, const uint8_t*) { ADD_FAILURE() << "no rows expected"; }));
    }
}

TEST_F(TextureLoadTest, EveryRowFilterDecodesAsSdlImageReadsIt) {
    const std::pair<const char*, int> filters[] = {{"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},
                                                   {"up", PNG_FILTER_UP},     {"average", PNG_FILTER_AVG},
                                                   {"paeth", PNG_FILTER_PAETH}, {"mixed", PNG_ALL_FILTERS}};
    GameHarness h(Options());
    h.LoadScene("Empty");
    for (const auto& [name, filter] : filters)
        for (bool alpha : {false, true}) {
            const std::string picture = std::string(name) + (alpha ? "_rgba" : "_rgb");
            SCOPED_TRACE(picture);
            // Both layouts are tried because the filters look back one whole pixel, which is 3
            // bytes in RGB and 4 in RGBA.
            WriteFiltered(File(picture), 33, 7, alpha, filter);
            auto t = Texture::Load("Pictures/" + picture);
            ASSERT_NE(t, nullptr);
            // Guards the point of the test: a picture read at once would match SDL_image without
            // going through the deferred decoder.
            ASSERT_TRUE(t->pixelsPending());
            t->EnsurePixels();
            int w = 0, hh = 0;
            EXPECT_EQ(t->pixels, ReadWithSdl(File(picture), w, hh));
        }

    // A damaged checksum is left to libpng, which refuses the picture as before.
    WriteFiltered(File("damaged"), 9, 4, true, PNG_FILTER_PAETH);
    std::fstream f(File("damaged"), std::ios::binary | std::ios::in | std::ios::out);
    // Reading through the buffer iterator does not set the stream's end-of-file state, so the seek
    // and write below work on the same stream.
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    const std::string iend = "IEND";
    // The 4 bytes before the type "IEND" are that chunk's length, and the byte before those ends
    // the previous checksum. With the type at offset 100, the length is at 96 to 99 and the result
    // is 95.
    const size_t crc = std::search(bytes.begin(), bytes.end(), iend.begin(), iend.end()) - bytes.begin() - 5;
    f.seekp(static_cast<std::streamoff>(crc));
    f.put(static_cast<char>(bytes[crc] ^ 0x5a));  // last byte of the image data's CRC
    f.close();
    engine::LogCapture log;
    auto damaged = Texture::Load("Pictures/damaged");
    // Load needs only the header, so damage in the image data cannot show before EnsurePixels.
    ASSERT_NE(damaged, nullptr);
    damaged->EnsurePixels();
    int w = 0, hh = 0;
    const std::vector<uint8_t> sdl = ReadWithSdl(File("damaged"), w, hh);
    EXPECT_EQ(damaged->pixels, sdl);
    // The expected count follows SDL_image's own verdict: one message if it refuses the file, none
    // if it reads it.
    EXPECT_EQ(log.Count("unreadable picture \"Pictures/damaged\""), sdl.empty() ? 1 : 0);
}

TEST_F(TextureLoadTest, ABrokenPictureIsLoggedOnceWhenDecodedAndStaysEmpty) {
    WritePng(File("good"), 20, 20, PNG_FORMAT_RGBA);
    // Without this the picture would be read at once, and the failure would come from Load and not
    // from the later decode.
    StripColourChunks(File("good"));
    // Header intact, image data cut short.
    std::ifstream in(File("good"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string idat = "IDAT";
    // Keeps everything up to and including the type "IDAT" plus 10 bytes of data, while the length
    // field before it still promises the full amount.
    bytes.resize(std::search(bytes.begin(), bytes.end(), idat.begin(), idat.end()) - bytes.begin() + 4 + 10);
    std::ofstream(File("cut"), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(File("text"), std::ios::binary) << "not a picture at all";

    GameHarness h(Options());
    h.LoadScene("Empty");
    engine::LogCapture log;
    auto cut = Texture::Load("Pictures/cut");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->width, 20);
    cut->EnsurePixels();
    // The second call must neither try again nor log again; the count of one below depends on it.
    cut->EnsurePixels();
    EXPECT_TRUE(cut->pixels.empty());
    EXPECT_EQ(log.Count("unreadable picture \"Pictures/cut\""), 1);
    cut->SetPixel(1, 1, 1, 2, 3, 4);  // no pixels to set: nothing happens
    EXPECT_TRUE(cut->pixels.empty());

    // Not a PNG by its header: read at once, refused at once, as before.
    EXPECT_EQ(Texture::Load("Pictures/text"), nullptr);
    EXPECT_EQ(log.Count("unreadable picture \"Pictures/text\""), 1);
    EXPECT_EQ(Texture::Load("Pictures/none"), nullptr);
    // A file that is not there has its own message, different from that for a file that cannot be
    // read.
    EXPECT_EQ(log.Count("missing picture \"Pictures/none\""), 1);
}

TEST(TextureHeadlessTest, AHeadlessMapStartDecodesNoPixels) {
    GameHarness h;
    // Taken as a difference because earlier tests in the same process may already have raised the
    // counter.
    const long before = Texture::DecodedPixels();
    h.LoadScene("1_StrategicMap");
    h.Step(5);
    // Makes sure the map really started, since a scene that failed to load would decode nothing
    // either.
    EXPECT_EQ(h.SceneName(), "1_StrategicMap");
    EXPECT_EQ(Texture::DecodedPixels(), before);
}
