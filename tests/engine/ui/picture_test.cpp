// Pictures: recipes rasterise as drawn, and faulty recipes name the JSON path of the fault.
#include "engine/ui/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/runtime/asset_kinds.h"
#include "engine/scenes/schema.h"

namespace corvane {
namespace {

using nlohmann::json;

// Text that is not valid JSON makes json::parse throw, so the cases must be well-formed JSON;
// faults in the recipe itself come back as a null picture with error filled in.
std::shared_ptr<Picture> make(const char* text, std::string& error) {
  return Picture::from_recipe(json::parse(text), error);
}

TEST(PictureRecipe, FaultsNameTheirJsonPath) {
  struct Case {
    const char* recipe;
    const char* error;
  };
  // A missing field is reported at the object that lacks it, a bad value at its own path, and list
  // positions count from 0. Some recipes have several faults and so fix which one is reported: the
  // "raduis" circle also lacks a radius and a colour, but the unknown field must win. The limits
  // are worked on totals: 1024 x 4 = 4096 exceeds 2048, and insets 3 + 2 = 5 exceed a width of 4
  // although 1 + 1 fits the height.
  const Case cases[] = {
      {R"([1, 2])", "expected a recipe object with \"size\" and \"layers\""},
      {R"({"layers": []})", "missing \"size\""},
      {R"({"size": [0, 4], "layers": []})", "/size: each side must be 1..2048"},
      {R"({"size": [4.5, 4], "layers": []})", "/size: expected [width, height] in whole pixels"},
      {R"({"size": [4, 4], "layers": [], "colour": 1})", "/colour: unknown field"},
      {R"({"size": [4, 4], "layers": {}})", "/layers: expected a list of layers"},
      {R"({"size": [4, 4], "layers": [3]})", "/layers/0: expected a layer object"},
      {R"({"size": [4, 4], "layers": [{"color": [1, 1, 1]}]})", "/layers/0: missing \"type\""},
      {R"({"size": [4, 4], "layers": [{"type": "solid", "color": [1, 1, 1]},
           {"type": "circle", "center": [2, 2], "radius": "big", "color": "#ff0000"}]})",
       "/layers/1/radius: expected a number"},
      {R"({"size": [4, 4], "layers": [{"type": "circle", "center": [2, 2], "raduis": 1}]})",
       "/layers/0/raduis: unknown field"},
      {R"({"size": [4, 4], "layers": [{"type": "solid", "color": [1, "x", 1]}]})",
       "/layers/0/color/1: expected a number"},
      {R"({"size": [4, 4], "layers": [{"type": "solid", "color": "#12345"}]})",
       "/layers/0/color: expected \"#rrggbb\" or \"#rrggbbaa\""},
      {R"({"size": [4, 4], "layers": [{"type": "star", "color": "#123456"}]})",
       "/layers/0/type: unknown layer type \"star\" (solid, linear_gradient, radial_gradient, "
       "circle, rounded_rect, line, polyline, polygon)"},
      {R"({"size": [4, 4], "layers": [{"type": "polyline", "points": [[0, 0]], "width": 1, "color": "#fff000"}]})",
       "/layers/0/points: expected a list of at least 2 points"},
      {R"({"size": [4, 4], "layers": [{"type": "polygon", "points": [[0, 0], [1, 1], [2]], "color": "#fff000"}]})",
       "/layers/0/points/2: expected [x, y]"},
      {R"({"size": [4, 4], "layers": [{"type": "rounded_rect", "rect": [0, 0, 4, 0], "color": "#fff000"}]})",
       "/layers/0/rect: width and height must be greater than 0"},
      {R"({"size": [4, 4], "layers": [{"type": "line", "from": [0, 0], "to": [4, 4], "color": "#fff000"}]})",
       "/layers/0: missing \"width\""},
      {R"({"size": [4, 4], "density": 0, "layers": []})", "/density: expected a whole number 1..4"},
      {R"({"size": [4, 4], "density": 1.5, "layers": []})",
       "/density: expected a whole number 1..4"},
      {R"({"size": [1024, 4], "density": 4, "layers": []})",
       "/density: size x density must stay within 2048 pixels a side"},
      {R"({"size": [4, 4], "border": [1, 1, 1], "layers": []})",
       "/border: expected [left, bottom, right, top], none negative"},
      {R"({"size": [4, 4], "border": [1, -1, 1, 1], "layers": []})",
       "/border: expected [left, bottom, right, top], none negative"},
      {R"({"size": [4, 4], "border": [3, 1, 2, 1], "layers": []})",
       "/border: insets larger than the picture"},
      {R"({"size": [4, 4], "layers": [{"type": "rounded_rect", "rect": [0, 0, 4, 4], "color": "#fff000", "to": 3}]})",
       "/layers/0/to: expected [r, g, b], [r, g, b, a] or \"#rrggbb\""},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left by the previous one cannot satisfy the
    // comparison.
    std::string error;
    EXPECT_EQ(make(c.recipe, error), nullptr) << c.recipe;
    // The whole message is compared, so rewording an error in the recipe reader means changing the
    // table too.
    EXPECT_EQ(error, c.error) << c.recipe;
  }
}

TEST(PictureRecipe, LayersPaintWhereTheySay) {
  std::string error;
  // A red disc on a vertical blue-to-white ramp, with a green stroke across the bottom row.
  auto p = make(R"({"size": [32, 16], "layers": [
      {"type": "linear_gradient", "from": [0, 0, 1], "to": "#ffffff"},
      {"type": "circle", "center": [8, 8], "radius": 5, "color": [1, 0, 0, 1]},
      {"type": "line", "from": [16, 0.5], "to": [32, 0.5], "width": 1, "color": "#00ff00"},
      {"type": "circle", "center": [24.5, 10.5], "radius": 4, "color": "#000000", "stroke": 1}]})",
                error);
  ASSERT_NE(p, nullptr) << error;
  EXPECT_EQ(p->width(), 32);
  EXPECT_EQ(p->height(), 16);
  // Four bytes a pixel; with no density given, the raster has the same size as the picture.
  EXPECT_EQ(p->pixels().size(), 32u * 16u * 4u);
  // The tolerance of 0.02 is about five steps of an 8-bit channel, enough to absorb rounding.
  auto near = [](Color a, Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f &&
           std::abs(a.b - b.b) < 0.02f && std::abs(a.a - b.a) < 0.02f;
  };
  // pixel() counts rows from the bottom, and a pixel's centre lies half a pixel in: (8, 8) is
  // sampled at (8.5, 8.5), well inside the disc, and row 0 at y = 0.5, right on the stroke.
  EXPECT_TRUE(near(p->pixel(8, 8), Color::red()));
  EXPECT_TRUE(near(p->pixel(20, 0), Color::green()));
  // The ramp: blue at the bottom-left (beside the disc), whiter towards the top.
  EXPECT_GT(p->pixel(0, 15).r, 0.9f);
  // Row 1 has its centre at 1.5/16 = 0.09 of the way up, so red has barely begun to rise, while
  // blue is full in both end colours.
  EXPECT_LT(p->pixel(0, 1).r, 0.15f);
  EXPECT_GT(p->pixel(0, 1).b, 0.95f);
  // Outline only: the ring is dark, its middle still shows the ramp.
  EXPECT_LT(p->pixel(24, 14).r + p->pixel(28, 10).r, 0.05f);
  // The centre of the ring lies on row 10, where the ramp has reached 10.5/16 = 0.66 red; a filled
  // disc would make it black.
  EXPECT_GT(p->pixel(24, 10).r, 0.5f);
  // Row 0 of pixels() is the top row.
  EXPECT_GT(p->pixels()[0], 230);
  // Byte 3 is the alpha of the top-left pixel, which the gradient leaves fully opaque.
  EXPECT_EQ(p->pixels()[3], 255);
}

TEST(PictureRecipe, ShapesAreAntiAliasedAndTransparentOutside) {
  std::string error;
  auto p = make(R"({"size": [16, 16], "layers": [
      {"type": "rounded_rect", "rect": [2, 2, 12, 12], "radius": 4, "color": [1, 1, 1]},
      {"type": "polygon", "points": [[5, 5], [11, 5], [8, 11]], "color": [0, 0, 0]}]})",
                error);
  ASSERT_NE(p, nullptr) << error;
  EXPECT_EQ(p->pixel(0, 0).a, 0.0f);
  // The corner arc is centred on (6, 6) with radius 4. This pixel's centre, (2.5, 2.5), is about
  // 4.95 away, far enough outside for the alpha to be exactly 0.
  EXPECT_EQ(p->pixel(2, 2).a, 0.0f);  // the rounded corner is cut away
  // Inside the rect but below the triangle, whose base is at y = 5.
  EXPECT_EQ(p->pixel(8, 3).a, 1.0f);
  EXPECT_LT(p->pixel(8, 7).r, 0.05f);   // inside the triangle
  // The edge is at x = 2, so column 2 is fully covered and column 1 not at all. That is why both
  // are compared exactly: softening that spread over more than half a pixel to either side would
  // break them.
  const float edge = p->pixel(2, 8).a;  // the rect's left edge runs along pixel boundaries
  EXPECT_EQ(edge, 1.0f);
  EXPECT_EQ(p->pixel(1, 8).a, 0.0f);
}

// Density paints the same recipe finer: the picture keeps its size in picture pixels, has
// density times the raster pixels, and its edges stay one raster pixel soft.
TEST(PictureRecipe, DensityPaintsTheSameShapesFiner) {
  struct Case {
    int density;
    int raster;
  };
  // The raster side is 16 times the density.
  const Case cases[] = {{1, 16}, {2, 32}, {4, 64}};
  for (const Case& c : cases) {
    std::string error;
    const std::string recipe = R"({"size": [16, 16], "density": )" + std::to_string(c.density) +
                               R"(, "layers": [{"type": "circle", "center": [8, 8], "radius": 6,
                                   "color": [1, 1, 1]}]})";
    auto p = Picture::from_recipe(json::parse(recipe), error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_EQ(p->width(), c.raster);
    EXPECT_EQ(p->height(), c.raster);
    EXPECT_EQ(p->density(), c.density);
    // size() stays in picture pixels at every density, unlike width() and height(), which count
    // raster pixels.
    EXPECT_EQ(p->size(), (Vec2{16, 16}));
    // Along the middle row the disc covers 12 picture pixels, so 12 * density raster pixels,
    // with at most one partly covered pixel at each end.
    int solid = 0, partial = 0;
    for (int x = 0; x < c.raster; ++x) {
      // The row just above the centre, where the disc is practically at its full width.
      const float a = p->pixel(x, c.raster / 2).a;
      solid += a > 0.99f;
      partial += a > 0.01f && a <= 0.99f;
    }
    // The allowance of 2 covers the end pixels, which may count as partial instead of solid: at
    // density 2 anything from 22 to 26 passes.
    EXPECT_NEAR(solid, 12 * c.density, 2) << "density " << c.density;
    // The limit does not grow with density. A coarse raster merely enlarged 4 times would have
    // soft ends several pixels wide and fail here.
    EXPECT_LE(partial, 2) << "density " << c.density;
  }
}

TEST(PictureRecipe, BordersAndEdgesAreRead) {
  struct Case {
    const char* recipe;
    bool sliced;
    PictureBorder border;
    bool edges;
  };
  // Four different insets in the first case expose any swap in the order left, bottom, right, top.
  // A border of zeros counts as no border, so the picture is not sliced. Shapes such as a rounded
  // rect or a line give a picture edges; gradients and solids that fill it do not, even when a
  // solid is translucent.
  const Case cases[] = {
      {R"({"size": [32, 16], "border": [4, 3, 5, 6], "layers": [
           {"type": "rounded_rect", "rect": [0, 0, 32, 16], "radius": 3, "color": "#ffffff"}]})",
       true,
       {4, 3, 5, 6},
       true},
      {R"({"size": [8, 8], "layers": [{"type": "linear_gradient", "from": "#000000", "to": "#ffffff"},
           {"type": "solid", "color": "#ff000040"}]})",
       false,
       {},
       false},
      {R"({"size": [8, 8], "border": [0, 0, 0, 0], "layers": [
           {"type": "line", "from": [0, 0], "to": [8, 8], "width": 1, "color": "#ffffff"}]})",
       false,
       {},
       true},
  };
  for (const Case& c : cases) {
    std::string error;
    auto p = make(c.recipe, error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_EQ(p->sliced(), c.sliced) << c.recipe;
    EXPECT_EQ(p->border().left, c.border.left) << c.recipe;
    EXPECT_EQ(p->border().bottom, c.border.bottom) << c.recipe;
    EXPECT_EQ(p->border().right, c.border.right) << c.recipe;
    EXPECT_EQ(p->border().top, c.border.top) << c.recipe;
    EXPECT_EQ(p->has_edges(), c.edges) << c.recipe;
  }
}

// A rounded rect's "to" colour shades its fill from bottom to top, inside its corners only.
TEST(PictureRecipe, AShadedRoundedRectKeepsItsCorners) {
  std::string error;
  auto p = make(R"({"size": [16, 16], "layers": [{"type": "rounded_rect", "rect": [0, 0, 16, 16],
                   "radius": 5, "color": "#000000", "to": "#ffffff"}]})",
                error);
  ASSERT_NE(p, nullptr) << error;
  // The shade follows the height of the pixel centre: 0.5/16 = 0.03 in the bottom row, 15.5/16 =
  // 0.97 in the top row and 8.5/16 = 0.53 in row 8.
  EXPECT_LT(p->pixel(8, 0).r, 0.1f);
  EXPECT_GT(p->pixel(8, 15).r, 0.9f);
  EXPECT_NEAR(p->pixel(8, 8).r, 0.53f, 0.05f);
  // The centre of the corner pixel is about 6.4 from the arc's centre at (5, 5), beyond the radius
  // of 5, so the shading must not reach it.
  EXPECT_EQ(p->pixel(0, 0).a, 0.0f);
  EXPECT_EQ(p->pixel(15, 15).a, 0.0f);
}

TEST(PictureRecipe, IsAnAssetKindLoadedFromThePicturesFolder) {
  const AssetKind* kind = AssetKinds::find("picture");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->folder, "pictures");
  EXPECT_EQ(kind->extension, ".json");
  // A named variable, because the source given to load holds only a pointer to the JSON.
  const json data =
      json::parse(R"({"size": [2, 2], "layers": [{"type": "solid", "color": "#ff8000"}]})");
  AssetLoadResult ok = kind->load(AssetSource{"orange", &data, "pictures/orange.json"});
  ASSERT_NE(ok.asset, nullptr) << ok.error;
  EXPECT_EQ(ok.asset->asset_name(), "orange");
  // A borrowed pointer: ok.asset keeps the picture alive for the check below.
  const auto* pic = dynamic_cast<const Picture*>(ok.asset.get());
  ASSERT_NE(pic, nullptr);
  // Byte 1 is the green of the first pixel, and 0x80 must come through painting as exactly 128.
  EXPECT_EQ(pic->pixels()[1], 128);
  // A source without JSON must give a null asset and a message.
  AssetLoadResult bad = kind->load(AssetSource{"broken", nullptr, "pictures/broken.json"});
  EXPECT_EQ(bad.asset, nullptr);
  EXPECT_FALSE(bad.error.empty());
}

// Editors learn the recipe fields from the content schema, borders and density among them.
TEST(PictureRecipe, TheContentSchemaListsTheRecipeFields) {
  const json schema = generate_schema();
  // Fatal, because indexing a const json object with a key it lacks is undefined behaviour.
  ASSERT_TRUE(schema.at("$defs").contains("asset.picture"));
  const json& picture = schema["$defs"]["asset.picture"];
  for (const char* field : {"size", "density", "border", "layers"})
    EXPECT_TRUE(picture["properties"].contains(field)) << field;
  // Only the lower bound on the four insets is checked here.
  EXPECT_EQ(picture["properties"]["border"]["minItems"], 4);
  // Matches the reader, which rejects unknown fields such as "colour".
  EXPECT_EQ(picture["additionalProperties"], false);
  const json& types = picture["properties"]["layers"]["items"]["properties"]["type"]["enum"];
  // One layer type stands for the list here; the full set is spelled out in the unknown-type
  // message tested above.
  EXPECT_NE(std::find(types.begin(), types.end(), "polygon"), types.end());
}

}  // namespace
}  // namespace corvane
