/* The drawing peer: a plain SDL2 program that replays a frame's draw list (written by tolvane_measure
 * capture-draw) with every texture made once, on the same kind of software target the game draws on.
 *
 *   tolvane_peer_draw DIR all N      every call as the game sends it today, N times (callgrind counts
 *                                    MeasuredWork)
 *   tolvane_peer_draw DIR skip N     the same but off-screen calls are skipped, and upright flipped copies
 *                                    come from textures mirrored once
 *   tolvane_peer_draw DIR window S   the skipping replay in a window for S seconds (memory, start-up)
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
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
static SDL_Texture** textures;    /* by id, as the game drew them */
static SDL_Texture** mirrored[4]; /* by flip bits and id, made on first use in skip mode */
/* Kept after upload because Mirrored reads its pixels from here and Draw needs the art's size to
   reflect source rectangles. */
static SDL_Surface** pixels;      /* the loaded art, for mirroring */

/* Returns 0 on an unopenable file, an unknown word, a short record or a missing or non-positive
   size, so callers can rely on a complete list. */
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
    if (callCount == capacity) {
      /* Doubling keeps the copying cheap: 256, 512, 1024. The array may move here, so the pointer
         to the new record is taken only afterwards. */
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
      /* The extra element keeps the request above zero bytes when the count is zero. */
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
    /* Ids index arrays directly, so the count is the highest id plus one: a list using only id 7
       gives 8. An untextured call's -1 adds nothing. */
    if (c->texture + 1 > textureCount) textureCount = c->texture + 1;
  }
  fclose(in);
  return width > 0 && height > 0;
}

/* Fills the id-indexed tables for one renderer. A missing image leaves its slots null, while a
   failed upload of a loaded one fails the whole run. */
static int MakeTextures(SDL_Renderer* renderer, const char* dir) {
  textures = calloc((size_t)textureCount + 1, sizeof *textures);
  pixels = calloc((size_t)textureCount + 1, sizeof *pixels);
  for (int f = 0; f < 4; ++f) mirrored[f] = calloc((size_t)textureCount + 1, sizeof **mirrored);
  for (int id = 0; id < textureCount; ++id) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%d.png", dir, id);
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) continue; /* an id no call uses */
    /* One fixed 32-bit layout lets Mirrored move whole pixels as Uint32 whatever format the PNG
       had. */
    pixels[id] = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    textures[id] = SDL_CreateTextureFromSurface(renderer, pixels[id]);
    if (!textures[id]) return 0;
  }
  return 1;
}

/* Builds the flipped copy on the first request for an id and flip pair and returns the cached
   texture from then on. Flip runs from 1 to 3: horizontal, vertical or both. */
static SDL_Texture* Mirrored(SDL_Renderer* renderer, int id, int flip) {
  if (mirrored[flip][id]) return mirrored[flip][id];
  SDL_Surface* s = pixels[id];
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < s->h; ++y) {
    /* Pitch counts bytes and may exceed the row's pixels, so rows are found through byte pointers.
       With a vertical flip and height 10, output row 0 reads row 9. */
    const Uint32* from =
        (const Uint32*)((const Uint8*)s->pixels + ((flip & SDL_FLIP_VERTICAL) ? s->h - 1 - y : y) * s->pitch);
    Uint32* to = (Uint32*)((Uint8*)out->pixels + y * out->pitch);
    for (int x = 0; x < s->w; ++x) to[x] = from[(flip & SDL_FLIP_HORIZONTAL) ? s->w - 1 - x : x];
  }
  mirrored[flip][id] = SDL_CreateTextureFromSurface(renderer, out);
  SDL_FreeSurface(out);
  return mirrored[flip][id];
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

static void Draw(SDL_Renderer* renderer, int skip) {
  for (int i = 0; i < callCount; ++i) {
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
        /* Same threshold as in OffScreen, so both agree on which copies are turned. */
        const int upright = fabs(c->angle) < 0.01;
        int flip = c->flip;
        SDL_Texture* t = textures[c->texture];
        /* A local copy, because reflecting it in the stored call would flip it back on the next
           frame. */
        SDL_Rect source = c->source;
        if (skip && upright && flip) {
          t = Mirrored(renderer, c->texture, flip);
          /* The region moves to the other side of the mirrored art: in art 100 wide, x 10 with
             width 20 becomes 70. A whole-texture copy needs no such change. */
          if (!c->whole && (flip & SDL_FLIP_HORIZONTAL)) source.x = pixels[c->texture]->w - source.x - source.w;
          if (!c->whole && (flip & SDL_FLIP_VERTICAL)) source.y = pixels[c->texture]->h - source.y - source.h;
          flip = 0;
        }
        /* Calls share textures, and these settings persist on the texture, so they are set again
           for each copy. */
        SDL_SetTextureBlendMode(t, (SDL_BlendMode)c->blend);
        SDL_SetTextureColorMod(t, c->colour[0], c->colour[1], c->colour[2]);
        SDL_SetTextureAlphaMod(t, c->colour[3]);
        const SDL_Rect* src = c->whole ? NULL : &source;
        if (upright && !flip)
          SDL_RenderCopyF(renderer, t, src, &c->target);
        else
          SDL_RenderCopyExF(renderer, t, src, &c->target, c->angle, &c->centre, (SDL_RendererFlip)flip);
        break;
      }
      case GEOMETRY: {
        SDL_Texture* t = c->texture >= 0 ? textures[c->texture] : NULL;
        if (t) {
          SDL_SetTextureBlendMode(t, (SDL_BlendMode)c->blend);
          /* Undoes the tint and alpha an earlier copy may have left on this texture; geometry
             carries its colours in its vertices. */
          SDL_SetTextureColorMod(t, 255, 255, 255);
          SDL_SetTextureAlphaMod(t, 255);
        }
        SDL_RenderGeometry(renderer, t, c->vertices, c->vertexCount, c->indices, c->indexCount);
        break;
      }
    }
  }
  /* SDL may queue draw commands until they are flushed, so presenting makes the rendering itself
     part of each frame's cost. */
  SDL_RenderPresent(renderer);
}

/* Everything callgrind counts happens in here. */
__attribute__((noinline)) void MeasuredWork(SDL_Renderer* renderer, int skip, int frames) {
  for (int i = 0; i < frames; ++i) Draw(renderer, skip);
}

static int Window(const char* dir, double seconds) {
  /* The game's own choice where there is no GPU: SDL's software renderer, presented without OpenGL. */
  if (access("/dev/dri", F_OK) != 0) {
    /* Hints must be in place before the window and renderer are created. */
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
  if (!renderer || !MakeTextures(renderer, dir)) return 1;
  /* The clock starts after the textures are loaded, so loading does not shorten the run. */
  const Uint64 end = SDL_GetTicks64() + (Uint64)(seconds * 1000.0);
  while (SDL_GetTicks64() < end) {
    SDL_Event e;
    /* Draining the queue keeps the window responsive; events are discarded, so only the time limit
       ends the loop. */
    while (SDL_PollEvent(&e)) {
    }
    Draw(renderer, 1);
    SDL_Delay(16);
  }
  SDL_Quit();
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 4 || !Load(argv[1])) {
    fprintf(stderr, "usage: %s DIR all|skip N | DIR window SECONDS (DIR from tolvane_measure capture-draw)\n", argv[0]);
    return 2;
  }
  if (strcmp(argv[2], "window") == 0) return Window(argv[1], atof(argv[3]));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : NULL;
  if (!renderer || !MakeTextures(renderer, argv[1])) return 1;
  const int skip = strcmp(argv[2], "skip") == 0;
  Draw(renderer, skip); /* mirrored textures made before the count, as the game's are */
  /* Zero, negative or non-numeric counts become one frame, which also keeps the division below
     valid. */
  const int frames = atoi(argv[3]) > 0 ? atoi(argv[3]) : 1;
  const Uint64 start = SDL_GetPerformanceCounter();
  MeasuredWork(renderer, skip, frames);
  const double ns = (double)(SDL_GetPerformanceCounter() - start) * 1e9 / (double)SDL_GetPerformanceFrequency();
  printf("ns per item %.0f\n", ns / frames);
  /* The surface is the renderer's own target, so it holds the last replayed frame. */
  if (getenv("PEER_PNG")) IMG_SavePNG(surface, getenv("PEER_PNG"));
  return 0;
}
