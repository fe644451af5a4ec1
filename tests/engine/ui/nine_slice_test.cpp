// Nine-sliced pictures: where each piece goes and which part of the picture it shows, for rects
// wider, narrower and smaller than the picture, at canvas scales and cut by fills; and the
// draw list carries the canvas scale the borders are drawn at.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/draw_list.h"
#include "engine/ui/picture.h"
#include "ui_fixture.h"

namespace corvane {
namespace {

// A 40x20 picture with insets left 10, bottom 4, right 6, top 8.
std::shared_ptr<Picture> bordered(const char* border = "[10, 4, 6, 8]") {
  std::string error;
  // The recipe is assembled around border, so a test can change the insets while the picture stays
  // 40x20.
  auto p = Picture::from_recipe(
      nlohmann::json::parse(std::string(R"({"size": [40, 20], "border": )") + border +
                            R"(, "layers": [{"type": "solid", "color": "#ffffff"}]})"),
      error);
  // A fatal gtest assertion cannot be used in a function that returns a value, so on failure the
  // null pointer still goes back to the caller.
  EXPECT_NE(p, nullptr) << error;
  return p;
}

struct Piece {
  float x, y, w, h, u0, v0, u1, v1;
};

void expect_pieces(const char* name, const SlicePiece* got, int n, const std::vector<Piece>& want) {
  // This has to come first, because the loop indexes both got and want up to n.
  ASSERT_EQ(n, static_cast<int>(want.size())) << name;
  for (int i = 0; i < n; ++i) {
    const SlicePiece& g = got[i];
    const Piece& w = want[i];
    const float have[8] = {g.rect.x, g.rect.y, g.rect.width, g.rect.height, g.u0, g.v0, g.u1, g.v1};
    const float expect[8] = {w.x, w.y, w.w, w.h, w.u0, w.v0, w.u1, w.v1};
    for (int k = 0; k < 8; ++k)
      EXPECT_NEAR(have[k], expect[k], 1e-4f) << name << ", piece " << i << ", value " << k;
  }
}

TEST(NineSlice, CornersKeepTheirSizeEdgesStretchAlongOneAxis) {
  // The border cuts as fractions of the picture: 10/40 = 0.25, (40 - 6)/40 = 0.85, 4/20 = 0.2 and
  // (20 - 8)/20 = 0.6, with v counted from the bottom.
  const float u1 = 10.0f / 40, u2 = 34.0f / 40, v1 = 4.0f / 20, v2 = 12.0f / 20;
  struct Case {
    const char* name;
    UiRect rect;
    Vec2 scale;
    std::vector<Piece> want;  // rows bottom to top, each left to right
  };
  // The middle takes what the borders leave: 200 - 10 - 6 = 184 wide at scale 1, and 80 - 20 - 12
  // = 48 at scale 2. In the 8x12 rect the side borders need 16, so both halve to 5 and 3, yet
  // their texture ranges stay whole: they are squeezed, not cropped. Its height is exactly 4 + 8,
  // so the middle row drops out too and four pieces remain.
  const Case cases[] = {
      {"wide",
       {100, 50, 200, 20},
       {1, 1},
       {{100, 50, 10, 4, 0, 0, u1, v1},
        {110, 50, 184, 4, u1, 0, u2, v1},
        {294, 50, 6, 4, u2, 0, 1, v1},
        {100, 54, 10, 8, 0, v1, u1, v2},
        {110, 54, 184, 8, u1, v1, u2, v2},
        {294, 54, 6, 8, u2, v1, 1, v2},
        {100, 62, 10, 8, 0, v2, u1, 1},
        {110, 62, 184, 8, u1, v2, u2, 1},
        {294, 62, 6, 8, u2, v2, 1, 1}}},
      {"tall at scale 2: borders double",
       {0, 0, 80, 100},
       {2, 2},
       {{0, 0, 20, 8, 0, 0, u1, v1},
        {20, 0, 48, 8, u1, 0, u2, v1},
        {68, 0, 12, 8, u2, 0, 1, v1},
        {0, 8, 20, 76, 0, v1, u1, v2},
        {20, 8, 48, 76, u1, v1, u2, v2},
        {68, 8, 12, 76, u2, v1, 1, v2},
        {0, 84, 20, 16, 0, v2, u1, 1},
        {20, 84, 48, 16, u1, v2, u2, 1},
        {68, 84, 12, 16, u2, v2, 1, 1}}},
      {"narrower than both borders: they shrink evenly, no middle column",
       {0, 0, 8, 12},
       {1, 1},
       {{0, 0, 5, 4, 0, 0, u1, v1},
        {5, 0, 3, 4, u2, 0, 1, v1},
        {0, 4, 5, 8, 0, v2, u1, 1},
        {5, 4, 3, 8, u2, v2, 1, 1}}},
  };
  for (const Case& c : cases) {
    DrawRect r;
    r.rect = c.rect;
    r.picture = bordered();
    r.slice_scale = c.scale;
    SlicePiece out[9];
    const int n = slice_pieces(r, c.rect, out);
    expect_pieces(c.name, out, n, c.want);
  }
}

// A fill cuts the pieces and their texture coordinates alike, so the picture is cropped.
TEST(NineSlice, AFillCropsThePieces) {
  DrawRect r;
  r.rect = {0, 0, 100, 20};
  // With no bottom or top inset there is only one row, so the uncut picture gives three pieces
  // instead of nine.
  r.picture = bordered("[10, 0, 10, 0]");
  SlicePiece out[9];
  struct Case {
    const char* name;
    UiRect keep;
    std::vector<Piece> want;
  };
  const float a = 10.0f / 40, b = 30.0f / 40;
  // A cut moves a texture coordinate in proportion to the piece it crosses. The middle piece shows
  // 0.5 of the picture over 80 units, so keeping its last 10 starts it 10/80 * 0.5 = 0.0625 before
  // b. An empty area must give no pieces at all, not pieces of zero size.
  const Case cases[] = {
      {"whole",
       {0, 0, 100, 20},
       {{0, 0, 10, 20, 0, 0, a, 1}, {10, 0, 80, 20, a, 0, b, 1}, {90, 0, 10, 20, b, 0, 1, 1}}},
      {"left half", {0, 0, 50, 20}, {{0, 0, 10, 20, 0, 0, a, 1}, {10, 0, 40, 20, a, 0, 0.5f, 1}}},
      {"right fifth",
       {80, 0, 20, 20},
       {{80, 0, 10, 20, b - 0.0625f, 0, b, 1}, {90, 0, 10, 20, b, 0, 1, 1}}},
      {"bottom quarter",
       {0, 0, 100, 5},
       {{0, 0, 10, 5, 0, 0, a, 0.25f},
        {10, 0, 80, 5, a, 0, b, 0.25f},
        {90, 0, 10, 5, b, 0, 1, 0.25f}}},
      {"nothing", {0, 0, 0, 20}, {}},
  };
  // The buffer is reused between cases; leftovers do no harm, since only the first n pieces are
  // compared.
  for (const Case& c : cases) expect_pieces(c.name, out, slice_pieces(r, c.keep, out), c.want);
}

class NineSliceList : public testing::UiTest {};

TEST_F(NineSliceList, TheDrawListCarriesTheCanvasScale) {
  Image& img = image(canvas("root"), "panel", {0, 0}, {100, 40});
  img.sprite = AssetRef<Picture>(bordered());
  struct Case {
    Vec2 screen;
    float scale;
  };
  // The expected scale is the screen size over 1280x720, for example 2560/1280 = 2. Each screen
  // has the same proportions, so x and y must agree.
  for (const Case c : {Case{{1280, 720}, 1}, Case{{2560, 1440}, 2}, Case{{640, 360}, 0.5f}}) {
    ui.set_screen_size(c.screen);
    tw.step();
    const DrawList& list = ui.build_draw_list();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list.rects()[0].slice_scale.x, c.scale) << c.screen.x;
    EXPECT_FLOAT_EQ(list.rects()[0].slice_scale.y, c.scale) << c.screen.x;
  }
}

}  // namespace
}  // namespace corvane
