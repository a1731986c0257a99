// The drawing kit: a display, its table of device operations, and the calls
// that chart code makes on it.
//
// A display starts with the do-nothing entries of fg_null_ops in its table.
// fg_init runs a device's initialise routine, which sets the display box,
// colours and aspect and installs the device's own operations (at least read
// dot, draw dot and terminate); every operation it leaves as the do-nothing
// entry is then filled with the kit's general routine, written once on read
// dot and draw dot. fg_term runs the device's terminate routine, which puts
// the do-nothing entries back; before a device starts it does nothing, so a
// fatal path may always call it.
//
// Co-ordinates are pixels with y growing upwards; (left, bottom) of the
// display box is usually (0, 0). Everything drawn is clipped to the display
// box, so a device never sees a dot outside it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

using fg_color = int;

/// Drawing modes of every operation that writes pixels.
enum fg_mode {
  FG_MODE_SET = 0,  // the pixel takes the colour
  FG_MODE_XOR = 3,  // the pixel's colour is exclusive-ored with the colour
};

/// A box of pixels, both corners included.
struct fg_box {
  int left = 0, bottom = 0, right = -1, top = -1;
  bool empty() const { return left > right || bottom > top; }
  bool contains(long long x, long long y) const {
    return x >= left && x <= right && y >= bottom && y <= top;
  }
  friend bool operator==(const fg_box&, const fg_box&) = default;
};

/// The box with its corners put in order (left <= right, bottom <= top).
fg_box fg_normal_box(const fg_box& b);
/// The common part of two boxes (empty when they do not meet).
fg_box fg_intersect(const fg_box& a, const fg_box& b);

struct fg_line {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

/// Line styles: 0 solid, 1 to 8 dash patterns. Each is a 16-bit mask stepped
/// once per pixel along the line's longer direction, highest bit first, from
/// the line's first end (so a clipped line keeps its phase).
constexpr int fg_line_style_count = 9;
extern const uint16_t fg_line_styles[fg_line_style_count];

/// A character that a window shows, kept beside the pixels for a device
/// that puts real characters over its picture (the terminal's symbol form,
/// whose picture is too coarse to read the font): the bottom left pixel of
/// its cell, the character, and the box of the window it belongs to.
struct fg_text_cell {
  int x = 0, y = 0;
  char c = ' ';
  fg_box frame;
  friend bool operator==(const fg_text_cell&, const fg_text_cell&) = default;
};

/// A saved screen area (fg_save): its box, the colour of each pixel, and
/// the window characters inside it.
struct fg_area {
  fg_box box;
  std::vector<fg_color> pixels;  // row by row from the bottom, left to right
  std::vector<fg_text_cell> text;
};
using fg_area_handle = std::unique_ptr<fg_area>;

struct fg_display;

/// A device's own data beyond what fg_display holds (a window, a server
/// connection); released when the device terminates.
struct fg_device_state {
  virtual ~fg_device_state() = default;
};

/// The table of device operations. Read dot, draw dot and terminate are the
/// primitives a device supplies; the others are optional, and the kit puts
/// its general routine wherever the device leaves the do-nothing entry.
/// Arguments reach the operations already checked: boxes in order and inside
/// the display box, clip boxes inside the display box and not empty, dots and
/// start points inside the display box, rotations 0 to 3.
/// New operations go at the end, each with a do-nothing entry.
struct fg_ops {
  void (*term)(fg_display&);
  fg_color (*read_dot)(const fg_display&, int x, int y);
  void (*draw_dot)(fg_display&, fg_color, int mode, int x, int y);
  void (*draw_line)(fg_display&, fg_color, int mode, int style, const fg_line&, const fg_box& clip);
  void (*draw_box)(fg_display&, fg_color, int mode, const fg_box&, const fg_box& clip);
  void (*fill_box)(fg_display&, fg_color, int mode, const fg_box&);
  void (*draw_ellipse)(fg_display&, fg_color, int mode, int xc, int yc, int xr, int yr, int start,
                       int end, const fg_box& clip);
  void (*flood_fill)(fg_display&, int x, int y, fg_color fill, fg_color boundary);
  void (*draw_text)(fg_display&, fg_color, int mode, int rotation, int x, int y, std::string_view text,
                    const fg_box& clip);
  fg_area_handle (*save)(fg_display&, const fg_box&);
  void (*restore)(fg_display&, const fg_area&);
  /// The next key pressed on the device, waiting for it (a window device
  /// shows what is drawn first): a character, or fg_key_none when the device
  /// has no keys, or fg_key_closed when the user closed its window.
  int (*read_key)(fg_display&);
};

/// What read_key gives besides characters.
constexpr int fg_key_none = -1;
constexpr int fg_key_closed = -2;

/// Every entry does nothing; read dot gives colour 0, save gives no area,
/// read key gives fg_key_none.
extern const fg_ops fg_null_ops;
/// The kit's general routines, on read dot and draw dot (term, read_dot and
/// draw_dot of this table are null: they are the device's own).
extern const fg_ops fg_generic_ops;

/// One row of the device table.
struct fg_device {
  const char* name;         // as FG_DISPLAY names it, compared without regard to case
  const char* description;
  /// Allocates what the device needs, sets the display box, colours and
  /// aspect, installs the device's operations in the display's table.
  /// Returns false, with nothing left allocated, when the device cannot start.
  /// The display's `device` already points at this row while it runs.
  bool (*init)(fg_display&);
  int width = 0, height = 0;  // the framebuffer's size
  bool shown = false;         // a display a person sees (a window), not memory only
};

/// The devices this build offers, closed by a row whose name is null: the
/// RAM display, the window (WINDOW, the default size), the terminal in its
/// three forms (KITTY, SIXEL, TEXT) and the window in the size of each
/// classic display mode (HERC 720 x 348, VGA12 640 x 480, ...).
extern const fg_device fg_device_table[];
/// The device of that name (any case), or null.
const fg_device* fg_find_device(std::string_view name);

/// A display: the table of operations and what the chart code reads of it.
struct fg_display {
  fg_ops ops = fg_null_ops;
  const fg_device* device = nullptr;  // null while no device is started
  fg_box display_box;                 // empty while no device is started
  int char_width = 8;                 // the character cell of the kit's font
  int char_height = 14;
  int color_count = 0;
  fg_color background = 0;            // clears the screen, boxes behind text
  fg_color drawing_color = 0;         // lines, dots, outlines, text
  int aspect_x = 1;                   // pixel width : height
  int aspect_y = 1;
  std::unique_ptr<fg_device_state> state;  // the device's own data
  /// Set by a device that shows window characters as text: fg_mark_text
  /// then keeps them in `text`, and filling, saving and restoring an area
  /// carry them as they carry its pixels.
  bool keeps_text = false;
  std::vector<fg_text_cell> text;

  fg_display() = default;
  fg_display(const fg_display&) = delete;
  fg_display& operator=(const fg_display&) = delete;
  ~fg_display();
};

/// Starts the device on the display (terminating any device started before).
/// Returns false, the display left with the do-nothing entries, on failure.
bool fg_init(fg_display& d, const fg_device& device);
/// Ends the device: the do-nothing entries come back. Safe to call at any
/// time, also before fg_init and twice.
void fg_term(fg_display& d);
/// Starts only the framebuffer of a device's size, shown nowhere: for a
/// drawing that is saved and never looked at. False when memory runs out.
bool fg_init_unseen(fg_display& d, const fg_device& device);
/// True between a successful fg_init and fg_term.
bool fg_started(const fg_display& d);

/// The colour of a dot; the background colour outside the display box.
fg_color fg_read_dot(const fg_display& d, int x, int y);
/// One dot; nothing outside the display box.
void fg_draw_dot(fg_display& d, fg_color color, int mode, int x, int y);
/// A line in style 0 to 8 (another style draws solid), clipped to the clip
/// box and the display box. A line whose ends are the same point is one dot.
void fg_draw_line(fg_display& d, fg_color color, int mode, int style, const fg_line& line,
                  const fg_box& clip);
/// The outline of a box (each pixel of it drawn once), clipped.
void fg_draw_box(fg_display& d, fg_color color, int mode, const fg_box& box, const fg_box& clip);
/// A filled box, clipped to the display.
void fg_fill_box(fg_display& d, fg_color color, int mode, const fg_box& box);
/// The arc of the ellipse with centre (xc, yc) and radii xr, yr (0 to 32767;
/// larger radii draw nothing) from angle start to angle end, in tenths of
/// degrees counted anticlockwise from the positive x direction, going
/// anticlockwise; end - start of 3600 or more is the whole ellipse. A point
/// of the outline belongs to the arc by its angle as seen from the centre.
/// Each pixel is drawn once. Clipped.
void fg_draw_ellipse(fg_display& d, fg_color color, int mode, int xc, int yc, int xr, int yr,
                     int start, int end, const fg_box& clip);
/// Fills, with the fill colour, the region of dots 4-connected to (x, y) that
/// do not have the boundary colour; dots already of the fill colour also
/// bound it. Stays inside the display box; nothing when the start dot is
/// outside it or has the boundary or fill colour.
void fg_flood_fill(fg_display& d, int x, int y, fg_color fill, fg_color boundary);
/// Text in the kit's font, rotated anticlockwise by `rotation` quarter turns
/// (taken modulo 4) about its start pixel (x, y): the first character's
/// bottom left corner for rotation 0. Only the character's own dots are
/// drawn; clipped. Bytes outside the printable characters show as a box.
void fg_draw_text(fg_display& d, fg_color color, int mode, int rotation, int x, int y,
                  std::string_view text, const fg_box& clip);
/// The box that fg_draw_text covers with `length` characters.
fg_box fg_text_box(const fg_display& d, int rotation, int x, int y, long long length);
/// Saves the screen area under the box (clipped to the display). Null when
/// the box is wholly outside the display, when there is no device, or when
/// memory runs out.
fg_area_handle fg_save(fg_display& d, const fg_box& box);
/// Puts a saved area back (what of it lies inside the display) and releases
/// it. Nothing for a null handle.
void fg_restore(fg_display& d, fg_area_handle area);
/// The next key from the device (read_key above); fg_key_none when it has
/// none, also before a device starts.
int fg_read_key(fg_display& d);

/// Tells the display which characters a window's text puts at (x, y), the
/// bottom left corner of the first character's cell (text drawn with
/// fg_draw_text at rotation 0). Kept only when the display keeps text:
/// each character whose whole cell lies inside the window's box and the
/// display box replaces what was kept at its cell; blanks keep what was
/// there, as they draw no dots. Filling an area (in any colour, not by
/// exclusive-or) removes the characters whose cells it meets; fg_save keeps
/// those whose cells meet the area and fg_restore puts them back.
void fg_mark_text(fg_display& d, const fg_box& frame, int x, int y, std::string_view text);
