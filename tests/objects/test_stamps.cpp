// The fill stamp: the stamp cache (brush, library stamp, when each is made
// again), the warp (sizes, the memory bound, flips, the mask's threshold),
// the rotation command, the brush shapes and the spray's numbers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "PictLibWrite.h"
#include "TempDirSupport.h"
#include "objects/VoskBrus.h"
#include "objects/VoskSpra.h"
#include "objects/VoskStam.h"
#include "pixel/Fast.h"
#include "pixel/OP.h"
#include "platform/PixMaps.h"
#include "platform/Quickdraw.h"
#include "platform/SysIO.h"
#include "platform/SysRgn.h"
#include "platform/VoskDef.h"
#include "ui/VoskIntI.h"

namespace {

// W and H read the size from bounds as right minus left and bottom minus top, so a picture made
// with Rect{0, 0, h, w} measures w by h. Px finds row y at baseAddr plus y times the row bytes,
// then indexes it as 32-bit pixels.
int32 W(const PixMap& p) { return p.bounds.right - p.bounds.left; }
int32 H(const PixMap& p) { return p.bounds.bottom - p.bounds.top; }
a_win_pixel32& Px(const PixMap& p, int32 x, int32 y) {
  return reinterpret_cast<a_win_pixel32*>(p.baseAddr + y * PixMap_RowBytes(p))[x];
}
// Reads a 1-bit mask with the high bit first. For x = 10 it reads byte 1 under the bit 0x80 >> 2 =
// 0x20.
bool Bit(const PixMap& p, int32 x, int32 y) {
  const auto* row = reinterpret_cast<const uint8*>(p.baseAddr) + y * PixMap_RowBytes(p);
  return (row[x >> 3] & (0x80 >> (x & 7))) != 0;
}
// Counts the set cells over the whole bounds. The tests use this count as the area a mask covers.
int Bits(const PixMap& p) {
  int n = 0;
  for (int32 y = 0; y < H(p); ++y)
    for (int32 x = 0; x < W(p); ++x) n += Bit(p, x, y);
  return n;
}

// A w x h 32-bit picture whose pixel (x, y) has red x, green y and an
// 8-bit mask of `level` everywhere.
void Make_Source(int16 w, int16 h, uint8 level, PixMap& pix, PixMap& mask) {
  // The picture and the mask share one Rect, so any mismatch in their sizes comes from the code
  // under test.
  New_PixMap(pix, Rect{0, 0, h, w}, 32, nullptr);
  New_PixMap(mask, Rect{0, 0, h, w}, 8, nullptr);
  for (int32 y = 0; y < h; ++y)
    for (int32 x = 0; x < w; ++x) {
      // The later checks read .r for the third field and .b for the first, so red carries x, green
      // carries y and blue is a constant 7.
      Px(pix, x, y) = a_win_pixel32{{7, uint8(y), uint8(x), 255}};
      (reinterpret_cast<uint8*>(mask.baseAddr) + y * PixMap_RowBytes(mask))[x] = level;
    }
}

class WarpTest : public ::testing::Test {
 protected:
  // The large custom_limit keeps warps from being reduced unless a test lowers it.
  void SetUp() override {
    VoskDef_Init();
    gs.custom_limit = 10000000;
  }
  void TearDown() override {
    for (PixMap* p : {&src_, &srcm_, &out_, &outm_}) Dispose_PixMap(*p);
  }
  // Frees the last outputs before each call, so one test can warp again and again. The result is
  // true when the stamp was reduced to fit the memory bound.
  bool8 Warp(bool8 flipx, int16 scaling, int16 rotation, int16 aspect, int16 skewx = 0) {
    Dispose_PixMap(out_);
    Dispose_PixMap(outm_);
    return Warp_GenStamp2(flipx, false, scaling, rotation, aspect, 50, 0, skewx, 0, 0, 0, src_, srcm_, out_, outm_);
  }
  PixMap src_{}, srcm_{}, out_{}, outm_{};
};

// The angle is added and the sum is wrapped into the slider range. For example 150 + 90 = 240
// becomes 240 - 360 = -120. Both 180 and -180 stay as they are.
TEST(StampRotate, BroughtIntoTheSliderRange) {
  struct {
    int16 current, angle, want;
  } cases[] = {{150, 90, -120}, {-150, -90, 120}, {180, 90, -90}, {0, -90, -90}, {90, 90, 180}, {-90, -90, -180}};
  for (const auto& c : cases) EXPECT_EQ(Stamp_Rotate_Value(c.current, c.angle), c.want) << c.current << " + " << c.angle;
}

// Scaling is a percentage. A negative aspect narrows the width and a positive one narrows the
// height, so -50 turns 100 x 100 into 50 x 100. The bound limits the area, and the width is cut
// once it passes what the last case allows.
TEST(WarpSize, ScalingAspectAndReductions) {
  struct {
    int32 w, h;
    int16 scaling, aspect;
    uint32 bound;
    int32 ww, wh;
    bool reduced;
  } cases[] = {
      {100, 60, 100, 0, 1000000, 100, 60, false},
      {1, 1, 33, 0, 1000000, 1, 1, false},       // a 1-cell stamp at 33 % keeps a cell
      {100, 100, 100, -50, 1000000, 50, 100, false},
      {100, 100, 100, 50, 1000000, 100, 50, false},
      {100, 100, 300, 0, 1, 1, 1, true},         // a bound of 1 ends at 1 x 1
      {100, 100, 200, 0, 10000, 81, 81, true},   // 200 -> 180 -> 162 -> 145 -> 130 -> 117 -> 105 -> 94 -> 84 ... below 10000 area
      {10000, 10, 300, 0, 4000000000u, 30000, 30, false},
      {20000, 10, 200, 0, 4000000000u, 32400, 16, true},  // 40000 wide is cut
  };
  for (const auto& c : cases) {
    int32 w = 0, h = 0;
    const bool reduced = Warp_Scaled_Size(c.w, c.h, c.scaling, c.aspect, c.bound, w, h);
    EXPECT_EQ(reduced, c.reduced) << c.w << "x" << c.h << " at " << c.scaling;
    // The exact side in the 81 case depends on the 90 % steps, so this checks the bound from both
    // sides. The area is under the bound, but a box one step larger (side times 10/9, plus 1)
    // would reach it.
    if (c.ww == 81) {
      EXPECT_LT(int64_t(w) * h, int64_t(c.bound));
      EXPECT_GE(int64_t(w * 10 / 9 + 1) * (h * 10 / 9 + 1), int64_t(c.bound));
    } else {
      EXPECT_EQ(w, c.ww) << c.w << "x" << c.h << " at " << c.scaling;
      EXPECT_EQ(h, c.wh) << c.w << "x" << c.h << " at " << c.scaling;
    }
  }
}

// The box of 100 x 40 grows to 120 wide with the third argument at 50, and keep tells which warp
// steps stay. A rotation of 900 swaps the sides to 40 x 100.
TEST(WarpSize, PredictionGrowsTheBoxAndDropsStepsBeyondTheBound) {
  bool8 keep[5];
  int32 w = 0, h = 0;
  EXPECT_FALSE(Warp_Predict(100, 40, 50, 0, 0, 0, 0, 1000000, w, h, keep));
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 40);
  EXPECT_TRUE(keep[0]);
  EXPECT_FALSE(keep[4]);
  EXPECT_FALSE(Warp_Predict(100, 40, 0, 0, 0, 0, 900, 1000000, w, h, keep));
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 100);
  // Skew y would make 100 x 140 (over the bound): dropped, the rest kept.
  EXPECT_TRUE(Warp_Predict(100, 40, 0, 100, 0, 0, 900, 10000, w, h, keep));
  // With the bound at 10000, only the skew step is dropped and the call returns true. The size
  // then stays 40 x 100.
  EXPECT_FALSE(keep[1]);
  EXPECT_TRUE(keep[4]);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 100);
}

// Byte 0 of the mask is cell (0, 0). After the x flip its empty cell must show at (3, 0) while (0,
// 0) and (3, 1) stay set.
TEST_F(WarpTest, FlipMovesPixelsAndMaskTogether) {
  Make_Source(4, 2, 255, src_, srcm_);
  // Half of column 0's mask off, to see it follow the flip.
  reinterpret_cast<uint8*>(srcm_.baseAddr)[0] = 0;
  EXPECT_FALSE(Warp(true, 100, 0, 0));
  ASSERT_EQ(W(out_), 4);
  ASSERT_EQ(H(out_), 2);
  // The output mask is 1-bit even though the source mask is 8-bit.
  ASSERT_EQ(outm_.pixelSize, 1);
  // Red held x, so after the flip column x holds 3 - x.
  for (int32 x = 0; x < 4; ++x) EXPECT_EQ(Px(out_, x, 1).r, 3 - x);
  EXPECT_FALSE(Bit(outm_, 3, 0));
  EXPECT_TRUE(Bit(outm_, 0, 0));
  EXPECT_TRUE(Bit(outm_, 3, 1));
  // The source is left as it was.
  EXPECT_EQ(Px(src_, 0, 0).r, 0);
}

// A mask cell survives only above 128. Level 128 gives no cells and level 129 gives all 9.
TEST_F(WarpTest, MaskThresholdBetween128And129) {
  for (uint8 level : {uint8{128}, uint8{129}}) {
    Dispose_PixMap(src_);
    Dispose_PixMap(srcm_);
    Make_Source(3, 3, level, src_, srcm_);
    Warp(true, 100, 0, 0);
    EXPECT_EQ(Bits(outm_), level == 128 ? 0 : 9) << int(level);
  }
}

// At 33 % a 1 x 1 source would shrink to nothing. The warp keeps one set cell and does not report
// a reduction.
TEST_F(WarpTest, OneCellAtTheSmallestSizeKeepsACell) {
  Make_Source(1, 1, 255, src_, srcm_);
  EXPECT_FALSE(Warp(false, 33, 0, 0));
  ASSERT_FALSE(Is_Null_PixMap(out_));
  EXPECT_EQ(W(out_), 1);
  EXPECT_EQ(H(out_), 1);
  EXPECT_EQ(Bits(outm_), 1);
}

// 10 x 10 at 300 % would be 900 cells, over the bound of 200. The result must fall under 200, and
// the mask must follow the reduced size.
TEST_F(WarpTest, SmallMemoryBoundReducesAndTellsSo) {
  Make_Source(10, 10, 255, src_, srcm_);
  gs.custom_limit = 200;
  EXPECT_TRUE(Warp(false, 300, 0, 0));
  EXPECT_LT(W(out_) * H(out_), 200);
  EXPECT_EQ(W(outm_), W(out_));
  EXPECT_EQ(H(outm_), H(out_));
  // A skew over the bound is dropped.
  Dispose_PixMap(src_);
  Dispose_PixMap(srcm_);
  // 144 cells fit under 150, but the skew would not. The skew is dropped, the width stays 12, and
  // the call still reports a reduction.
  Make_Source(12, 12, 255, src_, srcm_);
  gs.custom_limit = 150;
  EXPECT_TRUE(Warp(false, 100, 0, 0, 100));
  EXPECT_EQ(W(out_), 12);
}

// A rotation of 900 turns 8 x 4 into 4 x 8 with all 32 cells. A skew of 50 widens the box, yet the
// mask keeps 32 cells.
TEST_F(WarpTest, RotationAndSkewShapePictureAndMaskAlike) {
  Make_Source(8, 4, 255, src_, srcm_);
  EXPECT_FALSE(Warp(false, 100, 900, 0));
  EXPECT_EQ(W(out_), 4);
  EXPECT_EQ(H(out_), 8);
  EXPECT_EQ(Bits(outm_), 32);
  EXPECT_FALSE(Warp(false, 100, 0, 0, 50));
  EXPECT_GT(W(out_), 8);
  EXPECT_EQ(W(outm_), W(out_));
  EXPECT_EQ(H(outm_), H(out_));
  // The skewed picture still covers as many cells as the source.
  EXPECT_EQ(Bits(outm_), 32);
}

// Each case gives the shape's set cells, its bounding width and height, and its default spacing.
// The out-of-range shape 99 gives the same answers as shape 0.
TEST(BrushShapes, CellsSpacingsAndEraserSizes) {
  struct {
    int16 shape;
    int cells;
    int16 w, h, spacing;
  } cases[] = {{0, 1, 1, 1, 1}, {7, 121, 11, 11, 4}, {8, 2, 1, 2, 2}, {9, 5, 3, 3, 5},
               {15, 137, 13, 13, 17}, {23, 8, 4, 5, 4}, {99, 1, 1, 1, 1}};
  for (const auto& c : cases) {
    // Each shape is made as a region, drawn into a 1-bit picture and counted. Both are freed
    // before the next case.
    RgnHandle rgn = NewRgn();
    Brush_GenRgn(c.shape, rgn);
    PixMap bits{};
    Rgn_To_PixMap1(rgn, bits);
    EXPECT_EQ(Bits(bits), c.cells) << c.shape;
    EXPECT_EQ(W(bits), c.w) << c.shape;
    EXPECT_EQ(H(bits), c.h) << c.shape;
    EXPECT_EQ(Calc_Default_BSpacing(c.shape), c.spacing) << c.shape;
    Dispose_PixMap(bits);
    DisposeRgn(rgn);
  }
  // The eraser sizes are checked after VoskDef_Init. Size 8 already gives 15 and 12 gives 15 too,
  // while 0 and -1 both give 1.
  VoskDef_Init();
  EXPECT_EQ(Eraser_Size(0), 1);
  EXPECT_EQ(Eraser_Size(8), 15);
  EXPECT_EQ(Eraser_Size(12), 15);
  EXPECT_EQ(Eraser_Size(-1), 1);
}

// Colour fill sprays a bitmap only at 100 opacity, and at 99 it uses a point list. Gradient fill
// uses a point list even at 100, and pattern fill has no spray.
TEST(Spray, DotsMethodsVariantsAndStampRadius) {
  EXPECT_EQ(Spray_NDots(15), 8);
  EXPECT_EQ(Spray_NDots(16), 4);
  EXPECT_EQ(Spray_NDots(40), 25);
  EXPECT_EQ(Spray_Method_For(COLOR_FILL, 100), BITMAP_SPRAY);
  EXPECT_EQ(Spray_Method_For(COLOR_FILL, 99), POINTLIST_SPRAY);
  EXPECT_EQ(Spray_Method_For(GRADIENT_FILL, 100), POINTLIST_SPRAY);
  EXPECT_EQ(Spray_Method_For(STAMP_FILL, 50), STAMP_SPRAY);
  EXPECT_EQ(Spray_Method_For(PATTERN_FILL, 100), NULL_SPRAY);
  EXPECT_EQ(Spray_Spread(TIGHT_SPREAD), 6);
  struct {
    int32 area;
    uint32 limit;
    int16 n;
  } cases[] = {{0, 1000, 0}, {250, 1000, 0}, {249, 1000, 2}, {100, 1000000, 12}, {30000, 1000000, 3},
               {21000, 100000, 2}};
  for (const auto& c : cases) EXPECT_EQ(Spray_Variant_Count(c.area, c.limit), c.n) << c.area << " " << c.limit;
  // The stamp radius is twice the spray radius: 5 gives 10 and 40 gives 80.
  EXPECT_EQ(Spray_Stamp_Radius(5), 10);
  EXPECT_EQ(Spray_Stamp_Radius(40), 80);
}

class FillStampTest : public ::testing::Test {
 protected:
  // The sliders are set to their defaults and the toggles cleared, so each test starts from the
  // same settings. TearDown stops the parts in the reverse of this start order.
  void SetUp() override {
    VoskDef_Init();
    OP_Init();
    Brush_Init();
    Stamp_Init();
    gs.custom_limit = 10000000;
    for (int16 i = 0; i < NSLIDERS; ++i) gs.slider_vals[i] = SLIDER_VALUES[i].defaultval;
    for (int16 i = 0; i < NTOGGLES; ++i) gs.toggle_vals[i] = false;
    dir_ = testdir::Make_Temp_Dir("velmor-stamps");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    Stamp_Stop();
    Brush_Stop();
    OP_Stop();
    testdir::Remove_Dir(dir_);
  }
  // A library with one 20 x 12 stamp: red, white (empty) in its left column.
  void Open_Stamp() {
    a_art_image img;
    img.width = 20;
    img.height = 12;
    for (int32 y = 0; y < 12; ++y)
      for (int32 x = 0; x < 20; ++x) {
        const bool empty = x == 0;
        img.rgba.insert(img.rgba.end(), {uint8(empty ? 255 : 200), uint8(empty ? 255 : 10), uint8(empty ? 255 : 10), 255});
      }
    a_art_object o;
    o.key = a_keyset{8, 1, 1, 0};
    std::string err;
    ASSERT_TRUE(Pixt_Encode32(img, 0, o.data, err)) << err;
    std::vector<uint8> bytes;
    ASSERT_TRUE(ArtLib_Build({o}, bytes, err)) << err;
    const std::string path = dir_ + "/lib.ART4";
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // OP_OpenFile reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    FSSpec spec;
    ASSERT_TRUE(Path_From_Text(spec, path.c_str()));
    ASSERT_EQ(OP_OpenFile(spec), OPEN_OKAY);
  }
  std::string dir_;
};

// Shape 9 is the 3 x 3, 5-cell brush from BrushShapes, and its cells take the fill colour. The
// next call reflects a new colour, where blue is the first field and so equals 9, and shape 7
// gives 11 x 11 with 121 cells.
TEST_F(FillStampTest, BrushStampFollowsColourAndShape) {
  gs.tool_net = BRUSH_TOOL;
  gs.grid_vals[BRUSH_SHAPE_GRID] = 9;
  gs.fill_color32 = a_win_pixel32{{1, 2, 3, 255}};
  PixMapPtr stamp = nullptr, mask = nullptr;
  Get_Fill_Stamp(stamp, mask);
  EXPECT_EQ(gsc.stamp_set, BRUSH_STAMPSET);
  ASSERT_EQ(W(*stamp), 3);
  EXPECT_EQ(Bits(*mask), 5);
  EXPECT_EQ(Px(*stamp, 1, 1).raw, gs.fill_color32.raw);
  gs.fill_color32 = a_win_pixel32{{9, 8, 7, 255}};
  Get_Fill_Stamp(stamp, mask);
  EXPECT_EQ(Px(*stamp, 1, 1).b, 9);
  gs.grid_vals[BRUSH_SHAPE_GRID] = 7;
  Get_Fill_Stamp(stamp, mask);
  EXPECT_EQ(W(*stamp), 11);
  EXPECT_EQ(Bits(*mask), 121);
}

// Unwarped, the stamp keeps its 20 x 12 size. The empty white column leaves 19 x 12 mask cells.
TEST_F(FillStampTest, LibraryStampUnwarpedAndRemadeOnlyWhenTheWarpChanges) {
  Open_Stamp();
  gs.tool_net = STAMP_TOOL;
  gs.fill_kind = STAMP_FILL;
  gs.bar_selection[STAMP_BAR] = 1;
  ASSERT_TRUE(Is_Warp_Null());
  PixMapPtr stamp = nullptr, mask = nullptr;
  Get_Fill_Stamp(stamp, mask);
  ASSERT_EQ(W(*stamp), 20);
  ASSERT_EQ(H(*stamp), 12);
  EXPECT_EQ(Px(*stamp, 5, 5).r, 200);
  EXPECT_EQ(Bits(*mask), 19 * 12);  // white is empty
  const Ptr first = stamp->baseAddr;
  // A new fill colour leaves a library stamp alone.
  gs.fill_color32 = a_win_pixel32{{9, 9, 9, 255}};
  Get_Fill_Stamp(stamp, mask);
  // The same baseAddr shows the cached library stamp was not remade for a colour change.
  EXPECT_EQ(stamp->baseAddr, first);
  EXPECT_FALSE(Is_Warp_Changed());
  // A bigger size remakes it.
  gs.slider_vals[STAMP_SIZE_SLIDER] = 17;  // 234 %
  EXPECT_TRUE(Is_Warp_Changed());
  Get_Fill_Stamp(stamp, mask);
  // At 234 %, 20 gives 46.8, rounded to 47, and 12 gives 28.08, rounded to 28.
  EXPECT_EQ(W(*stamp), 47);
  EXPECT_EQ(H(*stamp), 28);
  EXPECT_EQ(W(*mask), 47);
  // A bar id with no picture leaves an empty stamp, not the last one.
  gs.bar_selection[STAMP_BAR] = 2;
  Get_Fill_Stamp(stamp, mask);
  EXPECT_TRUE(Is_Null_PixMap(*stamp));
  EXPECT_TRUE(Is_Null_PixMap(*mask));
}

// Each imprint's dots stay within the radius and number at most ndots; the
// stamp spray makes its variants once, each warped picture with a mask of
// its own size.
TEST_F(FillStampTest, SprayRecordsByMethod) {
  // A fixed random record and seed make the dots repeat from run to run. spray_seedU points at
  // this local, so it is cleared at the end.
  a_rand_rec rand{};
  Init_RandRec(rand);
  gs.spray_seedU = &rand;
  gs.spray_seed = 77;
  gs.fill_kind = COLOR_FILL;
  gs.slider_vals[PAINT_OPACITY_SLIDER] = 100;
  gs.slider_vals[SPRAY_RADIUS_SLIDER] = 15;
  // At radius 15 and 100 opacity this is a bitmap spray of 8 dots. NORMAL_SPREAD gives 3, half of
  // TIGHT_SPREAD's 6.
  Spray_Init(NORMAL_SPREAD);
  EXPECT_EQ(g_spray.method, BITMAP_SPRAY);
  EXPECT_EQ(g_spray.ndots, 8);
  EXPECT_EQ(g_spray.spread, 3);
  PixMap bits{};
  // The bitmap is 2r + 1 = 31 wide with its centre at (15, 15). Each set cell must lie within the
  // radius, and there are at most ndots of them.
  Spray_GetBitMap(bits, 15);
  ASSERT_EQ(W(bits), 31);
  const int dots = Bits(bits);
  EXPECT_GT(dots, 0);
  EXPECT_LE(dots, 8);
  for (int32 y = 0; y < 31; ++y)
    for (int32 x = 0; x < 31; ++x)
      if (Bit(bits, x, y)) {
        EXPECT_LE((x - 15) * (x - 15) + (y - 15) * (y - 15), 15 * 15);
      }
  Dispose_PixMap(bits);

  gs.slider_vals[PAINT_OPACITY_SLIDER] = 99;
  gs.slider_vals[SPRAY_RADIUS_SLIDER] = 16;
  Spray_Init(NORMAL_SPREAD);
  EXPECT_EQ(g_spray.method, POINTLIST_SPRAY);
  EXPECT_EQ(g_spray.ndots, 4);
  std::vector<uint8> block(sizeof(a_pointlist_rec));
  auto* list = reinterpret_cast<a_pointlist_rec*>(block.data());
  list->max = 100;
  Rect bounds{};
  Spray_GetPointlist(list, 16, bounds);
  EXPECT_EQ(list->npoints, 4);
  // The points are relative to the centre, lie within radius 16 and fall inside the bounds the
  // call returns.
  for (uint16 i = 0; i < list->npoints; ++i) {
    const Point p = list->points[i];
    EXPECT_LE(p.h * p.h + p.v * p.v, 16 * 16);
    EXPECT_TRUE(p.v >= bounds.top && p.v < bounds.bottom && p.h >= bounds.left && p.h < bounds.right);
  }

  Open_Stamp();
  gs.tool_net = SPRAY_TOOL;
  gs.fill_kind = STAMP_FILL;
  gs.bar_selection[STAMP_BAR] = 1;
  // The stamp spray warps its variants once, here in Spray_Init. Each mask must match its own
  // picture's size.
  Spray_Init(NORMAL_SPREAD);
  EXPECT_EQ(g_spray.method, STAMP_SPRAY);
  ASSERT_EQ(g_spray.stamp_n, MAX_SPRAY_VARIANTS);
  for (int16 i = 0; i < g_spray.stamp_n; ++i) {
    ASSERT_FALSE(Is_Null_PixMap(g_spray.stamp_pix[i]));
    EXPECT_EQ(W(g_spray.stamp_masks[i]), W(g_spray.stamp_pix[i]));
    EXPECT_EQ(H(g_spray.stamp_masks[i]), H(g_spray.stamp_pix[i]));
  }
  int moved = 0;
  // Across 20 draws each offset stays within Spray_Stamp_Radius(16) = 32, and more than 10 of them
  // must be off centre.
  for (int k = 0; k < 20; ++k) {
    PixMapPtr pix = nullptr, mask = nullptr;
    Point offset{};
    Spray_GetStamp(pix, mask, 16, offset);
    ASSERT_NE(pix, nullptr);
    EXPECT_LE(offset.h * offset.h + offset.v * offset.v, Spray_Stamp_Radius(16) * Spray_Stamp_Radius(16));
    moved += offset.h != 0 || offset.v != 0;
    EXPECT_EQ(W(*mask), W(*pix));
  }
  EXPECT_GT(moved, 10) << "the stamps land around the point, not on it";
  // Stopping resets the method to NULL_SPRAY and leaves the first variant empty.
  Spray_Stop();
  EXPECT_EQ(g_spray.method, NULL_SPRAY);
  EXPECT_TRUE(Is_Null_PixMap(g_spray.stamp_pix[0]));
  gs.spray_seedU = nullptr;
}

}  // namespace
