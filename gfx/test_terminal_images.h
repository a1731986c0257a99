// Test helpers: the pictures a terminal would show for sixel and kitty
// graphics bytes, decoded here (small decoders, enough for what the
// terminal display writes), as ink (true) or paper a pixel, rows from the
// top.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct decoded_image {
  int width = 0, height = 0;
  std::vector<bool> ink;  // empty when nothing could be decoded
  bool at(int x, int y) const { return ink[static_cast<size_t>(y) * width + x]; }
};

/// The first sixel image in the bytes (DCS ... q ... ST).
inline decoded_image decode_sixel(std::string_view bytes) {
  decoded_image im;
  size_t i = bytes.find("\033P");
  if (i == std::string_view::npos) return im;
  i = bytes.find('q', i);
  const size_t end = bytes.find("\033\\", i);
  if (i == std::string_view::npos || end == std::string_view::npos) return im;
  std::map<int, bool> dark;  // colour register: ink
  std::map<std::pair<int, int>, int> dots;
  int colour = 0, x = 0, band = 0, max_x = 0;
  auto number = [&](size_t& k) {
    int n = 0;
    while (k < end && bytes[k] >= '0' && bytes[k] <= '9') n = n * 10 + (bytes[k++] - '0');
    return n;
  };
  for (size_t k = i + 1; k < end;) {
    const char c = bytes[k];
    if (c == '"') {  // raster attributes: Pan;Pad;Ph;Pv
      ++k;
      for (int n = 0; n < 4 && k < end; ++n) {
        const int v = number(k);
        if (n == 2) im.width = v;
        if (n == 3) im.height = v;
        if (k < end && bytes[k] == ';') ++k;
      }
    } else if (c == '#') {
      ++k;
      colour = number(k);
      if (k < end && bytes[k] == ';') {  // a definition: ;2;r;g;b in percent
        int v[4] = {};
        for (int n = 0; n < 4 && k < end && bytes[k] == ';'; ++n) {
          ++k;
          v[n] = number(k);
        }
        dark[colour] = v[1] + v[2] + v[3] < 150;
      }
    } else if (c == '$') {
      x = 0;
      ++k;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++k;
    } else if (c == '!' || (c >= '?' && c <= '~')) {
      int repeat = 1;
      if (c == '!') {
        ++k;
        repeat = number(k);
      }
      const int bits = bytes[k++] - '?';
      for (int r = 0; r < repeat; ++r, ++x)
        for (int b = 0; b < 6; ++b)
          if (bits & (1 << b)) dots[{x, band * 6 + b}] = colour;
      if (x > max_x) max_x = x;
    } else {
      ++k;
    }
  }
  if (im.width == 0) im.width = max_x;
  if (im.height == 0) im.height = (band + 1) * 6;
  im.ink.assign(static_cast<size_t>(im.width) * im.height, false);
  for (const auto& [at, c] : dots)
    if (at.first < im.width && at.second < im.height && dark[c])
      im.ink[static_cast<size_t>(at.second) * im.width + at.first] = true;
  return im;
}

/// The first kitty graphics image in the bytes: chunks ESC _ G keys ; data
/// ESC \, the first holding f (24 or 32: raw RGB or RGBA), s and v.
inline decoded_image decode_kitty(std::string_view bytes) {
  decoded_image im;
  std::vector<std::string> payloads;  // each chunk's base64 stands alone
  int format = 0;
  for (size_t i = bytes.find("\033_G"); i != std::string_view::npos; i = bytes.find("\033_G", i)) {
    const size_t end = bytes.find("\033\\", i);
    if (end == std::string_view::npos) break;
    const std::string_view chunk = bytes.substr(i + 3, end - i - 3);
    const size_t semi = chunk.find(';');
    const std::string_view keys = chunk.substr(0, semi);
    for (size_t k = 0; k < keys.size();) {
      const size_t comma = std::min(keys.find(',', k), keys.size());
      const std::string_view kv = keys.substr(k, comma - k);
      const int v = std::atoi(std::string(kv.substr(std::min<size_t>(2, kv.size()))).c_str());
      if (kv.substr(0, 2) == "f=") format = v;
      if (kv.substr(0, 2) == "s=") im.width = v;
      if (kv.substr(0, 2) == "v=") im.height = v;
      k = comma + 1;
    }
    if (semi != std::string_view::npos) payloads.emplace_back(chunk.substr(semi + 1));
    i = end;
  }
  std::vector<uint8_t> raw;
  for (const std::string& data : payloads) {
    unsigned acc = 0;
    int have = 0;
    for (char c : data) {
      int v;
      if (c >= 'A' && c <= 'Z') v = c - 'A';
      else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
      else if (c >= '0' && c <= '9') v = c - '0' + 52;
      else if (c == '+') v = 62;
      else if (c == '/') v = 63;
      else continue;
      acc = acc << 6 | static_cast<unsigned>(v);
      if ((have += 6) >= 8) {
        have -= 8;
        raw.push_back(static_cast<uint8_t>(acc >> have & 0xFF));
      }
    }
  }
  const size_t step = format == 24 ? 3 : 4;
  if ((format != 24 && format != 32) || raw.size() < static_cast<size_t>(im.width) * im.height * step) {
    im.ink.clear();
    return im;
  }
  im.ink.resize(static_cast<size_t>(im.width) * im.height);
  for (size_t p = 0; p < im.ink.size(); ++p) im.ink[p] = raw[p * step] + raw[p * step + 1] + raw[p * step + 2] < 384;
  return im;
}
