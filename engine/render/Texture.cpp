#include "engine/render/Texture.h"

#include <SDL_image.h>
#include <libdeflate.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <smmintrin.h>
#include <tmmintrin.h>
#endif
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <map>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/render/GpuObjects.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {
struct CacheSlot {
    std::map<std::string, std::shared_ptr<Texture>> entries;
    std::shared_ptr<Texture> white;
};
CacheSlot& Slot() { return Context::Get().State<CacheSlot>(); }
std::map<std::string, std::shared_ptr<Texture>>& Cache() { return Slot().entries; }
std::atomic<long> g_decodedPixels{0};
}  // namespace

Texture::Texture(int w, int h, TextureFormat f) : width(w), height(h), format(f) {
    pixels.assign(static_cast<size_t>(w) * h * BytesPerPixel(), 0);
}

Texture::~Texture() { gpu::Release(gpu::Kind::Texture, glHandle, glContext); }

Texture::Texture(const Texture& o)
    : width(o.width), height(o.height), format(o.format), filterMode(o.filterMode), wrapMode(o.wrapMode),
      pixels((o.EnsurePixels(), o.pixels)), version(o.version), name(o.name) {}

Texture& Texture::operator=(const Texture& o) {
    if (this == &o) return *this;
    o.EnsurePixels();
    pending_.reset();
    width = o.width;
    height = o.height;
    format = o.format;
    filterMode = o.filterMode;
    wrapMode = o.wrapMode;
    pixels = o.pixels;
    name = o.name;
    file_.clear();
    ++version;  // same object, new pixels: upload again
    return *this;
}

int Texture::BytesPerPixel() const {
    switch (format) {
        case TextureFormat::RGBA8: return 4;
        case TextureFormat::R8: return 1;
        case TextureFormat::RFloat: return 4;
    }
    return 4;
}

void Texture::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    file_.clear();
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    EnsurePixels();
    if (pixels.empty()) return;
    size_t i = (static_cast<size_t>(y) * width + x) * BytesPerPixel();
    if (format == TextureFormat::RGBA8) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    } else if (format == TextureFormat::R8) {
        pixels[i] = r;
    }
}

namespace {
// Decodes a PNG file straight into RGBA8 rows bottom-up (libpng's simplified
// reader; no intermediate surfaces); false and a message when it cannot.
bool DecodePng(const std::string& file, int& w, int& h, std::vector<uint8_t>& out, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    out.resize(PNG_IMAGE_SIZE(image));
    // A negative stride writes the rows bottom-up, as textures keep them.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), stride, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    g_decodedPixels += static_cast<long>(w) * h;
    return true;
}

uint32_t BigEndian(const unsigned char* b) {
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

[[maybe_unused]] inline uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>((pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c));
}

// Rows are unfiltered from the inflated bytes (src) into a row buffer of
// their own (dst), the row above in another (prev, zeros for the first
// row). Every buffer has 4 bytes to spare past its row: pixels of 3 bytes
// are read and written 4 at a time.
#if defined(__SSE2__)
// Paeth a pixel at a time in 16-bit lanes; only the pixel to the left is a
// dependency, and it stays in a register. Select(mask, yes, no) picks lanes.
struct Sse2Select {
    static __m128i Pick(__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    }
};
template <int bpp, class Select>
inline void PaethRowWith(const uint8_t* __restrict src, const uint8_t* __restrict prev, uint8_t* __restrict dst,
                         size_t len) {
    const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi16(0xff);
    auto abs16 = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    auto load = [&](const uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), zero);
    };
    __m128i a = zero, c = zero;
    for (size_t i = 0; i < len; i += bpp) {
        const __m128i x = load(src + i), b = load(prev + i);
        // Only what follows the first line depends on the pixel to the left.
        const __m128i d = _mm_sub_epi16(b, c), pa = abs16(d);
        const __m128i t = _mm_sub_epi16(a, c), pb = abs16(t), pc = abs16(_mm_add_epi16(t, d));
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i pred = Select::Pick(notA, Select::Pick(_mm_cmpgt_epi16(pb, pc), c, b), a);
        const __m128i out = _mm_and_si128(_mm_add_epi16(x, pred), low);
        const uint32_t o = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, zero)));
        std::memcpy(dst + i, &o, 4);
        a = out;
        c = b;
    }
}
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
struct Sse41Select {
    __attribute__((target("sse4.1"))) static __m128i Pick(__m128i mask, __m128i yes, __m128i no) {
        return _mm_blendv_epi8(no, yes, mask);
    }
};
template <int bpp>
__attribute__((target("sse4.1"))) void PaethRowSse41(const uint8_t* __restrict src, const uint8_t* __restrict prev,
                                                     uint8_t* __restrict dst, size_t len) {
    PaethRowWith<bpp, Sse41Select>(src, prev, dst, len);
}
#endif
template <int bpp>
void PaethRow(const uint8_t* __restrict src, const uint8_t* __restrict prev, uint8_t* __restrict dst, size_t len) {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    static const bool sse41 = __builtin_cpu_supports("sse4.1");
    if (sse41) return PaethRowSse41<bpp>(src, prev, dst, len);
#endif
    PaethRowWith<bpp, Sse2Select>(src, prev, dst, len);
}
#else
template <int bpp>
void PaethRow(const uint8_t* __restrict src, const uint8_t* __restrict prev, uint8_t* __restrict dst, size_t len) {
    for (size_t i = 0; i < len; ++i) {
        const bool l = i >= static_cast<size_t>(bpp);
        dst[i] = static_cast<uint8_t>(src[i] + Paeth(l ? dst[i - bpp] : 0, prev[i], l ? prev[i - bpp] : 0));
    }
}
#endif

bool Unfilter(int type, const uint8_t* __restrict src, const uint8_t* __restrict prev, uint8_t* __restrict dst,
              size_t len, int bpp) {
    switch (type) {
        case 0: std::memcpy(dst, src, len); return true;
        case 1:
            for (size_t i = 0; i < len; ++i)
                dst[i] = static_cast<uint8_t>(src[i] + (i >= static_cast<size_t>(bpp) ? dst[i - bpp] : 0));
            return true;
        case 2: {
            size_t i = 0;
#if defined(__SSE2__)
            for (; i + 16 <= len; i += 16)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                                 _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i))));
#endif
            for (; i < len; ++i) dst[i] = static_cast<uint8_t>(src[i] + prev[i]);
            return true;
        }
        case 3:
            for (size_t i = 0; i < len; ++i) {
                const int left = i >= static_cast<size_t>(bpp) ? dst[i - bpp] : 0;
                dst[i] = static_cast<uint8_t>(src[i] + ((left + prev[i]) >> 1));
            }
            return true;
        case 4:
            if (bpp == 4) PaethRow<4>(src, prev, dst, len);
            else PaethRow<3>(src, prev, dst, len);
            return true;
    }
    return false;
}

// RGB to RGBA with alpha 255 for the first pixels of a row, 4 at a time
// where the CPU shuffles bytes; returns how many it did (the caller does the
// rest). Reads up to 4 bytes past the row's pixels.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("ssse3"))) uint32_t ExpandRgbSsse3(const uint8_t* row, uint8_t* o, uint32_t W) {
    const __m128i shuffle = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    uint32_t x = 0;
    for (; x + 4 <= W; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 4 * x), _mm_or_si128(_mm_shuffle_epi8(v, shuffle), alpha));
    }
    return x;
}
uint32_t ExpandRgb(const uint8_t* row, uint8_t* o, uint32_t W) {
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    return ssse3 ? ExpandRgbSsse3(row, o, W) : 0;
}
#else
uint32_t ExpandRgb(const uint8_t*, uint8_t*, uint32_t) { return 0; }
#endif

// A zero-filled buffer made by whichever thread comes first: a worker
// while the decoder inflates, or the decoder itself when it needs it.
struct ZeroFilled {
    explicit ZeroFilled(size_t n) : size(n) {}
    // True when this call made the buffer.
    bool Run() {
        {
            std::lock_guard<std::mutex> lock(m);
            if (started) return false;
            started = true;
        }
        std::vector<uint8_t> b(size);
        {
            std::lock_guard<std::mutex> lock(m);
            buffer = std::move(b);
            done = true;
        }
        cv.notify_all();
        return true;
    }
    std::vector<uint8_t> Take() {
        Run();
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return done; });
        return std::move(buffer);
    }
    size_t size;
    std::mutex m;
    std::condition_variable cv;
    bool started = false, done = false;
    std::vector<uint8_t> buffer;
};

void QueueZeroFill(const std::shared_ptr<ZeroFilled>& buffer);

// The same picture as DecodePng for a plain 8-bit RGB or RGBA PNG (the only
// kind that is deferred), with libdeflate's whole-buffer inflate, several
// times quicker than zlib's. False for anything it does not take exactly
// (any bad checksum, chunk or length included): the caller then decodes with
// libpng, which reports the fault as before.
// progress (optional) hears, now and then, how many rows of the output from
// its top (the last rows of the buffer) are final.
using DecodeProgress = std::function<void(const uint8_t* pixels, uint32_t finishedRows)>;
bool DecodePlainPngFast(const std::string& file, int& w, int& h, std::vector<uint8_t>& out,
                        const DecodeProgress& progress = nullptr) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 8 + 25 + 12) return false;
    std::vector<unsigned char> data(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), size)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(data.data(), kSignature, 8) != 0) return false;
    uint32_t W = 0, H = 0;
    int bpp = 0;
    std::vector<unsigned char> idat;
    bool header = false, end = false, seenData = false, dataDone = false;
    for (size_t p = 8; !end;) {
        if (p + 12 > data.size()) return false;
        const uint32_t len = BigEndian(&data[p]);
        if (len > data.size() - p - 12) return false;
        const unsigned char* type = &data[p + 4];
        const unsigned char* body = &data[p + 8];
        if (libdeflate_crc32(0, type, len + 4) != BigEndian(body + len)) return false;
        const std::string t(reinterpret_cast<const char*>(type), 4);
        if (!header) {
            if (t != "IHDR" || len != 13) return false;
            W = BigEndian(body);
            H = BigEndian(body + 4);
            if (W == 0 || H == 0 || W > 1u << 16 || H > 1u << 16 || body[8] != 8 || (body[9] != 2 && body[9] != 6) ||
                body[10] != 0 || body[11] != 0 || body[12] != 0)
                return false;
            bpp = body[9] == 6 ? 4 : 3;
            header = true;
        } else if (t == "IDAT") {
            if (dataDone) return false;
            seenData = true;
            idat.insert(idat.end(), body, body + len);
        } else {
            if (seenData) dataDone = true;
            if (t == "IEND") end = true;
            // Critical chunks other than the image data, and the colour
            // chunks libpng would apply, are left to libpng.
            else if (!(type[0] & 0x20) || t == "gAMA" || t == "iCCP" || t == "sRGB" || t == "cHRM" || t == "sBIT" ||
                     t == "tRNS")
                return false;
        }
        p += 12 + static_cast<size_t>(len);
    }
    if (!seenData) return false;
    const size_t stride = 1 + static_cast<size_t>(W) * bpp;
    // The picture's own buffer is zero-filled meanwhile (its first touch
    // costs as much as the inflating).
    auto target = std::make_shared<ZeroFilled>(static_cast<size_t>(W) * H * 4);
    if (WorkerPool::ThreadCount() > 1) QueueZeroFill(target);
    std::unique_ptr<uint8_t[]> raw(new uint8_t[stride * H + 4]);  // every byte is written before it is read
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    if (!d) return false;
    // No length out: anything but exactly the expected bytes fails.
    const libdeflate_result r =
        libdeflate_zlib_decompress(d, idat.data(), idat.size(), raw.get(), stride * H, nullptr);
    libdeflate_free_decompressor(d);
    if (r != LIBDEFLATE_SUCCESS) return false;
    w = static_cast<int>(W);
    h = static_cast<int>(H);
    raw[stride * H] = raw[stride * H + 1] = raw[stride * H + 2] = raw[stride * H + 3] = 0;
    out = target->Take();
    const size_t rowBytes = stride - 1;
    std::vector<uint8_t> rowsBuf(2 * (rowBytes + 4), 0);
    uint8_t* prev = rowsBuf.data();  // zeros: the row above the first
    uint8_t* row = prev + rowBytes + 4;
    for (uint32_t y = 0; y < H; ++y) {
        if (!Unfilter(raw[y * stride], &raw[y * stride + 1], prev, row, rowBytes, bpp)) return false;
        uint8_t* o = &out[static_cast<size_t>(H - 1 - y) * W * 4];  // bottom-up
        if (bpp == 4) {
            std::memcpy(o, row, rowBytes);
        } else {
            uint32_t x = ExpandRgb(row, o, W);
            for (; x < W; ++x) {
                uint32_t v;
                std::memcpy(&v, row + 3 * x, 4);  // the fourth byte is replaced by alpha
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                v = (v & 0x00ffffffu) | 0xff000000u;
#else
                v = (v & 0xffffff00u) | 0xffu;
#endif
                std::memcpy(o + 4 * x, &v, 4);
            }
        }
        std::swap(prev, row);
        if (progress && ((y + 1) % 64 == 0 || y + 1 == H)) progress(out.data(), y + 1);
    }
    g_decodedPixels += static_cast<long>(w) * h;
    return true;
}

// Decodes a picture file to RGBA8 rows bottom-up; false and a message when it cannot.
bool DecodeFile(const std::string& file, int& w, int& h, std::vector<uint8_t>& out, std::string& error) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) {
        error = IMG_GetError();
        return false;
    }
    g_decodedPixels += static_cast<long>(raw->w) * raw->h;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    SDL_FreeSurface(raw);
    if (!s) {
        error = "cannot convert";
        return false;
    }
    w = s->w;
    h = s->h;
    out.resize(static_cast<size_t>(w) * h * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        // flip: surfaces are top-down, textures bottom-up
        const uint8_t* src = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        std::memcpy(&out[static_cast<size_t>(h - 1 - y) * w * 4], src, static_cast<size_t>(w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

// Width and height of a PNG that can be decoded later exactly as SDL_image
// would read it now: 8-bit RGB or RGBA, not interlaced, and no chunk before
// the image data that changes colours (gamma, profiles, palette,
// transparency). False for anything else, which is read at once as before.
bool DeferrablePng(const std::string& file, int& w, int& h, bool& opaque) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[33];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(b, kSignature, 8) != 0 || BigEndian(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    const uint32_t W = BigEndian(b + 16), H = BigEndian(b + 20);
    const int depth = b[24], colour = b[25], interlace = b[28];
    if (W == 0 || H == 0 || W > 1u << 16 || H > 1u << 16 || depth != 8 || (colour != 2 && colour != 6) || interlace != 0)
        return false;
    for (;;) {
        unsigned char c[8];
        if (!in.read(reinterpret_cast<char*>(c), sizeof c)) return false;
        const std::string type(reinterpret_cast<const char*>(c + 4), 4);
        if (type == "IDAT") break;
        if (type == "gAMA" || type == "iCCP" || type == "sRGB" || type == "cHRM" || type == "sBIT" ||
            type == "tRNS" || type == "PLTE")
            return false;
        if (!in.seekg(static_cast<std::streamoff>(BigEndian(c)) + 4, std::ios::cur)) return false;
    }
    w = static_cast<int>(W);
    h = static_cast<int>(H);
    opaque = colour == 2;  // RGB without tRNS: every pixel decodes with alpha 255
    return true;
}
}  // namespace

struct Texture::PendingDecode {
    std::string file, path;
    std::mutex m;
    std::condition_variable cv;
    enum class State { Queued, Running, Done } state = State::Queued;
    std::atomic<bool> aheadQueued{false};  // handed to the pool already
    bool ok = false;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    std::string error;

    // Runs the decoding unless another thread has taken it; true when it did.
    // also hears the quick path's progress too, on this thread.
    bool Run(const DecodeProgress& also = nullptr) {
        {
            std::lock_guard<std::mutex> lock(m);
            if (state != State::Queued) return false;
            state = State::Running;
        }
        int dw = 0, dh = 0;
        std::vector<uint8_t> out;
        std::string err;
        const bool quick = DecodePlainPngFast(file, dw, dh, out, [this, &also](const uint8_t* p, uint32_t finished) {
            {
                std::lock_guard<std::mutex> lock(m);
                streamBase = p;
                streamRows = static_cast<int>(finished);
            }
            cv.notify_all();
            if (also) also(p, finished);
        });
        const bool good = quick || DecodePng(file, dw, dh, out, err);
        {
            std::lock_guard<std::mutex> lock(m);
            if (!quick) streamBase = nullptr, streamRows = 0;  // rows handed out are not the final ones
            ok = good;
            w = dw;
            h = dh;
            pixels = std::move(out);
            error = std::move(err);
            state = State::Done;
        }
        cv.notify_all();
        return true;
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return state == State::Done; });
    }
    // Rows finished so far by the quick path (from the top of the picture).
    const uint8_t* streamBase = nullptr;
    int streamRows = 0;
};

namespace {
// Work done ahead on the pool for pictures about to be drawn, most urgent
// first: buffers a decoder is about to write, then the largest picture
// waiting (the longest decode decides when a first frame can be drawn).
// Every item queues one pool job; a job runs the most urgent item that
// nobody has taken yet.
class AheadQueue {
public:
    // run: does the item unless someone has, and says whether it did.
    using Item = std::function<bool()>;
    void Buffer(Item run) { Push(true, 0, std::move(run)); }
    void Decode(Item run, long pixels) { Push(false, pixels, std::move(run)); }

private:
    struct Entry {
        bool buffer;
        long pixels;
        Item run;
    };
    void Push(bool buffer, long pixels, Item run) {
        {
            std::lock_guard<std::mutex> lock(m_);
            items_.push_back({buffer, pixels, std::move(run)});
        }
        WorkerPool::QueueUserWorkItem([this] { RunOne(); });
    }
    void RunOne() {
        for (;;) {
            Item run;
            {
                std::lock_guard<std::mutex> lock(m_);
                if (items_.empty()) return;
                auto best = std::max_element(items_.begin(), items_.end(), [](const Entry& a, const Entry& b) {
                    return a.buffer != b.buffer ? b.buffer : a.pixels < b.pixels;
                });
                run = std::move(best->run);
                items_.erase(best);
            }
            if (run()) return;
        }
    }
    std::mutex m_;
    std::vector<Entry> items_;
};

AheadQueue& Ahead() {
    static AheadQueue* queue = new AheadQueue;  // pool jobs may outlive static destruction
    return *queue;
}

void QueueZeroFill(const std::shared_ptr<ZeroFilled>& buffer) {
    Ahead().Buffer([b = std::weak_ptr<ZeroFilled>(buffer)] {
        auto live = b.lock();
        return live && live->Run();
    });
}
}  // namespace

void Texture::ReleasePixels() const {
    if (file_.empty() || pending_ || version != 1 || pixels.empty()) return;
    std::vector<uint8_t>().swap(pixels);
    pending_ = std::make_shared<PendingDecode>();
    pending_->file = file_;
    pending_->path = name;
}

void Texture::EnsurePixels() const {
    if (!pending_) return;
    std::shared_ptr<PendingDecode> p = std::move(pending_);
    pending_.reset();
    if (!p->Run()) p->Wait();
    if (!p->ok) {
        Log::Error("unreadable picture \"" + p->path + "\": " + p->error);
        pixels.clear();
    } else if (p->w != width || p->h != height) {
        Log::Error("unreadable picture \"" + p->path + "\": its header and its pixels disagree on the size");
        pixels.clear();
    } else {
        pixels = std::move(p->pixels);
    }
}

bool Texture::StreamPixels(const std::function<void(int, int, const uint8_t*)>& upload) const {
    std::shared_ptr<PendingDecode> p = pending_;
    if (!p) return false;
    int handed = 0;
    const uint8_t* base = nullptr;
    bool whole = false;
    auto hand = [&](const uint8_t* rows, int finished) {
        const int first = height - finished;
        upload(first, finished - handed, rows + static_cast<size_t>(first) * width * 4);
        handed = finished;
    };
    // Not started yet: decode here, handing rows over between them.
    if (p->Run([&](const uint8_t* rows, uint32_t finished) {
            if (!base || base == rows) base = rows, hand(rows, static_cast<int>(finished));
        })) {
        std::lock_guard<std::mutex> lock(p->m);
        whole = p->ok && p->streamBase == base && handed == height && p->w == width && p->h == height;
    } else {
        std::unique_lock<std::mutex> lock(p->m);
        if (p->state != PendingDecode::State::Running) {
            lock.unlock();
            EnsurePixels();
            return false;
        }
        for (;;) {
            p->cv.wait(lock, [&] { return p->state == PendingDecode::State::Done || p->streamRows > handed; });
            if (p->streamBase && p->streamRows > handed && (!base || base == p->streamBase)) {
                base = p->streamBase;
                const int finished = p->streamRows;
                lock.unlock();
                // Finished rows are not written again; the decoder goes on below them.
                hand(base, finished);
                lock.lock();
                continue;
            }
            if (p->state == PendingDecode::State::Done) {
                whole = p->ok && p->streamBase == base && handed == height && p->w == width && p->h == height;
                break;
            }
        }
    }
    EnsurePixels();
    return whole && !pixels.empty();
}

void Texture::DecodeSoon() const {
    if (!pending_ || gpu::CurrentContext() == 0 || pending_->aheadQueued.exchange(true)) return;
    Ahead().Decode(
        [p = std::weak_ptr<PendingDecode>(pending_)] {
            auto live = p.lock();
            return live && live->Run();
        },
        static_cast<long>(width) * height);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, bool decodeAhead) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) {
        if (decodeAhead && it->second) it->second->DecodeSoon();
        return it->second;
    }
    auto file = Resources::Find(path, ".png");
    if (!file) {
        Log::Error("missing picture \"" + path + "\"");
        cache[path] = nullptr;  // one log line per picture, not per frame
        return nullptr;
    }
    int w = 0, h = 0;
    bool opaque = false;
    if (DeferrablePng(file->string(), w, h, opaque)) {
        auto t = std::make_shared<Texture>();
        t->width = w;
        t->height = h;
        t->format = TextureFormat::RGBA8;
        t->name = path;
        if (opaque) t->opaqueVersion = t->version;
        t->pending_ = std::make_shared<PendingDecode>();
        t->pending_->file = file->string();
        t->pending_->path = path;
        t->file_ = file->string();
        // With a GL context the picture will be drawn soon: decode it meanwhile.
        if (decodeAhead) t->DecodeSoon();
        cache[path] = t;
        return t;
    }
    // Anything else (or not a PNG by its header): read at once, as SDL_image reads it.
    std::vector<uint8_t> pixels;
    std::string error;
    if (!DecodeFile(file->string(), w, h, pixels, error)) {
        Log::Error("unreadable picture \"" + path + "\": " + error);
        cache[path] = nullptr;
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->name = path;
    t->pixels = std::move(pixels);
    cache[path] = t;
    return t;
}

std::shared_ptr<Texture> Texture::White() {
    auto& w = Slot().white;
    if (!w) {
        w = std::make_shared<Texture>(1, 1, TextureFormat::RGBA8);
        w->SetPixel(0, 0, 255, 255, 255, 255);
        w->name = "white";
        w->opaqueVersion = w->version;
    }
    return w;
}

void Texture::ClearCache() { Cache().clear(); }

long Texture::DecodedPixels() { return g_decodedPixels.load(); }

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> t, float ppu) {
    if (!t) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->w = static_cast<float>(t->width);
    s->h = static_cast<float>(t->height);
    s->pixelsPerUnit = ppu;
    s->name = t->name;
    s->texture = std::move(t);
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, float ppu, bool decodeAhead) {
    return FromTexture(Texture::Load(path, decodeAhead), ppu);
}

}  // namespace engine
