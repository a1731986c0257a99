// The terminal display's pictures, through chafa.

#include "gfx/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "gfx/framebuffer.h"

namespace {

constexpr int ink_rgb = 0x000000;
constexpr int paper_rgb = 0xFFFFFF;
// A cell's size when the terminal does not say (pixel forms only).
constexpr int usual_cell_width = 10, usual_cell_height = 20;
// Braille patterns: dots of a cell.
constexpr int dots_across = 2, dots_down = 4;
// The pixels of a cell that chafa looks at: the picture is handed over at
// that size, each dot a block of them, so chafa does not resample it (its
// filtering would spread a dot into the next cell).
constexpr int cell_pixels = 8;
constexpr gunichar blank_braille = 0x2800;

// A pixel region of a bitmap: left column, top row (rows count from the
// bottom), width and height in pixels.
struct region {
  int left, top, width, height;
};

// RGBA pixels, rows from the top.
struct rgba_image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  void resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0xFF);  // opaque paper
  }
  void put(int x, int y, bool ink) {
    uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    const uint8_t v = ink ? 0 : 0xFF;
    p[0] = p[1] = p[2] = v;
    p[3] = 0xFF;
  }
};

// The boxes of the windows shown as text over a part of the picture: their
// pixels are left out of it (each window's own characters and outline are
// drawn as text, however its box and the text's cells line up).
using covering = std::span<const fg_box>;

bool covered(covering over, int x, int y) {
  return std::any_of(over.begin(), over.end(), [&](const fg_box& f) { return f.contains(x, y); });
}

// The region shrunk to w x h dots, rows from the top: a dot is ink where
// any pixel of the region under it is, unless a box of `over` covers that
// pixel. `ink(u, v)` is told of each ink dot.
template <typename F>
void pool_dots(const fg_bitmap& b, const region& r, int w, int h, covering over, F ink) {
  for (int v = 0; v < h; ++v) {
    const int y0 = r.top - static_cast<int>(static_cast<long long>(v) * r.height / h);
    const int y1 = r.top - static_cast<int>((static_cast<long long>(v) + 1) * r.height / h - 1);
    for (int u = 0; u < w; ++u) {
      const int x0 = r.left + static_cast<int>(static_cast<long long>(u) * r.width / w);
      const int x1 = r.left + static_cast<int>((static_cast<long long>(u) + 1) * r.width / w - 1);
      bool any = false;
      for (int y = y0; y >= y1 && !any; --y)
        for (int x = x0; x <= x1 && !any; ++x) any = b.get(x, y) && !covered(over, x, y);
      if (any) ink(u, v);
    }
  }
}

// The same dots in an image made before, each a block of `scale` x
// `scale_down` pixels, the first at (left, top).
void pool_into(const fg_bitmap& b, const region& r, int w, int h, rgba_image& out, int scale, int scale_down,
               int left, int top, covering over = {}) {
  pool_dots(b, r, w, h, over, [&](int u, int v) {
    for (int dy = 0; dy < scale_down; ++dy)
      for (int dx = 0; dx < scale; ++dx) out.put(left + u * scale + dx, top + v * scale_down + dy, true);
  });
}

void pool(const fg_bitmap& b, const region& r, int w, int h, rgba_image& out) {
  out.resize(w, h);
  pool_into(b, r, w, h, out, 1, 1, 0, 0);
}

// The region as symbols: cols x rows cells of braille dots, at cell (col,
// row) of an image of cells made before.
void pool_cells(const fg_bitmap& b, const region& r, int cols, int rows, rgba_image& out, covering over, int col = 0,
                int row = 0) {
  pool_into(b, r, cols * dots_across, rows * dots_down, out, cell_pixels / dots_across, cell_pixels / dots_down,
            col * cell_pixels, row * cell_pixels, over);
}

// The bitmap enlarged by a whole factor, at the top left of a paper image of
// w x h pixels.
void enlarge(const fg_bitmap& b, int factor, int w, int h, rgba_image& out) {
  out.resize(w, h);
  for (int y = 0; y < b.height() && y * factor < h; ++y)
    for (int x = 0; x < b.width() && x * factor < w; ++x) {
      if (!b.get(x, b.height() - 1 - y)) continue;
      for (int dy = 0; dy < factor && y * factor + dy < h; ++dy)
        for (int dx = 0; dx < factor && x * factor + dx < w; ++dx) out.put(x * factor + dx, y * factor + dy, true);
    }
}

struct canvas_deleter {
  void operator()(ChafaCanvas* c) const { chafa_canvas_unref(c); }
};
using canvas_ptr = std::unique_ptr<ChafaCanvas, canvas_deleter>;

ChafaCanvasMode canvas_mode(fg_colour_depth c) {
  switch (c) {
    case fg_colour_depth::direct: return CHAFA_CANVAS_MODE_TRUECOLOR;
    case fg_colour_depth::indexed256: return CHAFA_CANVAS_MODE_INDEXED_240;
    case fg_colour_depth::sixteen: return CHAFA_CANVAS_MODE_INDEXED_16;
    case fg_colour_depth::none: break;
  }
  return CHAFA_CANVAS_MODE_FGBG;
}

int nearer_of_ink_and_paper(int rgb) {
  if (rgb < 0) return paper_rgb;
  const int luma = ((rgb >> 16 & 0xFF) * 3 + (rgb >> 8 & 0xFF) * 6 + (rgb & 0xFF)) / 10;
  return luma < 0x80 ? ink_rgb : paper_rgb;
}

}  // namespace

struct fg_terminal_painter::impl {
  fg_picture_form form;
  fg_colour_depth colours;
  bool utf8;
  ChafaSymbolMap* symbols = nullptr;
  ChafaTermInfo* term = nullptr;
  // Canvases by size (cells across, down, and for pixel forms the cell's
  // pixels), made once.
  std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, canvas_ptr> canvases;
  rgba_image image;

  impl(fg_picture_form f, fg_colour_depth c, bool u) : form(f), colours(c), utf8(u) {
    symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols, utf8 ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BRAILLE | CHAFA_SYMBOL_TAG_SPACE)
                                               : CHAFA_SYMBOL_TAG_ASCII);
    // Every sequence chafa knows, whatever the terminal was detected as:
    // the choice of form and colours has been made already.
    term = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  }
  ~impl() {
    canvases.clear();
    chafa_term_info_unref(term);
    chafa_symbol_map_unref(symbols);
  }

  bool colour() const { return form == fg_picture_form::symbols && colours != fg_colour_depth::none; }

  ChafaCanvas* canvas(int cols, int rows, int cell_w = 0, int cell_h = 0) {
    auto key = std::make_pair(std::make_pair(cols, rows), std::make_pair(cell_w, cell_h));
    auto found = canvases.find(key);
    if (found != canvases.end()) return found->second.get();
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, cols, rows);
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    // What the terminal shows as the foreground is ink.
    chafa_canvas_config_set_fg_color(config, ink_rgb);
    chafa_canvas_config_set_bg_color(config, paper_rgb);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_work_factor(config, 0.0f);
    switch (form) {
      case fg_picture_form::symbols:
        chafa_canvas_config_set_canvas_mode(config, canvas_mode(colours));
        chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
        break;
      case fg_picture_form::sixel:
        chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);  // a palette of exactly ink and paper
        chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
        chafa_canvas_config_set_cell_geometry(config, cell_w, cell_h);
        break;
      case fg_picture_form::kitty:
        chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
        chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_KITTY);
        chafa_canvas_config_set_cell_geometry(config, cell_w, cell_h);
        break;
    }
    ChafaCanvas* c = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    // A canvas never drawn prints blank, whatever its cells were set to.
    rgba_image paper;
    paper.resize(1, 1);
    draw(c, paper);
    canvases.emplace(key, canvas_ptr(c));
    return c;
  }

  void draw(ChafaCanvas* c, const rgba_image& im) {
    chafa_canvas_draw_all_pixels(c, CHAFA_PIXEL_RGBA8_UNASSOCIATED, im.pixels.data(), im.width, im.height,
                                 im.width * 4);
  }

  std::string print(ChafaCanvas* c) {
    GString* s = chafa_canvas_print(c, term);
    std::string out(s->str, s->len);
    g_string_free(s, TRUE);
    return out;
  }

  std::string cursor_to(int col, int row) {
    gchar buf[CHAFA_TERM_SEQ_LENGTH_MAX + 1];
    gchar* end = chafa_term_info_emit_cursor_to_pos(term, buf, static_cast<guint>(col), static_cast<guint>(row));
    return std::string(buf, static_cast<size_t>(end - buf));
  }

  // One cell of the terminal: a character in ink on paper.
  void put(ChafaCanvas* c, int col, int row, gunichar ch, int cols, int rows) {
    if (col < 0 || row < 0 || col >= cols || row >= rows) return;
    chafa_canvas_set_char_at(c, col, row, ch);
    if (colour()) chafa_canvas_set_colors_at(c, col, row, ink_rgb, paper_rgb);
  }

  // Copies the cells of `from` (cols x rows) into `to` at (col, row), in ink
  // and paper only.
  void copy(ChafaCanvas* from, int cols, int rows, ChafaCanvas* to, int col, int row, int to_cols, int to_rows) {
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < cols; ++x) {
        const int tx = col + x, ty = row + y;
        if (tx < 0 || ty < 0 || tx >= to_cols || ty >= to_rows) continue;
        const gunichar c = chafa_canvas_get_char_at(from, x, y);
        chafa_canvas_set_char_at(to, tx, ty, c == blank_braille ? ' ' : c);  // a blank reads as one
        if (colour()) {
          gint fg = 0, bg = 0;
          chafa_canvas_get_colors_at(from, x, y, &fg, &bg);
          // A blank shows no foreground: ink, as text has, so that a line of
          // words is written without a colour change between them.
          const bool blank = c == blank_braille || c == ' ';
          chafa_canvas_set_colors_at(to, tx, ty, blank ? ink_rgb : nearer_of_ink_and_paper(fg),
                                     nearer_of_ink_and_paper(bg));
        }
      }
  }

  // The region as braille patterns in cols x rows cells of the canvas from
  // (col, row): each of a cell's eight dots is ink where any pixel under it
  // is. The picture is exact at that size, so the pattern is found directly
  // rather than by chafa's search over shapes (a large terminal would take
  // it tens of milliseconds).
  void braille(const fg_bitmap& b, const region& r, int cols, int rows, covering over, ChafaCanvas* to, int col,
               int row, const fg_terminal_shape& s) {
    // Bit of each dot, by its place in the cell (across, down).
    static constexpr int bit[dots_down][dots_across] = {{0, 3}, {1, 4}, {2, 5}, {6, 7}};
    std::vector<uint8_t> dots(static_cast<size_t>(cols) * rows, 0);
    pool_dots(b, r, cols * dots_across, rows * dots_down, over, [&](int u, int v) {
      dots[static_cast<size_t>(v / dots_down) * cols + u / dots_across] |= 1 << bit[v % dots_down][u % dots_across];
    });
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < cols; ++x) {
        const uint8_t d = dots[static_cast<size_t>(y) * cols + x];
        put(to, col + x, row + y, d ? blank_braille + d : ' ', s.cols, s.rows);
      }
  }

  struct picture_cells {
    int cols, rows, left, top;
  };
  picture_cells fit(const fg_bitmap& b, const fg_terminal_shape& s) const {
    gint cols = s.cols, rows = s.rows;
    const float font_ratio = s.cell_width > 0 && s.cell_height > 0
                                 ? static_cast<float>(s.cell_width) / static_cast<float>(s.cell_height)
                                 : 0.5f;
    chafa_calc_canvas_geometry(b.width(), b.height(), &cols, &rows, font_ratio, TRUE, FALSE);
    cols = std::clamp(cols, 1, s.cols);
    rows = std::clamp(rows, 1, s.rows);
    return {cols, rows, (s.cols - cols) / 2, (s.rows - rows) / 2};
  }

  fg_frame_place place(const fg_display& d, const fg_bitmap& b, const fg_box& f, const fg_terminal_shape& s) const {
    const picture_cells p = fit(b, s);
    const int cw = std::max(1, d.char_width), ch = std::max(1, d.char_height);
    fg_frame_place at;
    // The cells inside: all but the first column and the last row, which
    // hold the outline (a window of one row has its text there).
    at.cols = std::max((f.right - f.left) / cw - 1, 1) + 2;
    at.rows = std::max((f.top - f.bottom) / ch - 1, 1) + 2;
    const long long cx = (static_cast<long long>(f.left) + f.right) / 2;
    const long long cy = (static_cast<long long>(f.bottom) + f.top) / 2;
    const int centre_col = p.left + static_cast<int>(cx * p.cols / std::max(1, b.width()));
    const int centre_row = p.top + static_cast<int>((b.height() - 1 - cy) * p.rows / std::max(1, b.height()));
    at.col = std::clamp(centre_col - at.cols / 2, 0, std::max(0, s.cols - at.cols));
    at.row = std::clamp(centre_row - at.rows / 2, 0, std::max(0, s.rows - at.rows));
    return at;
  }

  std::string symbols_picture(const fg_display& d, const fg_bitmap& b, const fg_terminal_shape& s) {
    const picture_cells p = fit(b, s);
    // The windows, in the order they were first written: the latest on top.
    // Each shows as its text frame, so its pixels are left out of the
    // picture, and those of the windows over it out of its inside.
    std::vector<fg_box> frames, boxes;
    for (const fg_text_cell& t : d.text)
      if (std::find(frames.begin(), frames.end(), t.frame) == frames.end()) {
        frames.push_back(t.frame);
        boxes.push_back(fg_normal_box(t.frame));
      }

    // The whole terminal: the picture on paper.
    ChafaCanvas* whole = canvas(s.cols, s.rows);
    if (utf8) {
      for (int y = 0; y < s.rows; ++y)
        for (int x = 0; x < s.cols; ++x) put(whole, x, y, ' ', s.cols, s.rows);
      braille(b, {0, b.height() - 1, b.width(), b.height()}, p.cols, p.rows, boxes, whole, p.left, p.top, s);
    } else {
      image.resize(s.cols * cell_pixels, s.rows * cell_pixels);
      pool_cells(b, {0, b.height() - 1, b.width(), b.height()}, p.cols, p.rows, image, boxes, p.left, p.top);
      draw(whole, image);
      copy(whole, s.cols, s.rows, whole, 0, 0, s.cols, s.rows);  // ink and paper only
    }

    const int cw = std::max(1, d.char_width), ch = std::max(1, d.char_height);
    for (size_t i = 0; i < frames.size(); ++i) {
      const fg_box& f = frames[i];
      const covering over = covering(boxes).subspan(i + 1);
      const fg_frame_place at = place(d, b, f, s);
      if (at.cols < 3 || at.rows < 3) continue;
      const int inner_cols = at.cols - 2, inner_rows = at.rows - 2;
      // The window's cells inside its outline, cell for cell.
      region inside{f.left + cw, f.top - 1, inner_cols * cw, inner_rows * ch};
      if (inside.top - inside.height < f.bottom) inside.height = inside.top - f.bottom;  // not the outline
      if (utf8) {
        braille(b, inside, inner_cols, inner_rows, over, whole, at.col + 1, at.row + 1, s);
      } else {
        ChafaCanvas* inner = canvas(inner_cols, inner_rows);
        image.resize(inner_cols * cell_pixels, inner_rows * cell_pixels);
        pool_cells(b, inside, inner_cols, inner_rows, image, over);
        draw(inner, image);
        copy(inner, inner_cols, inner_rows, whole, at.col + 1, at.row + 1, s.cols, s.rows);
      }
      for (const fg_text_cell& t : d.text) {
        if (t.frame != f) continue;
        const int col = (t.x - f.left) / cw, row = (f.top - t.y - ch) / ch;
        if (col >= 1 && col <= inner_cols && row >= 0 && row < inner_rows)
          put(whole, at.col + col, at.row + 1 + row, static_cast<unsigned char>(t.c), s.cols, s.rows);
      }
      const int right = at.col + at.cols - 1, bottom = at.row + at.rows - 1;
      const gunichar h = utf8 ? 0x2500 : '-', v = utf8 ? 0x2502 : '|';
      for (int x = at.col + 1; x < right; ++x) {
        put(whole, x, at.row, h, s.cols, s.rows);
        put(whole, x, bottom, h, s.cols, s.rows);
      }
      for (int y = at.row + 1; y < bottom; ++y) {
        put(whole, at.col, y, v, s.cols, s.rows);
        put(whole, right, y, v, s.cols, s.rows);
      }
      put(whole, at.col, at.row, utf8 ? 0x250C : '+', s.cols, s.rows);
      put(whole, right, at.row, utf8 ? 0x2510 : '+', s.cols, s.rows);
      put(whole, at.col, bottom, utf8 ? 0x2514 : '+', s.cols, s.rows);
      put(whole, right, bottom, utf8 ? 0x2518 : '+', s.cols, s.rows);
    }

    // Rows end in a line feed alone: each row starts at the left edge
    // whatever the terminal's output settings.
    const std::string rows = print(whole);
    std::string out = cursor_to(0, 0);
    out.reserve(rows.size() + rows.size() / 8);
    for (char c : rows) {
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }

  std::string pixel_picture(const fg_bitmap& b, const fg_terminal_shape& s) {
    const int cell_w = s.cell_width > 0 ? s.cell_width : usual_cell_width;
    const int cell_h = s.cell_height > 0 ? s.cell_height : usual_cell_height;
    // The last row stays free: a picture that reached it would scroll.
    const long long room_w = static_cast<long long>(s.cols) * cell_w;
    const long long room_h = static_cast<long long>(std::max(1, s.rows - 1)) * cell_h;
    const long long factor = std::min(room_w / b.width(), room_h / b.height());
    int w = b.width(), h = b.height();
    if (factor >= 1) {
      w = static_cast<int>(w * factor);
      h = static_cast<int>(h * factor);
    } else {  // smaller than the framebuffer: chafa scales it down, aspect kept
      const double shrink = std::min(static_cast<double>(room_w) / w, static_cast<double>(room_h) / h);
      w = std::max(1, static_cast<int>(w * shrink));
      h = std::max(1, static_cast<int>(h * shrink));
    }
    const int cols = static_cast<int>(std::min<long long>(s.cols, (w + cell_w - 1) / cell_w));
    const int rows = static_cast<int>(std::min<long long>(s.rows, (h + cell_h - 1) / cell_h));
    const int left = (s.cols - cols) / 2, top = (std::max(1, s.rows - 1) - rows) / 2;
    ChafaCanvas* c;
    if (form == fg_picture_form::sixel) {
      // One canvas cell of exactly the picture's size (six rows a band), so
      // chafa copies the pixels rather than resampling them.
      const int band_h = (h + 5) / 6 * 6;
      c = canvas(1, 1, w, band_h);
      if (factor >= 1) enlarge(b, static_cast<int>(factor), w, band_h, image);
      else pool(b, {0, b.height() - 1, b.width(), b.height()}, w, h, image), pad(image, w, band_h);
    } else {
      // The terminal stretches a kitty image over its cells: the picture is
      // padded to whole cells.
      c = canvas(cols, rows, cell_w, cell_h);
      if (factor >= 1) enlarge(b, static_cast<int>(factor), cols * cell_w, rows * cell_h, image);
      else pool(b, {0, b.height() - 1, b.width(), b.height()}, w, h, image), pad(image, cols * cell_w, rows * cell_h);
    }
    draw(c, image);
    return cursor_to(left, top) + print(c);
  }

  // The image grown to w x h with paper at its right and bottom.
  static void pad(rgba_image& im, int w, int h) {
    rgba_image out;
    out.resize(w, h);
    for (int y = 0; y < std::min(h, im.height); ++y)
      std::copy_n(&im.pixels[static_cast<size_t>(y) * im.width * 4], static_cast<size_t>(std::min(w, im.width)) * 4,
                  &out.pixels[static_cast<size_t>(y) * w * 4]);
    im = std::move(out);
  }
};

fg_terminal_painter::fg_terminal_painter(fg_picture_form form, fg_colour_depth colours, bool utf8)
    : impl_(std::make_unique<impl>(form, colours, utf8)) {}

fg_terminal_painter::~fg_terminal_painter() = default;

std::string fg_terminal_painter::paint(const fg_display& d, const fg_terminal_shape& shape) {
  const fg_bitmap* b = fg_display_bitmap(d);
  if (!b || b->width() <= 0 || shape.cols <= 0 || shape.rows <= 0) return {};
  return impl_->form == fg_picture_form::symbols ? impl_->symbols_picture(d, *b, shape)
                                                 : impl_->pixel_picture(*b, shape);
}

fg_frame_place fg_terminal_painter::place_frame(const fg_display& d, const fg_box& frame,
                                                const fg_terminal_shape& shape) const {
  const fg_bitmap* b = fg_display_bitmap(d);
  if (!b || b->width() <= 0 || shape.cols <= 0 || shape.rows <= 0) return {};
  return impl_->place(d, *b, frame, shape);
}
