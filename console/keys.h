// Keys as the PC keyboard service gives them: a 16-bit value with the scan
// code in the high byte and the character in the low byte. Back ends turn
// whatever the terminal sends into these values, so the shell and the editors
// never see escape sequences.
#pragma once

#include <cstdint>

constexpr int key_backspace = 0x0E08;
constexpr int key_tab = 0x0F09;
constexpr int key_back_tab = 0x0F00;
constexpr int key_enter = 0x1C0D;
constexpr int key_escape = 0x011B;
constexpr int key_f1 = 0x3B00;          // F2 to F10 follow: 0x3C00 ... 0x4400
constexpr int key_home = 0x4700;
constexpr int key_up = 0x4800;
constexpr int key_page_up = 0x4900;
constexpr int key_left = 0x4B00;
constexpr int key_right = 0x4D00;
constexpr int key_end = 0x4F00;
constexpr int key_down = 0x5000;
constexpr int key_page_down = 0x5100;
constexpr int key_insert = 0x5200;
constexpr int key_delete = 0x5300;
constexpr int key_ctrl_left = 0x7300;
constexpr int key_ctrl_right = 0x7400;
constexpr int key_ctrl_end = 0x7500;
constexpr int key_ctrl_page_down = 0x7600;
constexpr int key_ctrl_home = 0x7700;
constexpr int key_ctrl_page_up = 0x8400;

// Not keys: what a read returns when there is no key to give.
constexpr int key_interrupted = -2;     // Ctrl-C arrived while waiting
constexpr int key_end_of_input = -1;    // the keyboard is gone (end of standard input)

/// The character part of a key value.
constexpr int key_char(int key) { return key & 0xFF; }

/// The key value of a typed character: its US-layout scan code and the character.
int key_of_char(uint8_t ch);
