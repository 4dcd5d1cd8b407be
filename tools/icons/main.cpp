// Makes the hicolor icon tree from the character art: <out>/<N>x<N>/apps/<name>.png for every size, and
// <out>/scalable/apps/<name>.svg. Every icon keeps a clear border of kMargin of its side, so the arms
// that touch the art's edges are not cut off. With --page it makes the web page's icons instead (see
// PageIcons). It draws with SDL2_image, the rasteriser the game draws
// all its art with, so the icons look like the character on screen and the build needs nothing more.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr double kMargin = 0.06;

// How one icon is drawn: the art's clear border as a share of the side, on a transparent or an opaque
// background.
struct Look {
  double margin = kMargin;
  bool opaque = false;
};

// The page's sky, behind the icons that must not be transparent.
constexpr Uint8 kSky[3] = {0x7c, 0xc8, 0xf0};

std::string Read(const char* file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool MakeFolderFor(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  return !ec;
}

bool RenderPng(const std::string& svg, int size, const std::filesystem::path& file, Look look = {}) {
  const int inner = std::max(1, static_cast<int>(std::lround(size * (1.0 - 2.0 * look.margin))));
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* art = rw ? IMG_LoadSizedSVG_RW(rw, inner, inner) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!art) return false;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok = icon != nullptr;
  if (ok) {
    const Uint32 background =
        look.opaque ? SDL_MapRGBA(icon->format, kSky[0], kSky[1], kSky[2], 255) : SDL_MapRGBA(icon->format, 0, 0, 0, 0);
    SDL_FillRect(icon, nullptr, background);
    // Transparent: copy the art's own alpha; opaque: lay the art over the sky.
    SDL_SetSurfaceBlendMode(art, look.opaque ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_Rect at{(size - art->w) / 2, (size - art->h) / 2, art->w, art->h};
    ok = SDL_BlitSurface(art, nullptr, icon, &at) == 0 && MakeFolderFor(file) && IMG_SavePNG(icon, file.c_str()) == 0;
  }
  SDL_FreeSurface(icon);
  SDL_FreeSurface(art);
  return ok;
}

// The same art with its view box grown by the margin on every side.
bool WriteScalable(const std::string& svg, const std::filesystem::path& file) {
  static const std::regex root(R"(<svg\b[^>]*>)");
  static const std::regex viewBox(
      R"(viewBox\s*=\s*"\s*([-\d.eE]+)[\s,]+([-\d.eE]+)[\s,]+([\d.eE]+)[\s,]+([\d.eE]+)\s*")");
  static const std::regex size(R"(\s(width|height)\s*=\s*"[^"]*")");
  std::smatch tag, box;
  if (!std::regex_search(svg, tag, root)) return false;
  const std::string open = tag.str();
  if (!std::regex_search(open, box, viewBox)) return false;
  const double x = std::stod(box[1]), y = std::stod(box[2]), w = std::stod(box[3]), h = std::stod(box[4]);
  const double mx = w * kMargin / (1.0 - 2.0 * kMargin), my = h * kMargin / (1.0 - 2.0 * kMargin);
  std::ostringstream grown;
  grown << "viewBox=\"" << x - mx << ' ' << y - my << ' ' << w + 2 * mx << ' ' << h + 2 * my << "\" width=\""
        << w + 2 * mx << "\" height=\"" << h + 2 * my << '"';
  std::string newOpen = std::regex_replace(open, size, "");
  newOpen = std::regex_replace(newOpen, viewBox, grown.str());
  const std::string out = svg.substr(0, static_cast<std::size_t>(tag.position())) + newOpen +
                          svg.substr(static_cast<std::size_t>(tag.position() + tag.length()));
  if (!MakeFolderFor(file)) return false;
  std::ofstream(file, std::ios::binary) << out;
  return std::filesystem::file_size(file) == out.size();
}

bool ParseSize(std::string_view text, int& size) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  return error == std::errc() && end == text.data() + text.size() && size >= 1 && size <= 4096;
}

// The web page's icons: the favicon, the touch icon of home screens that fill transparency with black
// (opaque), the manifest's icons at 192 and 512 px, and its maskable one, whose art keeps inside the
// centre circle that launchers may cut it to.
int PageIcons(const char* art, const std::filesystem::path& out) {
  struct PageIcon {
    const char* file;
    int size;
    Look look;
  };
  const PageIcon icons[] = {{"icon-32.png", 32, {}},
                            {"icon-180.png", 180, {0.1, true}},
                            {"icon-192.png", 192, {}},
                            {"icon-512.png", 512, {}},
                            {"icon-maskable-512.png", 512, {0.2, true}}};
  const std::string svg = Read(art);
  for (const PageIcon& icon : icons) {
    if (!RenderPng(svg, icon.size, out / icon.file, icon.look)) {
      std::fprintf(stderr, "could not render %s into %s: %s\n", art, (out / icon.file).c_str(), IMG_GetError());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--page") return PageIcons(argv[2], argv[3]);
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: %s <square art.svg> <output folder> <icon name> <size>...\n"
                 "       %s --page <square art.svg> <output folder>\n",
                 argv[0], argv[0]);
    return 2;
  }
  const std::string svg = Read(argv[1]);
  const std::filesystem::path out = argv[2];
  const std::string name = argv[3];
  if (!WriteScalable(svg, out / "scalable" / "apps" / (name + ".svg"))) {
    std::fprintf(stderr, "%s: no readable <svg> element with a viewBox\n", argv[1]);
    return 1;
  }
  for (int i = 4; i < argc; ++i) {
    int size = 0;
    if (!ParseSize(argv[i], size)) {
      std::fprintf(stderr, "not an icon size: %s\n", argv[i]);
      return 2;
    }
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path file = out / folder / "apps" / (name + ".png");
    if (!RenderPng(svg, size, file)) {
      std::fprintf(stderr, "could not render %s at %d px into %s: %s\n", argv[1], size, file.c_str(), IMG_GetError());
      return 1;
    }
  }
  return 0;
}
