/* The drawing peer: a plain SDL2 program that replays the draw lists of one frame or of a run of live
 * frames (written by tolvane_measure capture-draw or capture-live) with every texture made once, on the
 * same kind of software target the game draws on. N frames are drawn, the captured ones in turn.
 *
 *   tolvane_peer_draw DIR all N       every call as the game sends it, without culling (callgrind counts
 *                                     MeasuredWork)
 *   tolvane_peer_draw DIR skip N      what a competent program does: off-screen calls skipped, upright
 *                                     flipped copies from textures mirrored once, tinted copies (labels)
 *                                     tinted as they are drawn, the ordinary way; each label rendered
 *                                     in white from the game's font (DIR/labels.txt) the first time its
 *                                     text and size are drawn, as a program that does not know its
 *                                     future texts must; each piece of art rasterised from its SVG file
 *                                     (DIR/sources.txt) the first time a raster size is needed and
 *                                     stretched to the drawn size, as a program drawing art at animated
 *                                     sizes must (the rasters the frames before made are made before
 *                                     the count: a plain program would hold them)
 *   tolvane_peer_draw DIR composed N  the same, but every tinted copy drawn from a texture composed once
 *                                     in its final colour and alpha, made when that colour is first drawn
 *                                     (a label's glyphs rendered once for its text and size, composed
 *                                     again for each new colour)
 *   tolvane_peer_draw DIR skip-art-handed N / composed-art-handed N
 *                                     the replays of the previous release, handed the art ready-made
 *   tolvane_peer_draw DIR skip-handed N / composed-handed N
 *                                     the replays of earlier releases, handed every label and the art
 *                                     ready-made
 *   tolvane_peer_draw DIR window S    the composed replay in a window for S seconds, its copies made
 *                                     beforehand and the loaded pixels then freed (memory)
 *   (with PEER_PNG=FILE the last frame drawn is saved as a PNG; with PEER_HASHES=FILE a hash of each
 *   frame drawn is written there, one a line, as tolvane_measure capture-live writes the game's)
 *   tolvane_peer_draw DIR first 0     start-up: a window on the renderer the game picks, the frame's art
 *                                     rasterised from its SVG files as it is drawn (DIR/sources.txt;
 *                                     labels and other textures loaded from their PNGs), the frame drawn
 *                                     and presented once, then exit
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Parses a text draw list into an array of calls, loads the numbered PNG art as textures, then
   replays the array through SDL. Loading comes first, since the list gives the target's size and
   the highest texture id, which size everything made afterwards. The calls, textures and mirrored
   copies sit in file-level state and stay there until the process ends. Both the timed software
   run and the window run draw through the same replay routine, which leaves the list unchanged so
   that each frame repeats the same work. */
enum Kind { CLEAR, COPY, FILL, GEOMETRY };

/* One record serves every kind, and fields a kind does not read from the list stay zero, except
   texture, which starts at -1 for none. The vertex and index arrays belong to the record. */
struct Call {
  enum Kind kind;
  int texture, whole, blend, flip, vertexCount, indexCount;
  SDL_Rect source;
  SDL_FRect target;
  double angle;
  SDL_FPoint centre;
  Uint8 colour[4];
  SDL_Vertex* vertices;
  int* indices;
};

static struct Call* calls;
static int callCount, width, height, textureCount;
static int* frameStarts; /* index of each frame's first call; frameStarts[frameCount] == callCount */
static int frameCount;
enum Mode { ALL, SKIP, COMPOSED };
static SDL_Texture** textures;    /* by id, as the game drew them */
static SDL_Texture** mirrored[4]; /* by flip bits and id, made on first use in skip mode */
static SDL_Surface** pixels;      /* the loaded art, for mirroring and composing */
/* Tinted copies composed once: the texture id, flip bits and colour they were made for. */
struct Composed {
  int id, flip;
  Uint8 colour[4];
  SDL_Texture* texture;
};
static struct Composed* composed;
static int composedCount, composedCapacity;
/* The labels among the textures (DIR/labels.txt): what to render from the font, and at which size. */
struct Label {
  int known, w, h, outline, scaled, size, wrap, align, spacing, outlinePx;
  char* text;
};
static struct Label* labels;
static TTF_Font *plainFont, *outlineFont; /* one face each, its size set per label */
static int renderLabels;                  /* labels rendered here, not loaded */
/* The art among the textures (DIR/sources.txt): its SVG file, its size and the raster it is stretched
 * from. Rasters are made once per file and size and kept. */
struct Art {
  int known, w, h, rw, rh;
  char* file;
};
struct Raster {
  int w, h;
  char* file;
  SDL_Surface* pixels;
};
static struct Art* arts;
static struct Raster* rasters;
static int rasterCount, rasterCapacity;
static int renderArt; /* art rasterised here, not loaded */

static int Load(const char* dir) {
  char path[4096];
  snprintf(path, sizeof path, "%s/list.txt", dir);
  FILE* in = fopen(path, "r");
  if (!in) return 0;
  char word[32];
  int capacity = 0;
  while (fscanf(in, "%31s", word) == 1) {
    if (strcmp(word, "size") == 0) {
      if (fscanf(in, "%d %d", &width, &height) != 2) return 0;
      continue;
    }
    if (strcmp(word, "frame") == 0) {
      frameStarts = realloc(frameStarts, sizeof *frameStarts * (size_t)(frameCount + 2));
      frameStarts[frameCount++] = callCount;
      continue;
    }
    if (callCount == capacity) {
      capacity = capacity ? capacity * 2 : 256;
      calls = realloc(calls, sizeof *calls * (size_t)capacity);
    }
    struct Call* c = &calls[callCount++];
    memset(c, 0, sizeof *c);
    c->texture = -1;
    int k[4] = {0, 0, 0, 0}, ok = 1;
    if (strcmp(word, "clear") == 0) {
      c->kind = CLEAR;
      ok = fscanf(in, "%d %d %d %d %d", &k[0], &k[1], &k[2], &k[3], &c->blend) == 5;
    } else if (strcmp(word, "fill") == 0) {
      c->kind = FILL;
      ok = fscanf(in, "%d %d %d %d %d %f %f %f %f", &k[0], &k[1], &k[2], &k[3], &c->blend, &c->target.x, &c->target.y,
                  &c->target.w, &c->target.h) == 9;
    } else if (strcmp(word, "copy") == 0) {
      c->kind = COPY;
      ok = fscanf(in, "%d %d %d %d %d %d %f %f %f %f %lf %f %f %d %d %d %d %d %d", &c->texture, &c->whole, &c->source.x,
                  &c->source.y, &c->source.w, &c->source.h, &c->target.x, &c->target.y, &c->target.w, &c->target.h,
                  &c->angle, &c->centre.x, &c->centre.y, &c->flip, &k[0], &k[1], &k[2], &k[3], &c->blend) == 19;
    } else if (strcmp(word, "geometry") == 0) {
      c->kind = GEOMETRY;
      ok = fscanf(in, "%d %d %d %d", &c->texture, &c->blend, &c->vertexCount, &c->indexCount) == 4;
      c->vertices = calloc((size_t)c->vertexCount + 1, sizeof *c->vertices);
      c->indices = calloc((size_t)c->indexCount + 1, sizeof *c->indices);
      for (int i = 0; ok && i < c->vertexCount; ++i) {
        SDL_Vertex* v = &c->vertices[i];
        int r, g, b, a;
        ok = fscanf(in, "%f %f %d %d %d %d %f %f", &v->position.x, &v->position.y, &r, &g, &b, &a, &v->tex_coord.x,
                    &v->tex_coord.y) == 8;
        v->color = (SDL_Color){(Uint8)r, (Uint8)g, (Uint8)b, (Uint8)a};
      }
      for (int i = 0; ok && i < c->indexCount; ++i) ok = fscanf(in, "%d", &c->indices[i]) == 1;
    } else {
      ok = 0;
    }
    if (!ok) return 0;
    for (int i = 0; i < 4; ++i) c->colour[i] = (Uint8)k[i];
    if (c->texture + 1 > textureCount) textureCount = c->texture + 1;
  }
  fclose(in);
  if (frameCount == 0) { /* one frame, written without a marker */
    frameStarts = calloc(2, sizeof *frameStarts);
    frameCount = 1;
  }
  frameStarts[frameCount] = callCount;
  return width > 0 && height > 0;
}

static int LoadLabels(const char* dir) {
  char path[4096];
  snprintf(path, sizeof path, "%s/labels.txt", dir);
  FILE* in = fopen(path, "r");
  if (!in) return 0;
  labels = calloc((size_t)textureCount + 1, sizeof *labels);
  char font[4096];
  int ok = fscanf(in, "font %4095s", font) == 1;
  struct Label l;
  int id = 0;
  size_t bytes = 0;
  while (ok && fscanf(in, " label %d %d %d %d %d %d %d %d %d %d %zu", &id, &l.w, &l.h, &l.outline, &l.scaled, &l.size,
                      &l.wrap, &l.align, &l.spacing, &l.outlinePx, &bytes) == 11) {
    if (fgetc(in) != '\n' || id < 0 || id >= textureCount) ok = 0;
    l.text = calloc(bytes + 1, 1);
    if (ok && fread(l.text, 1, bytes, in) != bytes) ok = 0;
    l.known = 1;
    if (ok) labels[id] = l;
  }
  fclose(in);
  if (!ok || TTF_Init() != 0) return 0;
  plainFont = TTF_OpenFont(font, 16);
  outlineFont = TTF_OpenFont(font, 16);
  return plainFont && outlineFont;
}

/* A label's glyphs in white from the font, on a canvas the size the game drew it at: the fill inset by
 * the outline, the outline from the corner, lines wrapped and aligned by SDL_ttf. */
static SDL_Surface* RenderLabel(const struct Label* l) {
  TTF_Font* f = l->outline ? outlineFont : plainFont;
  TTF_SetFontSize(f, l->size);
  if (l->outline) TTF_SetFontOutline(f, l->outlinePx);
  TTF_SetFontWrappedAlign(f, l->align);
  const SDL_Color white = {255, 255, 255, 255};
  /* Only a text that needs it is wrapped: one line that fits is rendered as it is. */
  int w = 0;
  const int oneLine =
      strchr(l->text, '\n') == NULL &&
      (l->wrap <= 0 || (TTF_SizeUTF8(f, l->text, &w, NULL) == 0 && w - 2 * l->outline * l->outlinePx <= l->wrap));
  SDL_Surface* glyphs = oneLine ? TTF_RenderUTF8_Blended(f, l->text, white)
                                : TTF_RenderUTF8_Blended_Wrapped(f, l->text, white, (Uint32)l->wrap);
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, l->w, l->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!canvas) return NULL;
  SDL_FillRect(canvas, NULL, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
  if (glyphs) {
    const int inset = l->outline ? 0 : l->outlinePx;
    SDL_Rect at = {inset, inset, 0, 0};
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(glyphs, NULL, canvas, &at);
    SDL_FreeSurface(glyphs);
  }
  return canvas;
}

/* The art file rasterised at `w` x `h`: the loader keeps the art's aspect, so it is stretched to that size. */
static SDL_Surface* Rasterise(const char* file, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(file, "rb");
  SDL_Surface* loaded = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : NULL;
  if (rw) SDL_RWclose(rw);
  SDL_Surface* out = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : NULL;
  SDL_FreeSurface(loaded);
  if (out && (out->w != w || out->h != h)) {
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (sized) SDL_SoftStretchLinear(out, NULL, sized, NULL);
    SDL_FreeSurface(out);
    out = sized;
  }
  return out;
}

/* A raster of `file` at `w` x `h` to keep, not made yet. */
static struct Raster* AddRaster(const char* file, int w, int h) {
  if (rasterCount == rasterCapacity) {
    rasterCapacity = rasterCapacity ? rasterCapacity * 2 : 64;
    rasters = realloc(rasters, sizeof *rasters * (size_t)rasterCapacity);
  }
  rasters[rasterCount] = (struct Raster){w, h, strdup(file), NULL};
  return &rasters[rasterCount++];
}

/* The kept raster of `file` at `w` x `h`, made now when it is not made yet. */
static SDL_Surface* RasterOf(const char* file, int w, int h) {
  struct Raster* r = NULL;
  for (int i = 0; i < rasterCount && !r; ++i)
    if (rasters[i].w == w && rasters[i].h == h && strcmp(rasters[i].file, file) == 0) r = &rasters[i];
  if (!r) r = AddRaster(file, w, h);
  if (!r->pixels) r->pixels = Rasterise(file, w, h);
  return r->pixels;
}

/* A texture's art: its raster, or the raster stretched to the drawn size. */
static SDL_Surface* ArtPixels(const struct Art* a) {
  SDL_Surface* raster = RasterOf(a->file, a->rw, a->rh);
  if (!raster) return NULL;
  if (raster->w == a->w && raster->h == a->h) {
    ++raster->refcount; /* shared with the kept raster */
    return raster;
  }
  SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (sized && SDL_SoftStretchLinear(raster, NULL, sized, NULL) != 0) {
    SDL_FreeSurface(sized);
    sized = NULL;
  }
  return sized;
}

/* DIR/sources.txt: where each texture of art came from, and the rasters kept from the frames before (listed
 * now, made by MakeKeptRasters). */
static int LoadSources(const char* dir) {
  char path[4096];
  snprintf(path, sizeof path, "%s/sources.txt", dir);
  FILE* in = fopen(path, "r");
  if (!in) return 0;
  arts = calloc((size_t)textureCount + 1, sizeof *arts);
  char word[16];
  int ok = 1;
  while (ok && fscanf(in, "%15s", word) == 1) {
    struct Art a = {1, 0, 0, 0, 0, NULL};
    int id = -1;
    if (strcmp(word, "art") == 0)
      ok = fscanf(in, "%d %d %d %d %d %4095s", &id, &a.w, &a.h, &a.rw, &a.rh, path) == 6;
    else if (strcmp(word, "kept") == 0)
      ok = fscanf(in, "%d %d %4095s", &a.rw, &a.rh, path) == 3;
    else
      ok = 0;
    if (!ok) break;
    if (strcmp(word, "kept") == 0) {
      AddRaster(path, a.rw, a.rh);
    } else if (id >= 0 && id < textureCount) {
      a.file = strdup(path);
      arts[id] = a;
    }
  }
  fclose(in);
  return ok;
}

/* The rasters a plain program that drew the frames before would hold. */
static void MakeKeptRasters(void) {
  for (int i = 0; i < rasterCount; ++i)
    if (!rasters[i].pixels) rasters[i].pixels = Rasterise(rasters[i].file, rasters[i].w, rasters[i].h);
}

/* The texture's pixels: a label's rendered, or art's rasterised, now when first needed, when the peer
 * makes its own. */
static SDL_Surface* Pixels(SDL_Renderer* renderer, int id) {
  if (!pixels[id] && renderLabels && labels[id].known) pixels[id] = RenderLabel(&labels[id]);
  if (!pixels[id] && renderArt && arts[id].known) pixels[id] = ArtPixels(&arts[id]);
  return pixels[id];
}

/* The texture as drawn untinted or tinted at the draw; a rendered label's made only when drawn so. */
static SDL_Texture* Texture(SDL_Renderer* renderer, int id) {
  if (!textures[id] && Pixels(renderer, id)) {
    textures[id] = SDL_CreateTextureFromSurface(renderer, pixels[id]);
    if (textures[id] && renderLabels && labels[id].scaled) SDL_SetTextureScaleMode(textures[id], SDL_ScaleModeLinear);
  }
  return textures[id];
}

/* Every texture the peer is handed, loaded from its PNG; labels and art it makes itself wait for their
 * first draw. */
static int MakeTextures(SDL_Renderer* renderer, const char* dir) {
  textures = calloc((size_t)textureCount + 1, sizeof *textures);
  pixels = calloc((size_t)textureCount + 1, sizeof *pixels);
  for (int f = 0; f < 4; ++f) mirrored[f] = calloc((size_t)textureCount + 1, sizeof **mirrored);
  for (int id = 0; id < textureCount; ++id) {
    if ((renderLabels && labels[id].known) || (renderArt && arts[id].known)) continue;
    char path[4096];
    snprintf(path, sizeof path, "%s/%d.png", dir, id);
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) continue; /* an id no call uses */
    pixels[id] = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    textures[id] = SDL_CreateTextureFromSurface(renderer, pixels[id]);
    if (!textures[id]) return 0;
  }
  return 1;
}

/* The art's pixels flipped, and with a colour and alpha applied as SDL's modulation does (x * mod / 255). */
static SDL_Surface* Converted(int id, int flip, const Uint8* colour) {
  SDL_Surface* s = pixels[id];
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
  const Uint32 r = colour ? colour[0] : 255, g = colour ? colour[1] : 255, b = colour ? colour[2] : 255,
               a = colour ? colour[3] : 255;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* from =
        (const Uint32*)((const Uint8*)s->pixels + ((flip & SDL_FLIP_VERTICAL) ? s->h - 1 - y : y) * s->pitch);
    Uint32* to = (Uint32*)((Uint8*)out->pixels + y * out->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = from[(flip & SDL_FLIP_HORIZONTAL) ? s->w - 1 - x : x];
      to[x] = (((p >> 24) * a / 255) << 24) | ((((p >> 16) & 0xff) * r / 255) << 16) |
              ((((p >> 8) & 0xff) * g / 255) << 8) | ((p & 0xff) * b / 255);
    }
  }
  return out;
}

static SDL_Texture* Mirrored(SDL_Renderer* renderer, int id, int flip) {
  if (mirrored[flip][id]) return mirrored[flip][id];
  if (!Pixels(renderer, id)) return NULL;
  SDL_Surface* out = Converted(id, flip, NULL);
  mirrored[flip][id] = SDL_CreateTextureFromSurface(renderer, out);
  SDL_FreeSurface(out);
  return mirrored[flip][id];
}

static int Tinted(const Uint8* colour) {
  return colour[0] != 255 || colour[1] != 255 || colour[2] != 255 || colour[3] != 255;
}

static SDL_Texture* Composed(SDL_Renderer* renderer, int id, int flip, const Uint8* colour) {
  for (int i = 0; i < composedCount; ++i)
    if (composed[i].id == id && composed[i].flip == flip && memcmp(composed[i].colour, colour, 4) == 0)
      return composed[i].texture;
  if (!Pixels(renderer, id)) return NULL;
  if (composedCount == composedCapacity) {
    composedCapacity = composedCapacity ? composedCapacity * 2 : 64;
    composed = realloc(composed, sizeof *composed * (size_t)composedCapacity);
  }
  struct Composed* c = &composed[composedCount++];
  c->id = id;
  c->flip = flip;
  memcpy(c->colour, colour, 4);
  SDL_Surface* out = Converted(id, flip, colour);
  c->texture = SDL_CreateTextureFromSurface(renderer, out);
  SDL_FreeSurface(out);
  if (c->texture && renderLabels && labels[id].scaled) SDL_SetTextureScaleMode(c->texture, SDL_ScaleModeLinear);
  return c->texture;
}

/* Tests a bounding box that may be too large but not too small, so a call that could touch the
   target is kept. */
static int OffScreen(const struct Call* c) {
  SDL_FRect r = c->target;
  if (c->kind == GEOMETRY) {
    /* The inverted start values shrink to the vertices' box. With no vertices they remain, the
       right edge comes out far below zero, and the call counts as off-screen. */
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < c->vertexCount; ++i) {
      const SDL_FPoint p = c->vertices[i].position;
      x0 = fminf(x0, p.x), y0 = fminf(y0, p.y), x1 = fmaxf(x1, p.x), y1 = fmaxf(y1, p.y);
    }
    r = (SDL_FRect){x0, y0, x1 - x0, y1 - y0};
  } else if (c->kind == COPY && fabs(c->angle) >= 0.01) {
    /* A turned corner lies no further from the pivot than the diagonal, which is below width plus
       height: for 30 by 40, 50 against a margin of 70. */
    const float reach = r.w + r.h; /* any turn about a point inside */
    r = (SDL_FRect){r.x - reach, r.y - reach, r.w + 2 * reach, r.h + 2 * reach};
  } else if (c->kind == CLEAR) {
    /* A clear has an all-zero target, which the edge test below would wrongly drop. */
    return 0;
  }
  /* Merely touching an edge counts as outside: x -50 with width 50 ends at 0 and covers no pixel. */
  return r.x + r.w <= 0 || r.y + r.h <= 0 || r.x >= (float)width || r.y >= (float)height;
}

static void Draw(SDL_Renderer* renderer, enum Mode mode, int frame) {
  const int skip = mode != ALL;
  for (int i = frameStarts[frame]; i < frameStarts[frame + 1]; ++i) {
    const struct Call* c = &calls[i];
    if (skip && OffScreen(c)) continue;
    switch (c->kind) {
      case CLEAR:
      case FILL:
        SDL_SetRenderDrawBlendMode(renderer, (SDL_BlendMode)c->blend);
        SDL_SetRenderDrawColor(renderer, c->colour[0], c->colour[1], c->colour[2], c->colour[3]);
        if (c->kind == CLEAR)
          SDL_RenderClear(renderer);
        else
          SDL_RenderFillRectF(renderer, &c->target);
        break;
      case COPY: {
        const int upright = fabs(c->angle) < 0.01;
        int flip = c->flip;
        SDL_Rect source = c->source;
        const int tinted = mode == COMPOSED && Tinted(c->colour);
        SDL_Texture* t = tinted ? NULL : Texture(renderer, c->texture);
        if (skip && upright && flip) {
          const SDL_Surface* s = Pixels(renderer, c->texture);
          const int w = s ? s->w : 0, h = s ? s->h : 0;
          t = tinted ? Composed(renderer, c->texture, flip, c->colour) : Mirrored(renderer, c->texture, flip);
          if (!c->whole && (flip & SDL_FLIP_HORIZONTAL)) source.x = w - source.x - source.w;
          if (!c->whole && (flip & SDL_FLIP_VERTICAL)) source.y = h - source.y - source.h;
          flip = 0;
        } else if (tinted) {
          t = Composed(renderer, c->texture, 0, c->colour);
        }
        static const Uint8 plain[4] = {255, 255, 255, 255};
        const Uint8* k = tinted ? plain : c->colour;
        SDL_SetTextureBlendMode(t, (SDL_BlendMode)c->blend);
        SDL_SetTextureColorMod(t, k[0], k[1], k[2]);
        SDL_SetTextureAlphaMod(t, k[3]);
        const SDL_Rect* src = c->whole ? NULL : &source;
        if (upright && !flip)
          SDL_RenderCopyF(renderer, t, src, &c->target);
        else
          SDL_RenderCopyExF(renderer, t, src, &c->target, c->angle, &c->centre, (SDL_RendererFlip)flip);
        break;
      }
      case GEOMETRY: {
        SDL_Texture* t = c->texture >= 0 ? Texture(renderer, c->texture) : NULL;
        if (t) {
          SDL_SetTextureBlendMode(t, (SDL_BlendMode)c->blend);
          SDL_SetTextureColorMod(t, 255, 255, 255);
          SDL_SetTextureAlphaMod(t, 255);
        }
        SDL_RenderGeometry(renderer, t, c->vertices, c->vertexCount, c->indices, c->indexCount);
        break;
      }
    }
  }
  SDL_RenderPresent(renderer);
}

/* Where each drawn frame's hash goes, when asked for (PEER_HASHES=FILE), and the picture it is taken of. */
static FILE* hashes;
static const SDL_Surface* picture;

/* FNV-1a over the picture's pixels, as tolvane_measure hashes the game's. */
static void WriteHash(void) {
  Uint64 hash = 14695981039346656037ull;
  for (int y = 0; y < picture->h; ++y) {
    const Uint8* row = (const Uint8*)picture->pixels + y * picture->pitch;
    for (int x = 0; x < picture->w * 4; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
  }
  fprintf(hashes, "%016llx\n", (unsigned long long)hash);
}

/* Everything callgrind counts happens in here. */
__attribute__((noinline)) void MeasuredWork(SDL_Renderer* renderer, enum Mode mode, int frames) {
  for (int i = 0; i < frames; ++i) {
    Draw(renderer, mode, i % frameCount);
    if (hashes) WriteHash();
  }
}

/* Every mirrored and composed copy the replay uses, made now; the loaded pixels are then let go, as a
 * program that keeps only its textures does. */
static void MakeCopiesAndFreePixels(SDL_Renderer* renderer) {
  for (int i = 0; i < callCount; ++i) {
    const struct Call* c = &calls[i];
    if (c->kind != COPY) continue;
    const int flip = fabs(c->angle) < 0.01 ? c->flip : 0;
    if (Tinted(c->colour))
      Composed(renderer, c->texture, flip, c->colour);
    else if (flip)
      Mirrored(renderer, c->texture, flip);
  }
  for (int id = 0; id < textureCount; ++id) {
    SDL_FreeSurface(pixels[id]);
    pixels[id] = NULL;
  }
}

static int Window(const char* dir, double seconds, int first) {
  /* The game's own choice where there is no GPU: SDL's software renderer, presented without OpenGL. */
  if (access("/dev/dri", F_OK) != 0) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
  renderArt = first;
  if (first && !LoadSources(dir)) return 1;
  if (!renderer || !MakeTextures(renderer, dir)) return 1;
  if (first) {
    Draw(renderer, COMPOSED, 0);
    SDL_Quit();
    return 0;
  }
  MakeCopiesAndFreePixels(renderer);
  const Uint64 end = SDL_GetTicks64() + (Uint64)(seconds * 1000.0);
  for (int frame = 0; SDL_GetTicks64() < end; frame = (frame + 1) % frameCount) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    Draw(renderer, COMPOSED, frame);
    SDL_Delay(16);
  }
  SDL_Quit();
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 4 || !Load(argv[1])) {
    fprintf(stderr,
            "usage: %s DIR all|skip|composed|skip-art-handed|composed-art-handed|skip-handed|composed-handed N | DIR "
            "window SECONDS | DIR first 0 (DIR "
            "from tolvane_measure "
            "capture-draw)\n",
            argv[0]);
    return 2;
  }
  if (strcmp(argv[2], "window") == 0 || strcmp(argv[2], "first") == 0)
    return Window(argv[1], atof(argv[3]), strcmp(argv[2], "first") == 0);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : NULL;
  const char* m = argv[2];
  const enum Mode mode = strncmp(m, "skip", 4) == 0 ? SKIP : strncmp(m, "composed", 8) == 0 ? COMPOSED : ALL;
  const int artHanded = strstr(m, "-handed") != NULL;
  renderLabels = mode != ALL && (!artHanded || strstr(m, "-art-handed") != NULL);
  renderArt = mode != ALL && !artHanded;
  if (renderLabels && !LoadLabels(argv[1])) {
    fprintf(stderr, "%s: no labels to render in %s/labels.txt (from tolvane_measure capture-live)\n", argv[0], argv[1]);
    return 1;
  }
  if (renderArt && !LoadSources(argv[1])) {
    fprintf(stderr, "%s: no art to rasterise in %s/sources.txt (from tolvane_measure capture-live)\n", argv[0],
            argv[1]);
    return 1;
  }
  if (!renderer || !MakeTextures(renderer, argv[1])) return 1;
  MakeKeptRasters();
  /* One frame: its copies made before the count, as the game's are. Live frames: made as they come. */
  if (frameCount == 1) Draw(renderer, mode, 0);
  const int frames = atoi(argv[3]) > 0 ? atoi(argv[3]) : 1;
  picture = surface;
  hashes = getenv("PEER_HASHES") ? fopen(getenv("PEER_HASHES"), "w") : NULL;
  const Uint64 start = SDL_GetPerformanceCounter();
  MeasuredWork(renderer, mode, frames);
  if (hashes) fclose(hashes);
  const double ns = (double)(SDL_GetPerformanceCounter() - start) * 1e9 / (double)SDL_GetPerformanceFrequency();
  printf("ns per item %.0f\n", ns / frames);
  if (getenv("PEER_PNG")) IMG_SavePNG(surface, getenv("PEER_PNG"));
  return 0;
}
