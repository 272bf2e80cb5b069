// The painting tools' variants, pressed as a person presses them, in the
// test's own process: the tool by its key, the corner slider's plus button,
// the eraser's, marquee's and gradient's grids, the tags and cells of the
// palette bar clicked where the panels show them, Shift or Ctrl held with a
// click, and the shapes dragged in the document view, all through the main
// window's mouse and key dispatch. The paint layer is looked at in the open
// document and, after File > Save, in the saved file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "LabelSessionSupport.h"
#include "NodeTestSupport.h"
#include "PressFixture.h"
#include "app/Velmor4.h"
#include "doc/ParsDISC.h"
#include "doc/VoskHist.h"
#include "doc/VoskTmpl.h"
#include "host/HostWin.h"
#include "objects/VoskBord.h"
#include "objects/VoskCanv.h"
#include "objects/VoskMarq.h"
#include "objects/VoskStam.h"
#include "objects/VoskTrac.h"
#include "platform/SysIO.h"
#include "platform/VoskErr.h"
#include "platform/VoskPref.h"
#include "ui/VoskBar.h"
#include "ui/VoskConf.h"
#include "controls/VoskDelt.h"
#include "ui/VoskDisp.h"

namespace {

namespace fs = std::filesystem;

// The eraser grid's shapes past its square sizes.
constexpr int16 kEraserRect = LAST_FIXED_ERASER + 1, kEraserOval = LAST_FIXED_ERASER + 2,
                kEraserPolygon = LAST_FIXED_ERASER + 3;

// The brush's imprint, which after its first imprint of a stroke hands on
// the input that comes, as an alert's loop would, until a press has been
// handed on.
bool g_hand_on = false, g_handed_on = false;
void Brush_Handing_On(a_atom_rec& p) {
  Atom_Brush(p);
  if (!g_hand_on) return;
  g_hand_on = false;
  MSG m;
  for (int guard = 0; guard < 1000 && !g_handed_on; ++guard) {
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
    g_handed_on = m.message == WM_LBUTTONDOWN;
  }
}

class PaintVariants : public press::PressedProgram {
 protected:
  PaintVariants() : press::PressedProgram("paint-variants") {}
  void SetUp() override {
    press::PressedProgram::SetUp();
    if (HasFatalFailure()) return;
    Fresh_Interface();
    Open_Document();
    if (HasFatalFailure()) return;
    Show_Document();
    // The paint phase from its button in the phase strip.
    Phase(PAINT_PHASE);
    pb_ = g_doc.up->paintbounds;
  }
  void TearDown() override {
    g_doneflag = false;
    press::PressedProgram::TearDown();
  }
  // A sheet of one large square label.
  virtual void Open_Document() {
    a_template x{};
    std::strcpy(x.label, "Paint sheet");
    x.papersize = {210, 297};
    a_unit& u = x.units[x.nunits++];
    u.kind = UNIT_RECT;
    u.bbox = a_frect{20, 20, 120, 120};
    ASSERT_TRUE(Doc_New(x));
  }

  // The cell at fractions fv, fh of the label's paint area.
  Point At(double fv, double fh) const {
    return Point{int16(pb_.top + (pb_.bottom - pb_.top) * fv), int16(pb_.left + (pb_.right - pb_.left) * fh)};
  }
  // A press at the first point, moves through the others, the release at the last.
  void Drag(const std::vector<Point>& path) {
    std::string s = "down " + Window_At(path.front()) + "\n";
    for (size_t i = 1; i < path.size(); ++i) {
      const Point a = path[i - 1], b = path[i];
      for (int k = 1; k <= 4; ++k)
        s += "move " + Window_At(Point{int16(a.v + (b.v - a.v) * k / 4), int16(a.h + (b.h - a.h) * k / 4)}) + "\n";
    }
    Run(s + "up " + Window_At(path.back()) + "\nwait 3\n");
  }
  void Drag(Point a, Point b) { Drag(std::vector<Point>{a, b}); }

  // The open document's paint layer: coverage and colour of a cell.
  static uint8 Mask(Point c) {
    const a_cached_gworld& l = g_doc.up->statics[PAINT1_LAYER];
    if (!g_doc.up->paintinuse || l.mask == nullptr) return 0;
    const PixMap& m = l.mask->pix;
    if (c.v < m.bounds.top || c.v >= m.bounds.bottom || c.h < m.bounds.left || c.h >= m.bounds.right) return 0;
    return reinterpret_cast<const uint8*>(m.baseAddr)[size_t(c.v - m.bounds.top) * PixMap_RowBytes(m) + size_t(c.h - m.bounds.left)];
  }
  static uint32 Colour(Point c) {
    const a_cached_gworld& l = g_doc.up->statics[PAINT1_LAYER];
    if (l.world == nullptr) return 0;
    const PixMap& p = l.world->pix;
    if (c.v < p.bounds.top || c.v >= p.bounds.bottom || c.h < p.bounds.left || c.h >= p.bounds.right) return 0;
    const auto* row = reinterpret_cast<const uint32*>(p.baseAddr + size_t(c.v - p.bounds.top) * PixMap_RowBytes(p));
    return row[c.h - p.bounds.left] & 0xFFFFFFu;
  }
  // Cells of the square of side 2r + 1 about c with any coverage.
  static int Painted(Point c, int r) {
    int n = 0;
    for (int dv = -r; dv <= r; ++dv)
      for (int dh = -r; dh <= r; ++dh) n += Mask(Point{int16(c.v + dv), int16(c.h + dh)}) != 0;
    return n;
  }
  // The palette bar's cell of colour id clicked.
  void Choose_Colour(int16 id) {
    const int16 bar = g_custom[CUSTOM_BAR].nodex;
    ASSERT_NE(bar, 0) << "no palette bar";
    ASSERT_EQ(gs.curr_bar, PAINT_COLORBAR);
    Rect cell{};
    ASSERT_TRUE(Bar_ID_To_Rect(PAINT_COLORBAR, Node_Get(CURR, bar).nbounds, id, cell)) << "colour " << id;
    ASSERT_TRUE(press::Click(cell));
    ASSERT_EQ(gs.bar_selection[PAINT_COLORBAR], id);
  }
  // The cell the view takes the window point of cell c for.
  static Point Cell_Of(Point c) {
    Point p, back;
    CellToScreen(1, c, p);
    ScreenToCell(1, p, back);
    return back;
  }
  static Point Off(Point c, int dv, int dh) { return Point{int16(c.v + dv), int16(c.h + dh)}; }
  // The colours of the painted cells of the square of side 2r + 1 about c.
  static std::set<uint32> Colours(Point c, int r) {
    std::set<uint32> out;
    for (int dv = -r; dv <= r; ++dv)
      for (int dh = -r; dh <= r; ++dh)
        if (Mask(Off(c, dv, dh)) != 0) out.insert(Colour(Off(c, dv, dh)));
    return out;
  }

  // The main window's pixels as a person sees them now, with any window
  // over it.
  static programshot::Shot Screen() {
    programshot::Shot s;
    EXPECT_TRUE(Host_Screen_Compose(gs.outer_window, s.px, s.w, s.h));
    return s;
  }
  // The view as it stands against the same painted afresh: the pixels that
  // differ.
  static int Differs_From_Repainted() {
    const programshot::Shot now = Screen();
    return Differing(now, Repainted());
  }
  // The same after the view was painted afresh.
  static programshot::Shot Repainted() {
    const Rect& v = gs.views[0].bounds;
    const RECT r{v.left, v.top, v.right, v.bottom};
    InvalidateRect(gs.outer_window, &r, false);
    UpdateWindow(gs.outer_window);
    return Screen();
  }
  // The pixels of the view that differ between two looks at it.
  static int Differing(const programshot::Shot& a, const programshot::Shot& b) {
    const Rect& v = gs.views[0].bounds;
    int n = 0;
    for (int y = v.top; y < v.bottom; ++y)
      for (int x = v.left; x < v.right; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
  }

  // The whole paint layer's coverage.
  static std::vector<uint8> Layer() {
    std::vector<uint8> out;
    const a_cached_gworld& l = g_doc.up->statics[PAINT1_LAYER];
    if (!g_doc.up->paintinuse || l.mask == nullptr) return out;
    const PixMap& m = l.mask->pix;
    for (int32 y = 0; y < m.bounds.bottom - m.bounds.top; ++y) {
      const auto* row = reinterpret_cast<const uint8*>(m.baseAddr) + size_t(y) * PixMap_RowBytes(m);
      out.insert(out.end(), row, row + (m.bounds.right - m.bounds.left));
    }
    return out;
  }
  // File > Save (answered with a path), and the saved file's paint layer
  // read back equal to the one painted.
  void Saved_Layer_Is_The_Painted_One() {
    // The window as it stands, for a person to look at.
    const std::string shot = shots_ + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
    fs::remove(shot);
    Run("snapshot " + shot + "\n");
    EXPECT_TRUE(fs::exists(shot)) << shot;
    const std::vector<uint8> painted = Layer();
    ASSERT_FALSE(painted.empty());
    const std::string path = dir_ + "/variants.CD4";
    // File > Save, which asks where a new project goes.
    Run("answer save " + path + "\nmenu " + std::to_string(MENU_FILE + 4) + "\nwait 5\n");
    ASSERT_TRUE(fs::exists(path)) << "File > Save wrote nothing";
    doctests::Close_Document();
    FSSpec spec{};
    ASSERT_TRUE(Path_From_Text(spec, path.c_str()));
    ASSERT_TRUE(Read_DISC(spec, false)) << path;
    Select_Doc_Unit(1);
    ASSERT_NE(g_doc.up, nullptr);
    EXPECT_EQ(Layer(), painted) << "the saved paint layer differs from the painted one";
  }

  Rect pb_{};
};

// The rectangles with the corner slider at 0 paint their corners; turned up
// by its plus button they round them off, filled (U) and framed (T) alike,
// and keep their sides.
TEST_F(PaintVariants, TheCornerSliderRoundsBothRectangles) {
  const struct {
    const char* key;
    double row;
    bool filled;
  } tools[] = {{"U", 0.25, true}, {"T", 0.7, false}};
  for (const auto& t : tools) {
    SCOPED_TRACE(t.key);
    Key(t.key);
    // Square, then rounded, side by side.
    const Point sq0 = At(t.row - 0.15, 0.1), sq1 = At(t.row + 0.15, 0.4);
    const Point rd0 = At(t.row - 0.15, 0.55), rd1 = At(t.row + 0.15, 0.85);
    ASSERT_EQ(gs.slider_vals[PAINT_CORNER_SLIDER], 0);
    Drag(sq0, sq1);
    for (int i = 0; i < 30; ++i) Press({SLIDER_NODE, PAINT_CORNER_SLIDER, 1});
    ASSERT_GT(gs.slider_vals[PAINT_CORNER_SLIDER], 10) << "the plus button does not raise the corner";
    Drag(rd0, rd1);
    const auto inset = [](Point c, int dv, int dh) { return Point{int16(c.v + dv), int16(c.h + dh)}; };
    EXPECT_GT(Painted(inset(sq0, 1, 1), 1), 0) << "square corner";
    EXPECT_EQ(Painted(inset(rd0, 2, 2), 1), 0) << "rounded corner";
    EXPECT_EQ(Painted(inset(rd1, -2, -2), 1), 0) << "rounded corner";
    // The middles of the sides are painted; the middle of the box only when filled.
    const Point top_mid{rd0.v, int16((rd0.h + rd1.h) / 2)}, left_mid{int16((rd0.v + rd1.v) / 2), rd0.h};
    EXPECT_GT(Painted(inset(top_mid, 1, 0), 1), 0) << "rounded rectangle's top side";
    EXPECT_GT(Painted(inset(left_mid, 0, 1), 1), 0) << "rounded rectangle's left side";
    const Point middle{int16((rd0.v + rd1.v) / 2), int16((rd0.h + rd1.h) / 2)};
    if (t.filled)
      EXPECT_GT(Painted(middle, 2), 20) << "filled middle";
    else
      EXPECT_EQ(Painted(middle, 2), 0) << "framed middle";
    // Back to square corners for the next tool.
    for (int i = 0; i < 60 && gs.slider_vals[PAINT_CORNER_SLIDER] > 0; ++i)
      Press({SLIDER_NODE, PAINT_CORNER_SLIDER, 0});
    ASSERT_EQ(gs.slider_vals[PAINT_CORNER_SLIDER], 0);
  }
  Saved_Layer_Is_The_Painted_One();
}

// A painted block erased by the eraser's rectangle, oval and polygon shapes
// chosen in its grid: each takes the paint inside its shape and leaves the
// paint outside it (the oval the corners of its box, the triangle the side
// opposite its point).
TEST_F(PaintVariants, TheEraserShapesEraseTheirShapes) {
  Key("U");
  Drag(At(0.05, 0.05), At(0.95, 0.95));
  ASSERT_GT(Painted(At(0.5, 0.5), 3), 40) << "the block to erase";
  Key("E");
  ASSERT_EQ(gs.tool_net, ERASER_TOOL);
  // The rectangle, from the corner.
  Press({ICONGRID_NODE, ERASER_GRID, kEraserRect});
  ASSERT_EQ(gs.grid_vals[ERASER_GRID], kEraserRect);
  Press({ICONGRID_NODE, FROM_CORNER_GRID, 0});
  const Point r0 = At(0.1, 0.1), r1 = At(0.3, 0.4);
  Drag(r0, r1);
  EXPECT_EQ(Painted(At(0.2, 0.25), 3), 0) << "inside the erased rectangle";
  EXPECT_GT(Painted(At(0.2, 0.5), 2), 0) << "beside the erased rectangle";
  // The oval, from the corner: its middle goes, its box's corners stay.
  Press({ICONGRID_NODE, ERASER_GRID, kEraserOval});
  ASSERT_EQ(gs.grid_vals[ERASER_GRID], kEraserOval);
  const Point o0 = At(0.45, 0.1), o1 = At(0.85, 0.5);
  Drag(o0, o1);
  EXPECT_EQ(Painted(At(0.65, 0.3), 3), 0) << "inside the erased oval";
  EXPECT_GT(Painted(Point{int16(o0.v + 2), int16(o0.h + 2)}, 1), 0) << "the oval's box corner";
  // The polygon: a triangle pointing up.
  Press({ICONGRID_NODE, ERASER_GRID, kEraserPolygon});
  ASSERT_EQ(gs.grid_vals[ERASER_GRID], kEraserPolygon);
  const Point apex = At(0.4, 0.75), right = At(0.85, 0.9), left = At(0.85, 0.6);
  Drag({apex, right, left, apex});
  EXPECT_EQ(Painted(At(0.7, 0.75), 2), 0) << "inside the erased triangle";
  EXPECT_GT(Painted(At(0.45, 0.62), 1), 0) << "beside the triangle's point";
  Saved_Layer_Is_The_Painted_One();
}

// The fills a person can give the shapes through the palette bar's tags
// reach their imprints: the framed rectangle with the border tag paints the
// border's pieces along its box, the filled oval and polygon with the
// pattern and gradient tags paint many colours, where the plain fill of the
// same shape is one colour all through.
TEST_F(PaintVariants, TheShapesTakeTheFillOfTheirTag) {
  Key("O");
  const Point plain0 = At(0.02, 0.02), plain1 = At(0.3, 0.3);
  Drag(plain0, plain1);
  std::set<uint32> plain;
  for (double f = 0.1; f <= 0.22; f += 0.02)
    if (Mask(At(f, f)) == 255) plain.insert(Colour(At(f, f)));
  ASSERT_EQ(plain.size(), 1u) << "the plain fill is one colour";
  const struct {
    const char* key;
    a_grid_enum tag;
    a_fill_kind fill;
    std::vector<Point> path;
  } shapes[] = {
      {"T", TAG_BORDER, BORDER_FILL, {At(0.02, 0.4), At(0.45, 0.98)}},
      {"O", TAG_PATTERN, PATTERN_FILL, {At(0.55, 0.02), At(0.98, 0.45)}},
      {"P", TAG_GRADIENT, GRADIENT_FILL, {At(0.55, 0.55), At(0.98, 0.98), At(0.98, 0.55), At(0.55, 0.55)}},
  };
  for (const auto& s : shapes) {
    SCOPED_TRACE(s.key);
    Key(s.key);
    Press({ICONGRID_NODE, s.tag, 0});
    ASSERT_EQ(gs.fill_kind, s.fill) << "the tag does not choose its fill";
    const std::vector<uint8> before = Layer();
    Drag(s.path);
    ASSERT_NE(before, Layer()) << "the shape painted nothing";
    // The colours of the cells it painted.
    std::set<uint32> colours;
    const int16 v0 = std::min(s.path[0].v, s.path[1].v), v1 = std::max(s.path[0].v, s.path[1].v);
    const int16 h0 = std::min(s.path[0].h, s.path[1].h), h1 = std::max(s.path[0].h, s.path[1].h);
    for (int16 v = v0; v <= v1; v += 2)
      for (int16 h = h0; h <= h1; h += 2)
        if (Mask(Point{v, h}) != 0) colours.insert(Colour(Point{v, h}));
    EXPECT_GT(colours.size(), 3u) << "one flat colour, not the tag's fill";
  }
  Saved_Layer_Is_The_Painted_One();
}

// The eyedropper without its tool: Shift held while clicking on the label
// takes the colour there into the palette bar, and Ctrl held makes the
// rectangle tool the eyedropper for that press, which paints nothing; the
// next rectangles paint in the colours taken, and the tool stays.
TEST_F(PaintVariants, ShiftAndCtrlClicksTakeTheColourUnderThePointer) {
  Key("U");
  ASSERT_EQ(gs.tool_net, SRECT_TOOL);
  const int16 first = gs.bar_selection[PAINT_COLORBAR];
  Drag(At(0.05, 0.05), At(0.35, 0.35));
  const Point in_first = At(0.2, 0.2);
  ASSERT_NE(Mask(in_first), 0);
  const uint32 first_colour = Colour(in_first);
  int16 red = -1;
  for (int16 id = 0; id < gs.ncolor_table && red < 0; ++id) {
    const a_win_pixel32& c = gs.color_table[id];
    if (c.r > 200 && c.g < 40 && c.b < 40) red = id;
  }
  ASSERT_GE(red, 0) << "the palette has a red";

  Choose_Colour(red);
  Run("hold Shift\nclick " + Window_At(in_first) + "\nrelease Shift\nwait 3\n");
  EXPECT_EQ(gs.bar_selection[PAINT_COLORBAR], first) << "Shift-click took the colour under it";
  EXPECT_EQ(gs.tool_net, SRECT_TOOL);
  Drag(At(0.6, 0.05), At(0.9, 0.35));
  EXPECT_EQ(Colour(At(0.75, 0.2)), first_colour) << "the next rectangle takes it";

  Choose_Colour(red);
  const Point bare = At(0.5, 0.75);
  ASSERT_EQ(Painted(bare, 20), 0);
  Run("hold Ctrl\nclick " + Window_At(bare) + "\nrelease Ctrl\nwait 3\n");
  EXPECT_EQ(Painted(bare, 20), 0) << "the Ctrl-click painted";
  const a_win_pixel32& taken = gs.color_table[gs.bar_selection[PAINT_COLORBAR]];
  EXPECT_TRUE(taken.r == 255 && taken.g == 255 && taken.b == 255) << "the label's white taken";
  EXPECT_EQ(gs.tool_net, SRECT_TOOL);
  Drag(At(0.6, 0.6), At(0.9, 0.9));
  EXPECT_EQ(Colour(At(0.75, 0.75)), 0xFFFFFFu) << "the next rectangle takes it";
  Saved_Layer_Is_The_Painted_One();
}

// Each marquee takes its own shape of the paint and hands over to the stamp
// tool, which places it with one click: an oval marquee over a block takes
// an oval, the lasso a triangle; an opaque rectangle takes only the paint
// (an oval) on a label without a canvas, and its whole box over a canvas.
// The place it was cut from is bare.
TEST_F(PaintVariants, TheMarqueesTakeTheirShapesAndTheStampToolPlacesThem) {
  const int16 d = int16((pb_.right - pb_.left) * 0.07), big = int16(d * 3 / 2);
  const struct {
    const char* name;
    int16 kind, opacity;
    bool canvas;         // the label given a canvas before
    const char* source;  // the paint under the marquee: a block (U) or an oval (O)
    double row;
  } cases[] = {
      {"oval marquee over a block", OVAL_SELECTION, TRANSPARENT_SELECTION, false, "U", 0.12},
      {"lasso over a block", LASSO_SELECTION, TRANSPARENT_SELECTION, false, "U", 0.37},
      {"opaque rectangle without a canvas", RECT_SELECTION, OPAQUE_SELECTION, false, "O", 0.62},
      {"opaque rectangle over a canvas", RECT_SELECTION, OPAQUE_SELECTION, true, "O", 0.87},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.canvas) {
      // The canvas bar's second design (its first is the white canvas).
      Phase(CANVAS_PHASE);
      ASSERT_EQ(gs.curr_bar, CANVAS_BAR);
      Rect cell{};
      ASSERT_TRUE(Bar_ID_To_Rect(CANVAS_BAR, Node_Get(CURR, g_custom[CUSTOM_BAR].nodex).nbounds,
                                 int16(gs.bard[CANVAS_BAR].first_id + 1), cell));
      ASSERT_TRUE(press::Click(cell));
      Phase(PAINT_PHASE);
      ASSERT_FALSE(Is_No_Canvas(g_doc.up->canv.cv)) << "the label has a canvas";
    }
    const Point src = At(c.row, 0.25), place = At(c.row, 0.75);
    Key(c.source);
    Drag(Off(src, -d, -d), Off(src, d, d));
    ASSERT_GT(Painted(src, 3), 0);
    Key("M");
    Press({ICONGRID_NODE, MARQ_KIND_GRID, c.kind});
    Press({ICONGRID_NODE, MARQ_TRANSP_GRID, c.opacity});
    ASSERT_EQ(gs.grid_vals[MARQ_KIND_GRID], c.kind);
    ASSERT_EQ(gs.grid_vals[MARQ_TRANSP_GRID], c.opacity);
    if (c.kind == LASSO_SELECTION)
      Drag({Off(src, -d, 0), Off(src, d, d), Off(src, d, -d), Off(src, -d, 0)});
    else if (c.kind == OVAL_SELECTION)
      Drag(Off(src, -d, -d), Off(src, d, d));
    else
      Drag(Off(src, -big, -big), Off(src, big, big));
    EXPECT_EQ(gs.tool_net, STAMP_TOOL) << "the capture hands over to the stamp tool";
    EXPECT_EQ(gs.curr_bar, STAMP_BAR);
    EXPECT_EQ(gs.bar_selection[STAMP_BAR], CUSTOM_STAMP);
    EXPECT_EQ(Painted(src, 3), 0) << "cut from its place";
    Run("click " + Window_At(place) + "\nwait 3\n");
    EXPECT_GT(Painted(place, 3), 20) << "placed";
    switch (c.kind) {
      case OVAL_SELECTION:
        for (int sv : {-1, 1})
          for (int sh : {-1, 1}) EXPECT_EQ(Painted(Off(place, sv * (d - 4), sh * (d - 4)), 2), 0) << "the oval's box corner";
        break;
      case LASSO_SELECTION:
        EXPECT_GT(Painted(Off(place, d - 6, 0), 2), 0) << "the triangle's base";
        for (int sh : {-1, 1}) EXPECT_EQ(Painted(Off(place, -d + 6, sh * (d - 6)), 2), 0) << "beside its point";
        break;
      default:
        for (int sv : {-1, 1})
          for (int sh : {-1, 1}) {
            const int n = Painted(Off(place, sv * (big - 4), sh * (big - 4)), 2);
            if (c.canvas) {
              EXPECT_EQ(n, 25) << "the box's corner, canvas and all";
              EXPECT_NE(Colour(Off(place, sv * (big - 4), sh * (big - 4))), 0xFFFFFFu) << "the canvas's colours";
            } else {
              EXPECT_EQ(n, 0) << "the box's corner: the paint only";
            }
          }
        break;
    }
  }
  Saved_Layer_Is_The_Painted_One();
}

// At the circular gradient's prompts only clicks count: a key pressed while
// the bucket asks for the centre, and one while it asks for the extent, are
// passed over; the clicks after them set both, and the fill is a gradient.
TEST_F(PaintVariants, KeysAtTheGradientPromptsAreNoClicks) {
  Key("G");
  Press({ICONGRID_NODE, TAG_GRADIENT, 0});
  ASSERT_EQ(gs.fill_kind, GRADIENT_FILL);
  Press({ICONGRID_NODE, GRAD_KIND_GRID, CIRCULAR_DITHER});
  ASSERT_EQ(gs.grid_vals[GRAD_KIND_GRID], CIRCULAR_DITHER);
  const Point seed = At(0.2, 0.2), centre = At(0.5, 0.5), edge = At(0.5, 0.8);
  // Each key comes with the pointer where the last click left it.
  Run("click " + Window_At(seed) + "\nwait 2\nkey A\nwait 2\nclick " + Window_At(centre) +
      "\nwait 2\nkey B\nwait 2\nclick " + Window_At(edge) + "\nwait 5\n");
  const Point c = Cell_Of(centre), e = Cell_Of(edge);
  EXPECT_TRUE(t.grad_center == c) << t.grad_center.v << "," << t.grad_center.h << " for " << c.v << "," << c.h;
  EXPECT_EQ(t.grad_radius, int16(std::hypot(e.v - c.v, e.h - c.h)));
  EXPECT_GT(Painted(seed, 3), 0) << "the bucket filled";
  EXPECT_GT(Colours(centre, int((e.h - c.h) * 3 / 2)).size(), 3u) << "with the gradient";
  Saved_Layer_Is_The_Painted_One();
}

// The spray with the gradient's tag: a click sprays one imprint, all its
// dots in one band of the gradient; held, the imprints go through the
// gradient's bands.
TEST_F(PaintVariants, TheGradientSprayTakesOneBandPerImprint) {
  Key("J");
  Press({ICONGRID_NODE, TAG_GRADIENT, 0});
  ASSERT_EQ(gs.fill_kind, GRADIENT_FILL);
  ASSERT_NE(gs.fill_gradient, nullptr);
  std::set<uint32> bands;
  for (uint16 i = 0; i < gs.fill_gradient->nbands; ++i) bands.insert(gs.fill_gradient->bands[i].raw & 0xFFFFFF);
  ASSERT_GT(bands.size(), 3u);
  const int r = gs.slider_vals[SPRAY_RADIUS_SLIDER] + 1;
  const Point once = At(0.3, 0.3), held = At(0.7, 0.7);
  Run("click " + Window_At(once) + "\nwait 3\n");
  const std::set<uint32> one = Colours(Cell_Of(once), r);
  ASSERT_EQ(one.size(), 1u) << "one imprint, one band";
  EXPECT_TRUE(bands.contains(*one.begin()));
  Run("down " + Window_At(held) + "\nwait 40\nup " + Window_At(held) + "\nwait 3\n");
  const std::set<uint32> many = Colours(Cell_Of(held), r);
  EXPECT_GT(many.size(), 3u) << "held, the imprints go through the bands";
  for (uint32 c : many) EXPECT_TRUE(bands.contains(c)) << std::hex << c << " is no band of the gradient";
  Saved_Layer_Is_The_Painted_One();
}

// A press handed on to the view while a stroke runs (by a loop inside the
// stroke, as an alert's) starts no stroke of its own: it is refused with
// the limit sound, and the stroke goes on to its release, one step of the
// history, painted to its end.
TEST_F(PaintVariants, APressHandedOnDuringAStrokeIsRefused) {
  Key("B");
  ASSERT_EQ(gs.tool_net, BRUSH_TOOL);
  gs.tool_desc[BRUSH_TOOL].atom_proc = Brush_Handing_On;
  g_hand_on = true;
  g_handed_on = false;
  const int32 steps = History_Count();
  const Point a = At(0.2, 0.2), c = At(0.5, 0.2), b = At(0.8, 0.2);
  Run("down " + Window_At(a) + "\nwait 2\ndown " + Window_At(c) + "\nwait 2\nmove " + Window_At(At(0.65, 0.2)) +
      "\nmove " + Window_At(b) + "\nwait 2\nup " + Window_At(b) + "\nwait 3\n");
  gs.tool_desc[BRUSH_TOOL].atom_proc = Atom_Brush;
  ASSERT_TRUE(g_handed_on) << "the stroke handed no press on";
  const std::vector<int16> ids = sounds_->Ids();
  EXPECT_NE(std::find(ids.begin(), ids.end(), int16(SND_LIMIT)), ids.end()) << "the handed-on press is refused";
  EXPECT_EQ(History_Count(), steps + 1) << "one stroke, one step";
  EXPECT_EQ(History_Last_Op(), OP_PAINT_BRUSH);
  for (const Point p : {a, c, b}) EXPECT_GT(Painted(Cell_Of(p), 2), 0) << "the stroke at " << p.v << "," << p.h;
  Saved_Layer_Is_The_Painted_One();
}

// What a painting tool waits for is said at the bottom of the view, over
// the document and not over the palette bar: the circular gradient's
// centre and extent (with the circle of the extent following the pointer)
// and the lasso's closing; each prompt is gone once the shape is painted.
TEST_F(PaintVariants, ThePromptsSayWhatTheToolWaitsFor) {
  // The prompt strip's frame colour, where the look before had none.
  const auto prompt_box = [](const programshot::Shot& now, const programshot::Shot& before) {
    Rect box{32767, 32767, -32768, -32768};
    for (int y = 0; y < now.h; ++y)
      for (int x = 0; x < now.w; ++x)
        if (now.At(x, y) == 0x6BDDF2 && before.At(x, y) != 0x6BDDF2) {
          box.top = std::min<int16>(box.top, int16(y));
          box.left = std::min<int16>(box.left, int16(x));
          box.bottom = std::max<int16>(box.bottom, int16(y + 1));
          box.right = std::max<int16>(box.right, int16(x + 1));
        }
    return box;
  };
  const auto check_prompt = [&](const char* what, const programshot::Shot& now, const programshot::Shot& before) {
    SCOPED_TRACE(what);
    const Rect box = prompt_box(now, before);
    ASSERT_FALSE(EmptyRect(box)) << "no prompt shown";
    Rect inside;
    ASSERT_TRUE(SectRect(box, gs.views[0].bounds, inside));
    EXPECT_TRUE(EqualRect(inside, box)) << "the prompt leaves the view";
    EXPECT_GT(box.right - box.left, 36 + 100) << "an empty prompt";
    int ink = 0;
    for (int y = box.top + 4; y < box.bottom - 4; ++y)
      for (int x = box.left + 4; x < box.right - 4; ++x) {
        const uint32 px = now.At(x, y);
        ink += (px & 0xFF) < 80 && ((px >> 8) & 0xFF) < 80 && ((px >> 16) & 0xFF) < 80;
      }
    EXPECT_GT(ink, 100) << "the prompt has no words";
  };

  // The filled oval with the circular gradient.
  Key("O");
  Press({ICONGRID_NODE, TAG_GRADIENT, 0});
  Press({ICONGRID_NODE, GRAD_KIND_GRID, CIRCULAR_DITHER});
  ASSERT_EQ(gs.fill_kind, GRADIENT_FILL);
  const Point a = At(0.1, 0.1), b = At(0.6, 0.6), centre = At(0.35, 0.35), edge = At(0.35, 0.5);
  Run(Shot_Line("prompt-0-before", 2) + "down " + Window_At(a) + "\nmove " + Window_At(At(0.3, 0.3)) + "\nmove " +
      Window_At(b) + "\nup " + Window_At(b) + "\nwait 2\nmove " + Window_At(centre) + "\n" +
      Shot_Line("prompt-1-centre", 3) + "click " + Window_At(centre) + "\n" + Shot_Line("prompt-2-extent", 3) +
      "move " + Window_At(edge) + "\n" + Shot_Line("prompt-3-circle", 3) + "click " + Window_At(edge) + "\n" +
      Shot_Line("prompt-4-filled", 5));
  const programshot::Shot before = Read("prompt-0-before"), at_centre = Read("prompt-1-centre"),
                          extent = Read("prompt-2-extent"), circle = Read("prompt-3-circle"),
                          filled = Read("prompt-4-filled");
  check_prompt("the centre", at_centre, before);
  check_prompt("the extent", extent, before);
  EXPECT_TRUE(EmptyRect(prompt_box(filled, before))) << "the prompt stays after the fill";
  EXPECT_EQ(g_prompt_window, nullptr);
  EXPECT_GT(Colours(centre, 20).size(), 3u) << "the gradient was painted";
  // The circle of the extent through the pointer: its pixels inverted.
  Point c, e;
  CellToScreen(1, Cell_Of(centre), c);
  CellToScreen(1, Cell_Of(edge), e);
  int inverted = 0;
  for (int y = e.v - 3; y <= e.v + 3; ++y)
    for (int x = e.h - 3; x <= e.h + 3; ++x) inverted += circle.At(x, y) == (~extent.At(x, y) & 0xFFFFFF);
  EXPECT_GT(inverted, 0) << "no circle follows the pointer";
  int left_of_centre = 0;
  for (int y = c.v - 3; y <= c.v + 3; ++y)
    for (int x = c.h - (e.h - c.h) - 3; x <= c.h - (e.h - c.h) + 3; ++x)
      left_of_centre += circle.At(x, y) == (~extent.At(x, y) & 0xFFFFFF);
  EXPECT_GT(left_of_centre, 0) << "the circle is not round the centre";

  // The polygon drawn free-hand and let go before its start: it waits for
  // a click on the start or a key, and says so.
  Key("P");
  Press({ICONGRID_NODE, TAG_PALETTE, 0});
  ASSERT_EQ(gs.fill_kind, COLOR_FILL);
  const Point p0 = At(0.7, 0.1), p1 = At(0.95, 0.3), p2 = At(0.95, 0.1);
  Run(Shot_Line("prompt-5-before", 2) + "down " + Window_At(p0) + "\nmove " + Window_At(p1) + "\nmove " +
      Window_At(p2) + "\nup " + Window_At(p2) + "\n" + Shot_Line("prompt-6-lasso", 3) + "key Return\n" +
      Shot_Line("prompt-7-filled", 5));
  const programshot::Shot lasso_before = Read("prompt-5-before");
  check_prompt("the lasso", Read("prompt-6-lasso"), lasso_before);
  EXPECT_TRUE(EmptyRect(prompt_box(Read("prompt-7-filled"), lasso_before))) << "the prompt stays after the fill";
  EXPECT_GT(Painted(At(0.9, 0.15), 2), 0) << "the polygon was filled";
  Saved_Layer_Is_The_Painted_One();
}

// Strokes of the one-cell brush drawn at 1:1 on successive rows of cells
// stay in view, in their colour, when the view is zoomed out to fit the
// label again, whatever row each lies on; the paint layer keeps them one
// cell wide.
TEST_F(PaintVariants, OneCellStrokesShowAtTheFittingZoom) {
  Key("B");
  ASSERT_EQ(gs.grid_vals[BRUSH_SHAPE_GRID], 0) << "the one-cell brush";
  int16 black = -1;
  for (int16 id = 0; id < gs.ncolor_table && black < 0; ++id) {
    const a_win_pixel32& c = gs.color_table[id];
    if (c.r == 0 && c.g == 0 && c.b == 0) black = id;
  }
  ASSERT_GE(black, 0);
  Choose_Colour(black);
  Press({ICONGRID_NODE, ZOOM_GRID, 1});
  ASSERT_EQ(gs.views[0].zoom_factor.num, gs.views[0].zoom_factor.den) << "not 1:1";
  // Eight strokes, a row apart more each time, about the middle.
  const Point mid = At(0.5, 0.5);
  std::vector<int16> rows;
  for (int k = 0; k < 8; ++k) rows.push_back(int16(mid.v - 60 + 9 * k + k % 3));
  for (const int16 v : rows) Drag(Point{v, int16(mid.h - 120)}, Point{v, int16(mid.h + 120)});
  for (const int16 v : rows) {
    EXPECT_GT(Painted(Point{v, mid.h}, 0), 0) << "no stroke on row " << v;
    EXPECT_EQ(Painted(Point{int16(v - 1), mid.h}, 0) + Painted(Point{int16(v + 1), mid.h}, 0), 0);
  }
  Press({ICONGRID_NODE, ZOOM_GRID, 0});
  const a_ratio z = gs.views[0].zoom_factor;
  ASSERT_LT(z.num, z.den) << "the fitting view is not reduced";
  Run(Shot_Line("one-cell-strokes", 2));
  const programshot::Shot now = Screen();
  for (const int16 v : rows) {
    SCOPED_TRACE(v);
    Point l, r;
    CellToScreen(1, Point{v, int16(mid.h - 100)}, l);
    CellToScreen(1, Point{v, int16(mid.h + 100)}, r);
    int dark = 0;
    for (int x = l.h; x < r.h; ++x) {
      bool any = false;
      for (int y = l.v - 2; y <= l.v + 2; ++y) any |= now.At(x, y) == 0;
      dark += any;
    }
    EXPECT_GT(dark, (r.h - l.h) * 9 / 10) << "the stroke is lost from view";
  }
  Saved_Layer_Is_The_Painted_One();
}

// The border's pieces, loaded while the framed rectangle draws a border,
// are let go when another tool is taken, and loaded again when the border
// is drawn next.
TEST_F(PaintVariants, LeavingTheFramedRectangleLetsGoOfTheBorder) {
  Key("T");
  Press({ICONGRID_NODE, TAG_BORDER, 0});
  ASSERT_EQ(gs.fill_kind, BORDER_FILL);
  Drag(At(0.1, 0.1), At(0.45, 0.45));
  ASSERT_NE(g_bord.id, 0) << "the border's pieces are loaded";
  Key("B");
  ASSERT_EQ(gs.tool_net, BRUSH_TOOL);
  EXPECT_EQ(g_bord.id, 0) << "the border's pieces are kept after the tool changed";
  Key("T");
  const std::vector<uint8> before = Layer();
  Drag(At(0.55, 0.55), At(0.9, 0.9));
  EXPECT_NE(g_bord.id, 0);
  EXPECT_NE(Layer(), before) << "the border is drawn again";
  Saved_Layer_Is_The_Painted_One();
}

// A disc printer's CD layout printing with the hub printable medium: the
// hole shown and printed is the medium's small one, inside the standard
// 41 mm.
class PaintOnHubPrintable : public PaintVariants {
 protected:
  void Open_Document() override {
    gs.pref.print_media[CD_DIRECT].listx = 0;
    const uint32 tx = Find_Template(CStrSpan(labelsession::kCdLayout, std::strlen(labelsession::kCdLayout)));
    ASSERT_NE(tx, 0u);
    ASSERT_TRUE(Proj_PickLayout2(tx));
    a_print_media_spec media{};
    Get_Media_Specs(media);
    ASSERT_LT(media.adj[0], 410) << "the medium's hole is the standard one";
  }
  // The cell dv, dh millimetres from the label's centre.
  Point From_Centre(double dv, double dh) const {
    const a_frect& mm = g_doc.doc_template.units[0].bbox;
    const double per_mm = (pb_.right - pb_.left) / double(mm.right - mm.left);
    return Point{int16((pb_.top + pb_.bottom) / 2 + dv * per_mm), int16((pb_.left + pb_.right) / 2 + dh * per_mm)};
  }
};

// Paint between the medium's hole and the standard one shows on the view,
// so the marquee takes it, as it takes paint anywhere else on the label;
// after the capture the view shows nothing the marquee or the pointer left
// behind: it is what a fresh painting of it shows.
TEST_F(PaintOnHubPrintable, TheMarqueeTakesThePaintTheViewShowsAroundTheHub) {
  // The pointer's shape and outline come with the main loop's idle work.
  idle_ = Do_Idle;
  const Point block = From_Centre(0, 14);
  Key("U");
  Drag(From_Centre(-3, 11), From_Centre(3, 17));
  ASSERT_GT(Painted(block, 3), 0);
  Key("M");
  ASSERT_EQ(gs.grid_vals[MARQ_KIND_GRID], RECT_SELECTION);
  ASSERT_EQ(gs.grid_vals[MARQ_CUT_GRID], CUT_SELECTION);
  testing::internal::CaptureStderr();
  // The crosshair lines through the pointer cross the marquee's box.
  Run("move " + Window_At(From_Centre(-5, 9)) + "\nwait 2\n");
  Drag(From_Centre(-5, 9), From_Centre(5, 19));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("alert 22"), std::string::npos) << err;
  EXPECT_EQ(gs.tool_net, STAMP_TOOL) << "nothing was taken";
  EXPECT_EQ(gs.bar_selection[STAMP_BAR], CUSTOM_STAMP);
  EXPECT_EQ(Painted(block, 3), 0) << "the paint was not cut from its place";
  ASSERT_NE(gs.custom_stamp.world, nullptr);
  const Rect taken = gs.custom_stamp.world->pix.bounds;
  EXPECT_GT(taken.right - taken.left, 40) << "only part of the paint was taken";
  // Nothing of the marquee's frame or of the crosshair is left over.
  Run(Shot_Line("hub-captured", 2));
  EXPECT_EQ(Differs_From_Repainted(), 0) << "the view keeps what the capture left over";
  // The pointer moved on shows the stamp tool's outline, and only that.
  Run("move " + Window_At(From_Centre(20, -20)) + "\nwait 2\n");
  EXPECT_EQ(Differs_From_Repainted(), 0) << "the view keeps what the crosshair left over";
  // Placed by a click, the paint is back whole.
  Run("click " + Window_At(From_Centre(-20, 0)) + "\nwait 3\n" + Shot_Line("hub-placed", 2));
  EXPECT_GT(Painted(From_Centre(-20, 0), 3), 20);
  Saved_Layer_Is_The_Painted_One();
}

}  // namespace
