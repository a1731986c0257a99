#include "gfx/bitmap_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/framebuffer.h"
#include "gfx/test_picture.h"

namespace fs = std::filesystem;

namespace {

class BitmapFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("gfx_test_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string file(const char* name) const { return (dir / name).string(); }
  fs::path dir;
};

std::vector<uint8_t> read_all(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned word(const std::vector<uint8_t>& b, size_t offset) { return b[offset] | (b[offset + 1] << 8); }

// A picture with something in every corner and text.
void draw_something(fg_display& d) {
  const fg_box all = d.display_box;
  fg_draw_box(d, d.drawing_color, FG_MODE_SET, all, all);
  fg_draw_line(d, d.drawing_color, FG_MODE_SET, 5, {0, 0, all.right, all.top}, all);
  fg_draw_text(d, d.drawing_color, FG_MODE_SET, 0, 10, 20, "Frequency 0.25", all);
  fg_draw_ellipse(d, d.drawing_color, FG_MODE_SET, 300, 200, 50, 30, 0, 3600, all);
}

bool init13(fg_display& d) { return fg_framebuffer_start(d, 13, 5); }

}  // namespace

TEST_F(BitmapFile, MspOfAClearedRamDisplay) {
  ram_display d;
  ASSERT_TRUE(save_msp_file(d, file("OUT.MSP").c_str()));
  std::vector<uint8_t> b = read_all(file("OUT.MSP"));
  ASSERT_EQ(32u + 348 * 90, b.size());
  const unsigned header[16] = {0x6144, 0x4D6E, 720, 348, 1, 1, 0, 0, 0, 0, 0, 0,
                               0x6144 ^ 0x4D6E ^ 720 ^ 348, 0, 0, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(header[i], word(b, 2 * i)) << "word " << i;
  EXPECT_EQ('D', b[0]);
  EXPECT_EQ('a', b[1]);
  EXPECT_EQ('n', b[2]);
  EXPECT_EQ('M', b[3]);
  for (size_t i = 32; i < b.size(); ++i) ASSERT_EQ(0xFF, b[i]) << i;
}

TEST_F(BitmapFile, MspRowsRunFromTheTopWithTheLeftmostPixelInBit7) {
  ram_display d;
  fg_draw_dot(d, 1, FG_MODE_SET, 0, 347);   // top left
  fg_draw_dot(d, 1, FG_MODE_SET, 9, 346);   // second row, second byte, second pixel
  fg_draw_dot(d, 1, FG_MODE_SET, 719, 0);   // bottom right
  ASSERT_TRUE(save_msp_file(d, file("dots.msp").c_str()));
  std::vector<uint8_t> b = read_all(file("dots.msp"));
  ASSERT_EQ(32u + 348 * 90, b.size());
  EXPECT_EQ(0x7F, b[32]);
  EXPECT_EQ(0xBF, b[32 + 90 + 1]);
  EXPECT_EQ(0xFE, b.back());
  size_t cleared = 0;
  for (size_t i = 32; i < b.size(); ++i) cleared += b[i] != 0xFF;
  EXPECT_EQ(3u, cleared);
}

TEST_F(BitmapFile, MspOfAnOddWidthPadsItsRowsWithBackground) {
  const fg_device odd = {"ODD", "13 x 5", init13};
  fg_display d;
  ASSERT_TRUE(fg_init(d, odd));
  fg_fill_box(d, 1, FG_MODE_SET, d.display_box);
  ASSERT_TRUE(save_msp_file(d, file("odd.msp").c_str()));
  std::vector<uint8_t> b = read_all(file("odd.msp"));
  ASSERT_EQ(32u + 5 * 2, b.size());
  EXPECT_EQ(13u, word(b, 4));
  EXPECT_EQ(5u, word(b, 6));
  EXPECT_EQ(0x6144u ^ 0x4D6E ^ 13 ^ 5, word(b, 24));
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(0x00, b[32 + 2 * row]);
    EXPECT_EQ(0x07, b[32 + 2 * row + 1]);  // 5 drawn pixels, 3 of padding
  }
}

TEST_F(BitmapFile, FailuresAreReported) {
  ram_display d;
  const std::string missing = file("no/such/dir/OUT.MSP");
  EXPECT_FALSE(save_msp_file(d, missing.c_str()));
  EXPECT_FALSE(save_png_file(d, file("no/such/dir/OUT.PNG").c_str()));
  EXPECT_FALSE(fs::exists(missing));
  fg_display none;  // no device started
  EXPECT_FALSE(save_msp_file(none, file("none.msp").c_str()));
  EXPECT_FALSE(save_png_file(none, file("none.png").c_str()));
  if (fs::exists("/dev/full")) {  // a device that takes nothing
    EXPECT_FALSE(save_msp_file(d, "/dev/full"));
    EXPECT_FALSE(save_png_file(d, "/dev/full"));
  }
}

TEST_F(BitmapFile, PngReadsBackToTheSamePixels) {
  ram_display d;
  draw_something(d);
  for (int scale : {1, 2}) {
    const std::string name = file(("picture" + std::to_string(scale) + ".png").c_str());
    ASSERT_TRUE(save_png_file(d, name.c_str(), scale));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, name.c_str())) << image.message;
    EXPECT_EQ(720u * scale, image.width);
    EXPECT_EQ(348u * scale, image.height);
    EXPECT_TRUE(image.format == PNG_FORMAT_GRAY);
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> grey(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) << image.message;

    long drawn = 0;
    for (unsigned row = 0; row < image.height; ++row)
      for (unsigned col = 0; col < image.width; ++col) {
        int x = static_cast<int>(col) / scale, y = 347 - static_cast<int>(row) / scale;
        uint8_t want = fg_read_dot(d, x, y) == d.background ? 255 : 0;
        ASSERT_EQ(want, grey[row * image.width + col]) << "scale " << scale << " at " << x << "," << y;
        drawn += want == 0;
      }
    EXPECT_EQ(count_dots(d, d.display_box) * scale * scale, drawn);
  }
}
