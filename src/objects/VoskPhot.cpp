/*
 * Places, sizes, turns, draws and hit-tests photo and symbol objects on the current unit, and runs
 * the crop screen and the clipboard record for them. Each object owns an a_ph_rec: a rendering
 * spec, a centre and a placed box that Photo_Calc_DstBox derives from the render cache or, failing
 * that, from the spec alone. A change follows one order: Obj_PostRender on the old area, the
 * record altered, then Photo_Merge or Photo_Recalc to recompute the box and post the new area. The
 * slider panel mirrors the lone selected object through PH_To_Sliders and Sliders_To_PH, with
 * ph_loading set while the panel is loaded. The crop screen keeps all its state in g_crop between
 * Crop_Open and Crop_Close.
 */
#include "objects/VoskPhot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "controls/VoskDelt.h"
#include "controls/VoskItem.h"
#include "controls/VoskNote.h"
#include "doc/VoskDoc.h"
#include "doc/VoskDraw.h"
#include "doc/VoskFunc.h"
#include "doc/VoskHist.h"
#include "doc/VoskRend.h"
#include "objects/VoskAtom.h"
#include "objects/VoskLayer.h"
#include "objects/VoskPack.h"
#include "objects/VoskSym.h"
#include "pixel/Draw.h"
#include "pixel/DrawUtilMasked.h"
#include "pixel/Fast.h"
#include "pixel/OP.h"
#include "pixel/ParsQuik.h"
#include "pixel/SysBlt.h"
#include "pixel/SysPixt.h"
#include "pixel/TextUtil.h"
#include "pixel/ArtKeys.h"
#include "platform/SysFont.h"
#include "platform/Events.h"
#include "platform/QDRect.h"
#include "platform/Quickdraw.h"
#include "platform/SysDlog.h"
#include "platform/SysIONav.h"
#include "platform/SysInfo.h"
#include "platform/SysKey.h"
#include "platform/SysMem.h"
#include "platform/SysScrap.h"
#include "platform/SysSound.h"
#include "platform/SysTrack.h"
#include "platform/VoskErr.h"

// Set only while PH_To_Sliders writes the panel; Delta_Photo returns at once while it is set, so
// values reported during the load are not read back into the record half-written.
bool8 ph_loading = false;
// The crop screen's state: filled by Crop_Open through Crop_Layout, read by the coordinate
// mappings and Crop_Where, changed by Crop_Move_Sides, and its two worlds released by Crop_Free.
a_crop_rec g_crop{};

namespace {

// Alert ids handed to OK_Alert: no memory in Read_Original, a depth error from the reader, and any
// other read failure.
constexpr int16 kAlertNoMemory = 16;
constexpr int16 kAlertDepth = 58;
constexpr int16 kAlertCannotRead = 10;
// Kinds whose record is a photo record, and those that turn with the
// rotation commands.
constexpr a_oj_kind_set kPhotoRecKinds = a_oj_kind_set(Kind_Bit(PHOTO_BLOCK) | Kind_Bit(SYMBOL_BLOCK) |
                                                       Kind_Bit(SLOT_BLOCK));
// Slots are left out: Photo_Turn sends them to Slot_Rotate in the collage phase instead of
// changing their angle.
constexpr a_oj_kind_set kTurnKinds = a_oj_kind_set(Kind_Bit(PHOTO_BLOCK) | Kind_Bit(SYMBOL_BLOCK));
// A coordinate Photo_Set_Center leaves as it is.
constexpr int16 kKeepCoordinate = -10000;
// File type and suffix pairs offered by the open dialogs through Photo_File_Types; a type may
// appear with more than one suffix.
constexpr a_type_suffix kPhotoFileTypes[] = {
    {{'J', 'P', 'E', 'G'}, ".JPG"}, {{'J', 'P', 'E', 'G'}, ".JPEG"}, {{'P', 'N', 'G', 'f'}, ".PNG"},
    {{'T', 'I', 'F', 'F'}, ".TIF"}, {{'T', 'I', 'F', 'F'}, ".TIFF"}, {{'G', 'I', 'F', 'f'}, ".GIF"},
    {{'B', 'M', 'P', 'f'}, ".BMP"}, {{'P', 'I', 'C', 'T'}, ".PCT"}, {{'P', 'I', 'C', 'T'}, ".PICT"},
    {{'8', 'B', 'P', 'S'}, ".PSD"}, {{'I', 'L', 'B', 'M'}, ".IFF"}, {{'I', 'L', 'B', 'M'}, ".LBM"},
};

// Saturates rather than wraps, e.g. 40000 becomes 32767 and -40000 becomes -32768.
int16 Clamp16(int64 v) { return int16(std::clamp<int64>(v, -32768, 32767)); }

// Widened to 32 bits before subtracting, so a rectangle from -32768 to 32767 gives 65535 instead
// of overflowing.
int32 Width(const Rect& r) { return int32(r.right) - r.left; }
int32 Height(const Rect& r) { return int32(r.bottom) - r.top; }

// The frame's corners in cells: upper-left, upper-right, lower-right,
// lower-left, and the upper-left again.
void Frame_Points(const a_ph_rec& ph, Point pts[PH_FRAME_POINTS]) {
  // The frame is what the hit test and the outline drawing share, so both branches must give the
  // same corner order.
  const a_spec& s = ph.spec;
  const int64 sw = Width(s.subset), sh = Height(s.subset);
  if (Is_Angle_Even(s.angle) || sw <= 0 || sh <= 0) {
    // Upright (or turned by quarters): the placed box is the frame. A picture
    // of unknown size has only its box too.
    const Rect& b = ph.dst_box;
    pts[0] = Point{b.top, b.left};
    pts[1] = Point{b.top, b.right};
    pts[2] = Point{b.bottom, b.right};
    pts[3] = Point{b.bottom, b.left};
  } else {
    // The picture's own rectangle, with its edge, turned about its centre
    // (counter-clockwise on the screen, as it is drawn). Kept in 64 bits:
    // a scaled side can pass the 16-bit range.
    const int64 edge = s.edge_kind != PHOTOEDGE_NONE ? 2 * (int64(s.edge_border) + s.edge_outline) : 0;
    // Example: a subset 200 wide at scalingh 1500 with a border of 3 and an outline of 1 gives 300
    // plus an edge of 8, so w is 308. The absolute value of the scaling is used.
    const int64 w = sw * std::abs(int64(s.scalingh)) / 1000 + edge;
    const int64 h = sh * std::abs(int64(s.scalingv)) / 1000 + edge;
    // The products below are divided by 16384, the scale of the sine and cosine values, to come
    // back to cells; the angle is in tenths of a degree.
    const int64 sn = IntSin(s.angle), cs = IntCos(s.angle);
    const int64 ch = ph.dst_center.h, cv = ph.dst_center.v;
    const int64 left = -w / 2, top = -h / 2;
    const int64 dh[4] = {left, left + w, left + w, left};
    const int64 dv[4] = {top, top, top + h, top + h};
    for (int32 i = 0; i < 4; ++i)
      pts[i] = Point{Clamp16(cv + (dv[i] * cs - dh[i] * sn) / 16384), Clamp16(ch + (dh[i] * cs + dv[i] * sn) / 16384)};
  }
  // The first corner repeated closes the outline for Pt_In_Polygon and the point-list drawing.
  pts[4] = pts[0];
}

// The view a point of the main window lies in.
uint16 View_Of(Point screen) { return gs.nviews >= 2 && PtInRect(screen, gs.views[1].bounds) ? 2 : 1; }

// The corner handles show: the photo is selected alone and upright.
bool Corners_Shown(const a_oj_item& item) {
  // The same three conditions PH_Draw_Frame tests before drawing handles, so a handle is only hit
  // where one is drawn.
  return (item.flags & OJ_Flag_Bit(SELECTED_FLAG)) != 0 && Is_Photo_Corner_Visible(item.ph) &&
         Selection_Count() == 1;
}

// The part of the photo whose frame in cells is cells under screen (view vx).
a_oj_part Part_At(uint16 vx, Point screen, const a_oj_item& item, const Point cells[PH_FRAME_POINTS]) {
  // Each frame point goes to screen coordinates of view vx, so handle sizes and the one-pixel
  // slack below are in screen pixels.
  Point pts[PH_FRAME_POINTS];
  for (int32 i = 0; i < PH_FRAME_POINTS; ++i) CellToScreen(vx, cells[i], pts[i]);
  if (Corners_Shown(item)) {
    Rect corners[4];
    // Points 0 and 2 make a rectangle only for an upright frame, which Corners_Shown guarantees
    // through the zero angle.
    Calc_Frame_Corners(Rect{pts[0].v, pts[0].h, pts[2].v, pts[2].h}, corners);
    for (int32 k = 0; k < 4; ++k) {
      // Grows each handle by a pixel on every side so a click on its rim still takes the corner.
      InsetRect(corners[k], -1, -1);
      // Corner k of Calc_Frame_Corners (upper-left, upper-right, lower-right, lower-left) maps to
      // ULCORNER_PART + k, so the part values must stay consecutive in that order.
      if (PtInRect(screen, corners[k])) return a_oj_part(ULCORNER_PART + k);
    }
  }
  // Off the handles, any point within the possibly turned polygon drags the object; the rest is
  // outside.
  return Pt_In_Polygon(screen, pts, PH_FRAME_POINTS) ? DRAG_PART : OUTSIDE_PART;
}

// Kinds above PAINT_BLOCK never match, which also keeps the shift within the set's bits.
bool Is_Kind_In(a_oj_kind kind, a_oj_kind_set kinds) { return kind <= PAINT_BLOCK && ((kinds >> kind) & 1) != 0; }

// The photo record of object omx when its kind is in kinds, else NIL.
a_ph_rec* PH_Of(int32 omx, a_oj_kind_set kinds = kPhotoRecKinds) {
  // With the default set a slot counts as well as a photo or symbol; callers that need only
  // turnable objects pass kTurnKinds.
  a_oj_item* item = Obj_Item(omx);
  if (item == nullptr || !Is_Kind_In(item->kind, kinds)) return nullptr;
  return item->ph;
}

// Exactly one object is selected, and it is of kinds: omx := it.
bool One_Selected_Of(a_oj_kind_set kinds, int32& omx) {
  // The enumeration runs over selected objects of every kind; finding a second one means more than
  // one is selected, so the result is FALSE. The kind is tested only afterwards, and callers
  // should use omx only when TRUE is returned.
  omx = ENUM_START;
  if (!Enum(true, true, OBJECT_KINDS, omx)) return false;
  const int32 first = omx;
  if (Enum(true, true, OBJECT_KINDS, omx)) return false;
  omx = first;
  return PH_Of(omx, kinds) != nullptr;
}

// A slider's value stored as the slider keeps it (within its range), its
// thumb drawn again where it is shown.
void Load_Slider(a_slider_enum slider, int32 value) { Slider_Blast(slider, Clamp16(value)); }

// The sliders follow the lone selected photo or symbol after a change made
// elsewhere than on them (buttons, menus).
void Sliders_Follow(int32 omx) {
  // Does nothing unless omx is still the single selected photo or symbol; the record's is_symbol
  // flag picks which panel is loaded.
  int32 only = 0;
  if (!One_Selected_Of(kTurnKinds, only) || only != omx) return;
  const a_ph_rec* ph = PH_Of(omx, kTurnKinds);
  if (ph == nullptr) return;
  if (ph->spec.is_symbol)
    Symbol_To_Sliders(ph);
  else
    PH_To_Sliders(ph);
}

// The palette colour at bar's selection (white outside the palette).
a_pixel32 Bar_Color(a_bar bar) {
  // An index outside either the live colour count or the array's size yields white, so a stale
  // selection never reads past the table.
  const int16 x = gs.bar_selection[bar];
  if (x < 0 || x >= gs.ncolor_table || x >= NCOLOR_TABLE) return a_pixel32{{255, 255, 255, 0}};
  return gs.color_table[x];
}

// The rendering record's fields that a photo slider of their own shows, one to one.
struct a_spec_slider {
  a_slider_enum slider;
  // A member pointer, so one table can load, read, limit and validate every one-to-one field with
  // the same loop.
  int16 a_spec::*field;
};
// Sizes are not here: a constrained size drives both scalings from one slider, so they are handled
// apart. The angle and opacity rows name the photo sliders; Spec_Slider swaps in the symbol's own
// when validating or limiting, while PH_To_Sliders and Sliders_To_PH use the names here.
constexpr a_spec_slider kSpecSliders[] = {
    {PHOTO_ANGLE_SLIDER, &a_spec::angle},
    {PHOTO_DARKNESS_SLIDER, &a_spec::darkness},
    {PHOTO_OPACITY_SLIDER, &a_spec::opacity},
    {PHOTO_CORNER_SLIDER, &a_spec::corner},
    {PHOTO_FEATHER_SLIDER, &a_spec::feather},
    {PHOTO_EDGE_BORDER_SLIDER, &a_spec::edge_border},
    {PHOTO_EDGE_OUTLINE_SLIDER, &a_spec::edge_outline},
    {PHOTO_EDGE_SCALLOP_SLIDER, &a_spec::edge_scallop},
    {PHOTO_EDGE_ROUGH_SLIDER, &a_spec::edge_rough},
    {COLOR_SAT_SLIDER, &a_spec::color_sat},
    {COLOR_HUE_SLIDER, &a_spec::color_hue},
    {COLOR_DIST_SLIDER, &a_spec::color_dist},
    {PHOTO_SHAD_DX_SLIDER, &a_spec::shad_dx},
    {PHOTO_SHAD_DY_SLIDER, &a_spec::shad_dy},
    {PHOTO_SHAD_OPACITY_SLIDER, &a_spec::shad_opacity},
    {PHOTO_SHAD_RADIUS_SLIDER, &a_spec::shad_radius},
};

// A symbol has one size slider for both directions, so both lookups return it.
a_slider_enum Size_Slider_H(const a_spec& s) { return s.is_symbol ? SYMBOL_SIZE_SLIDER : PHOTO_SIZEH_SLIDER; }
a_slider_enum Size_Slider_V(const a_spec& s) { return s.is_symbol ? SYMBOL_SIZE_SLIDER : PHOTO_SIZEV_SLIDER; }
a_slider_enum Angle_Slider(const a_spec& s) { return s.is_symbol ? SYMBOL_ANGLE_SLIDER : PHOTO_ANGLE_SLIDER; }
// The slider of a table row for the record s: a symbol's angle and opacity have
// sliders of their own.
a_slider_enum Spec_Slider(const a_spec_slider& row, const a_spec& s) {
  // Compares member pointers, so the row is recognised by its field whatever its position in the
  // table.
  if (row.field == &a_spec::angle) return Angle_Slider(s);
  if (row.field == &a_spec::opacity && s.is_symbol) return SYMBOL_OPACITY_SLIDER;
  return row.slider;
}

// The size of a rendering predicted from its record alone: its
// subset at its scalings with the edge, turned (for a picture the render
// cache cannot size).
void Predicted_Size(const a_spec& s, int32& w, int32& h) {
  // Bounding box of the scaled, edged picture turned by the angle in tenths of a degree: |w cos| +
  // |h sin| by |w sin| + |h cos|. Example: 300 by 200 at 900 gives 200 by 300; at 450 each side is
  // about 212 + 141, rounded to 354.
  const int64 edge = Is_Edge_Used(s) ? 2 * (int64(s.edge_border) + s.edge_outline) : 0;
  const double pw = double(Width(s.subset)) * s.scalingh / 1000.0 + double(edge);
  const double ph = double(Height(s.subset)) * s.scalingv / 1000.0 + double(edge);
  const double a = double(s.angle) * M_PI / 1800.0;
  const double tw = std::abs(pw * std::cos(a)) + std::abs(ph * std::sin(a));
  const double th = std::abs(pw * std::sin(a)) + std::abs(ph * std::cos(a));
  // Clamped to at least 1 so the box built from it is never empty, and to 32767 so it fits a Rect
  // side.
  w = int32(std::clamp(std::lround(tw), 1l, 32767l));
  h = int32(std::clamp(std::lround(th), 1l, 32767l));
}

// The box of size w x h centred on c.
Rect Box_On(Point c, int32 w, int32 h) {
  // The odd pixel of an odd size goes right and down: centre 100 and width 51 give left 75 and
  // right 126. Photo_Scale_Step relies on this split when it keeps a corner still.
  const int32 left = int32(c.h) - w / 2, top = int32(c.v) - h / 2;
  return Rect{Clamp16(top), Clamp16(left), Clamp16(int64(top) + h), Clamp16(int64(left) + w)};
}

// The centre kept within the unit's paintbounds.
Point Clamp_To_Unit(Point c) {
  // No unit leaves the point as it is.
  const a_doc_unit* u = g_doc.up;
  if (u == nullptr) return c;
  const Rect& b = u->paintbounds;
  // Upper bounds are one short of bottom and right so the centre stays on a cell of the unit; the
  // max keeps the bound at least the top or left on empty bounds.
  return Point{int16(std::clamp<int32>(c.v, b.top, std::max<int32>(b.top, b.bottom - 1))),
               int16(std::clamp<int32>(c.h, b.left, std::max<int32>(b.left, b.right - 1)))};
}

// The centre of the unit's paintbounds.
Point Unit_Center() {
  const a_doc_unit* u = g_doc.up;
  if (u == nullptr) return Point{0, 0};
  const Rect& b = u->paintbounds;
  // Summed in 32 bits so two large coordinates do not overflow before halving.
  return Point{int16((int32(b.top) + b.bottom) / 2), int16((int32(b.left) + b.right) / 2)};
}

bool List_Full() {
  const a_oj_master* m = Curr_Obj_List();
  // No object list counts as full, so every caller refuses rather than appending to nothing.
  return m == nullptr || m->nlist >= MAX_OJ;
}

// The first centre from start on, NEW_OFFSET cells right and down at each
// step, where no photo or symbol of the unit sits; FALSE when the steps leave
// the unit first.
bool Free_Center_From(Point start, Point& c) {
  // Each step scans every photo and symbol for an exact centre match, so objects offset by any
  // other amount do not block a place.
  const a_doc_unit* u = g_doc.up;
  c = start;
  // With no unit there is nothing to compare against and start is taken as free.
  if (u == nullptr) return true;
  for (int32 tries = 0; tries < MAX_OJ; ++tries) {
    bool taken = false;
    for (int32 omx = ENUM_START; !taken && Enum(true, false, kTurnKinds, omx);) {
      const a_ph_rec* ph = PH_Of(omx, kTurnKinds);
      taken = ph != nullptr && ph->dst_center == c;
    }
    if (!taken) return true;
    // Example: with start taken, the next try is start moved NEW_OFFSET down and right, then twice
    // that, and so on.
    c = Point{int16(c.v + NEW_OFFSET), int16(c.h + NEW_OFFSET)};
    // Leaving past the bottom or the right edge ends the search with FALSE; callers then fall back
    // to Calc_New_Center or the unit's centre.
    if (c.v >= u->paintbounds.bottom || c.h >= u->paintbounds.right) return false;
  }
  // At most MAX_OJ steps, as no more objects can block a place.
  return false;
}

// --- The clipboard record ------------------------------------------------------

void Codec_Chars(OSType codec, char (&out)[4]) {
  // High byte first, so the four characters read in the order they are written as a four-character
  // code; Codec_Of packs them back.
  for (int32 i = 0; i < 4; ++i) out[i] = char(uint8(codec >> (24 - 8 * i)));
}
OSType Codec_Of(const char (&in)[4]) {
  OSType c = 0;
  for (int32 i = 0; i < 4; ++i) c = (c << 8) | uint8(in[i]);
  return c;
}

// The record is packed: its members of record types may lie at any
// address, so they are copied as bytes.
template <class T>
void Put_At(a_pasted_ph_rec& r, size_t offset, const T& value) {
  // memcpy avoids forming an unaligned reference to a member of the packed record.
  std::memcpy(reinterpret_cast<uint8*>(&r) + offset, &value, sizeof value);
}
template <class T>
T Get_At(const a_pasted_ph_rec& r, size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const uint8*>(&r) + offset, sizeof value);
  return value;
}
// Byte offset of a field of the packed record, for Put_At and Get_At.
#define PASTED_AT(field) offsetof(a_pasted_ph_rec, field)

void Pack_Pasted(a_oj_kind kind, const a_ph_rec& ph, a_pasted_ph_rec& r) {
  // Zeroing first leaves padding, unused source fields and the name's tail as zeros, so the name
  // ends with a zero byte and the same record always packs to the same bytes.
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  const a_spec& s = ph.spec;
  r.ojkind = uint8(kind);
  r.sid = s.source.sid;
  r.kind = uint8(s.source.kind);
  // Only the fields of the source kind are written; clipboard and collage sources travel by their
  // sid alone.
  if (s.source.kind == SOURCE_DATABASE) {
    Put_At(r, PASTED_AT(src), s.source.key);
  } else if (s.source.kind == SOURCE_EXTFILE) {
    r.src.path.vRefNum = s.source.path.vRefNum;
    r.src.path.parID = s.source.path.parID;
    // The record has room for 255 bytes of the name: a longer one is cut and
    // names no file, and the picture is found by its sid.
    const size_t n = strnlen(s.source.path.name, sizeof s.source.path.name);
    // At most one byte short of the field, so the zero written by the memset stays as the name's
    // terminator that Unpack_Pasted requires.
    std::memcpy(r.src.path.name, s.source.path.name, std::min<size_t>(n, sizeof r.src.path.name - 1));
  }
  r.angle = s.angle;
  r.scalingh = s.scalingh;
  r.scalingv = s.scalingv;
  r.darkness = s.darkness;
  r.opacity = s.opacity;
  r.corner = s.corner;
  r.feather = s.feather;
  r.edge_kind = s.edge_kind;
  r.edge_border = s.edge_border;
  r.edge_outline = s.edge_outline;
  r.edge_scallop = s.edge_scallop;
  r.edge_rough = s.edge_rough;
  r.color_sat = s.color_sat;
  r.color_hue = s.color_hue;
  r.color_dist = s.color_dist;
  r.shad_dx = s.shad_dx;
  r.shad_dy = s.shad_dy;
  r.shad_opacity = s.shad_opacity;
  r.shad_radius = s.shad_radius;
  r.flipx = s.flipx ? 1 : 0;
  r.flipy = s.flipy ? 1 : 0;
  r.invert = s.invert ? 1 : 0;
  r.wtransp = s.wtransp ? 1 : 0;
  r.shadf = s.shadf ? 1 : 0;
  r.constrainf = s.constrainf ? 1 : 0;
  r.is_symbol = s.is_symbol ? 1 : 0;
  Put_At(r, PASTED_AT(symbol_color), s.symbol_color);
  Put_At(r, PASTED_AT(edge_bord_color), s.edge_bord_color);
  Put_At(r, PASTED_AT(edge_outl_color), s.edge_outl_color);
  Put_At(r, PASTED_AT(subset), s.subset);
  // The hint is never carried: it is zero here and set to zero again on unpacking.
  r.hintx = 0;
  Codec_Chars(ph.codec, r.codec);
  Put_At(r, PASTED_AT(dst_center), ph.dst_center);
  Put_At(r, PASTED_AT(dst_box), ph.dst_box);
}

// A rectangle of 16-bit width and height, not turned inside out.
bool Rect_Fits16(const Rect& r) {
  // An empty rectangle passes; only a negative side or one beyond 32767 fails.
  const int32 w = int32(r.right) - r.left, h = int32(r.bottom) - r.top;
  return w >= 0 && h >= 0 && w <= 32767 && h <= 32767;
}

// A value of the record against its slider's range.
bool In_Range(int16 value, a_slider_enum slider) { return Slider_Limit_Value(slider, value) == value; }

// The record's bytes checked and turned into a photo record; FALSE when they
// are not one of ours.
bool Unpack_Pasted(const uint8* data, uint32 size, a_oj_kind& kind, a_ph_rec& ph) {
  // Only a record of exactly the packed size is read; any other length, or no data, is refused.
  if (data == nullptr || size != PASTED_PH_SIZE) return false;
  a_pasted_ph_rec r;
  std::memcpy(static_cast<void*>(&r), data, sizeof r);
  // Slots are never pasted: only photo and symbol records are accepted.
  if (r.ojkind != PHOTO_BLOCK && r.ojkind != SYMBOL_BLOCK) return false;
  switch (r.kind) {
    case SOURCE_DATABASE:
    case SOURCE_EXTFILE:
    case SOURCE_CLIPBOARD:
    case SOURCE_COLLAGE: break;
    default: return false;
  }
  if (r.edge_kind < PHOTOEDGE_NONE || r.edge_kind > PHOTOEDGE_ROUGH) return false;
  // The name must hold a zero byte within its field, so later reads of it end inside the record.
  if (std::memchr(r.src.path.name, 0, sizeof r.src.path.name) == nullptr) return false;
  // The crop and the placed box as a project file may hold them: a crop at
  // or after the picture's origin (empty: the whole picture), each of
  // 16-bit size.
  const Rect subset = Get_At<Rect>(r, PASTED_AT(subset));
  // The crop may start anywhere at or after the origin and be empty; Crop_Within later fits it to
  // the picture.
  if (!Rect_Fits16(subset) || subset.top < 0 || subset.left < 0 || !Rect_Fits16(Get_At<Rect>(r, PASTED_AT(dst_box))))
    return false;

  kind = a_oj_kind(r.ojkind);
  // The record is zeroed and given the defaults of Null_Spec, so fields the clipboard record lacks
  // keep those values.
  std::memset(static_cast<void*>(&ph), 0, sizeof ph);
  a_spec& s = ph.spec;
  Null_Spec(s);
  s.source.sid = r.sid;
  s.source.kind = a_source_kind(r.kind);
  if (s.source.kind == SOURCE_DATABASE) {
    s.source.key = Get_At<a_keyset>(r, PASTED_AT(src));
  } else if (s.source.kind == SOURCE_EXTFILE) {
    s.source.path.vRefNum = r.src.path.vRefNum;
    s.source.path.parID = r.src.path.parID;
    std::memcpy(s.source.path.name, r.src.path.name, sizeof r.src.path.name);
  }
  s.angle = r.angle;
  s.scalingh = r.scalingh;
  s.scalingv = r.scalingv;
  s.darkness = r.darkness;
  s.opacity = r.opacity;
  s.corner = r.corner;
  s.feather = r.feather;
  s.edge_kind = r.edge_kind;
  s.edge_border = r.edge_border;
  s.edge_outline = r.edge_outline;
  s.edge_scallop = r.edge_scallop;
  s.edge_rough = r.edge_rough;
  s.color_sat = r.color_sat;
  s.color_hue = r.color_hue;
  s.color_dist = r.color_dist;
  s.shad_dx = r.shad_dx;
  s.shad_dy = r.shad_dy;
  s.shad_opacity = r.shad_opacity;
  s.shad_radius = r.shad_radius;
  s.flipx = r.flipx != 0;
  s.flipy = r.flipy != 0;
  s.invert = r.invert != 0;
  s.wtransp = r.wtransp != 0;
  s.shadf = r.shadf != 0;
  s.constrainf = r.constrainf != 0;
  s.is_symbol = r.is_symbol != 0;
  s.symbol_color = Get_At<a_pixel32>(r, PASTED_AT(symbol_color));
  s.edge_bord_color = Get_At<a_pixel32>(r, PASTED_AT(edge_bord_color));
  s.edge_outl_color = Get_At<a_pixel32>(r, PASTED_AT(edge_outl_color));
  s.subset = Get_At<Rect>(r, PASTED_AT(subset));
  s.hintx = 0;
  ph.codec = Codec_Of(r.codec);
  ph.dst_center = Get_At<Point>(r, PASTED_AT(dst_center));
  ph.dst_box = Get_At<Rect>(r, PASTED_AT(dst_box));

  // Every value within its slider's range (the symbol's own for its size,
  // angle and opacity), and a picture to show.
  if (!In_Range(s.scalingh, Size_Slider_H(s)) || !In_Range(s.scalingv, Size_Slider_V(s))) return false;
  for (const a_spec_slider& row : kSpecSliders)
    if (!In_Range(s.*row.field, Spec_Slider(row, s))) return false;
  Clean_Spec(s);
  return true;
}

// The picture of a pasted record, when it is still to be had: natural :=
// its own bounds. A library picture is known by its key in any copy of the
// program; any other by the number this run gave it, which means nothing
// in the record of another run.
bool Source_Available(const a_spec& s, bool from_elsewhere, Rect& natural) {
  // natural stays empty whenever FALSE is returned.
  natural = Rect{0, 0, 0, 0};
  if (s.source.kind == SOURCE_DATABASE) {
    if (!OP_Exists(s.source.key)) return false;
    a_pixt pixt{};
    // The library picture is loaded only to learn its bounds, and unloaded on either outcome.
    const bool ok = KPixt_Load_Checked(s.source.key, pixt) == PIXT_OK;
    if (ok) natural = pixt.pixmap.bounds;
    Pixt_Unload(pixt);
    return ok && !EmptyRect(natural);
  }
  // A sid from another run names nothing here, so such a record is refused.
  if (from_elsewhere) return false;
  int32 ix = 0;
  return Find_Basis(s.source.sid, ix) && Basis_Natural(s.source.sid, natural) && !EmptyRect(natural);
}

// A crop within the picture: an empty one is the whole picture, one that
// reaches beyond it (another program's record) keeps what lies within.
void Crop_Within(Rect& subset, const Rect& natural) {
  // Example: a crop of 0,0,500,800 on a picture of 0,0,400,600 becomes 0,0,400,600, and a crop
  // wholly outside it becomes the whole picture.
  if (EmptyRect(subset)) {
    subset = natural;
    return;
  }
  Rect within{};
  if (SectRect(subset, natural, within)) {
    subset = within;
  } else {
    subset = natural;
  }
}

}  // namespace

// --- The clipboard record ---------------------------------------------------------

void Scrap_Add_PH(a_oj_kind kind, const a_ph_rec* ph) {
  // A null record adds nothing to the clipboard.
  if (ph == nullptr) return;
  a_pasted_ph_rec r;
  Pack_Pasted(kind, *ph, r);
  Scrap_Add_Ptr(&r, PASTED_PH_SIZE, SCRAP_PH);
}

// Steps run in order: the record is checked, then the unit and list space, then the picture is
// looked up, the crop fitted and the scalings limited, and only then is an object created.
void Do_Paste_PH(const uint8* data, uint32 size) {
  a_oj_kind kind = PHOTO_BLOCK;
  a_ph_rec pasted;
  if (!Unpack_Pasted(data, size, kind, pasted) || g_doc.up == nullptr || List_Full()) {
    Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  Rect natural;
  // A picture no longer to be had ends the paste without a sound or an object.
  if (!Source_Available(pasted.spec, Scrap_Pasted_From_Elsewhere(), natural)) return;
  Crop_Within(pasted.spec.subset, natural);
  PH_Limit_Scalings(pasted.spec);
  // Where the copied object stood (on this unit), unless an object sits
  // there (the original, an earlier paste): then offset from it, each paste
  // further on, as new objects spread; never off the unit.
  Point c;
  if (!Free_Center_From(Clamp_To_Unit(pasted.dst_center), c)) c = Calc_New_Center();
  int32 omx = 0;
  a_ph_rec* ph = PH_New(omx, kind);
  if (ph == nullptr) return;
  *ph = pasted;
  ph->dst_center = c;
  Photo_Merge(omx, true);
  History_Emit(OP_PHOTO_PASTE);
}

// --- Records, boxes and frames ------------------------------------------------

void PH_NetBox(const a_ph_rec* ph, Rect& box) { box = ph != nullptr ? ph->dst_box : Rect{0, 0, 0, 0}; }

// omx is ENUM_DONE whenever null is returned. The object is appended visible and may then be moved
// in front of the first text block by Check_Layer_Order, whose result is the index returned
// through omx.
a_ph_rec* PH_New(int32& omx, a_oj_kind kind) {
  omx = ENUM_DONE;
  a_oj_master* m = Curr_Obj_List();
  if (m == nullptr || m->nlist >= MAX_OJ) return nullptr;
  a_ph_rec* ph = New_PH_Rec();
  if (ph == nullptr) return nullptr;
  Null_Spec(ph->spec);
  omx = Check_Layer_Order(Obj_Append(*m, kind, OJ_Flag_Bit(VISIBLE_FLAG), ph, nullptr));
  Obj_Number_Changed();
  return ph;
}

// The copy sits DUP_OFFSET cells down and right; when that would come within DUP_MARGIN of the
// unit's right or bottom edge it goes to DUP_HOME. The box is moved by the same amount, so it
// needs no new sizing. The copy is added visible and pending, after the other objects, and is not
// selected.
void PH_Dup(const a_ph_rec* ph, a_oj_kind kind) {
  a_doc_unit* unit = g_doc.up;
  if (unit == nullptr || ph == nullptr) return;
  a_oj_master& m = unit->oj;
  if (m.nlist >= MAX_OJ) {
    Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  a_ph_rec* copy = New_PH_Rec();
  if (copy == nullptr) return;
  *copy = *ph;
  Point c{int16(ph->dst_center.v + DUP_OFFSET), int16(ph->dst_center.h + DUP_OFFSET)};
  if (int32(ph->dst_center.h) + DUP_OFFSET > int32(unit->paintbounds.right) - DUP_MARGIN ||
      int32(ph->dst_center.v) + DUP_OFFSET > int32(unit->paintbounds.bottom) - DUP_MARGIN)
    c = DUP_HOME;
  OffsetRect(copy->dst_box, int16(c.h - ph->dst_center.h), int16(c.v - ph->dst_center.v));
  copy->dst_center = c;
  Obj_PostRender(Obj_Append(m, kind, uint8(OJ_Flag_Bit(PENDING_FLAG) | OJ_Flag_Bit(VISIBLE_FLAG)), copy, nullptr));
}

void PH_Calc_Frame(a_pointlist_rec* pointlist, const a_ph_rec* ph) {
  // A list with room for fewer than PH_FRAME_POINTS points is left untouched.
  if (pointlist == nullptr || ph == nullptr || pointlist->max < PH_FRAME_POINTS) return;
  Frame_Points(*ph, pointlist->points);
  pointlist->npoints = PH_FRAME_POINTS;
}

void Calc_Frame_Corners(const Rect& frame, Rect corners[4]) {
  // A handle is PH_HANDLE_SIZE square but never more than half the frame's shorter side. Example:
  // a 100 by 60 frame with a handle of 8 gives s 8 and o 4, so the upper-left handle spans -4 to 4
  // and the right ones 96 to 104, each centred on its corner.
  const int16 side = int16(std::min<int32>(int32(frame.right) - frame.left, int32(frame.bottom) - frame.top) / 2);
  const int16 s = std::max<int16>(0, std::min(PH_HANDLE_SIZE, side));
  const int16 o = int16(s / 2);
  const int16 l = int16(frame.left - o), t = int16(frame.top - o);
  const int16 r = int16(frame.right - s + o), b = int16(frame.bottom - s + o);
  corners[0] = Rect{t, l, int16(t + s), int16(l + s)};
  corners[1] = Rect{t, r, int16(t + s), int16(r + s)};
  corners[2] = Rect{b, r, int16(b + s), int16(r + s)};
  corners[3] = Rect{b, l, int16(b + s), int16(l + s)};
}

// Only an angle of exactly zero shows handles; quarter turns do not, though their frame is a plain
// box.
bool8 Is_Photo_Corner_Visible(const a_ph_rec* ph) { return ph != nullptr && ph->spec.angle == 0; }

// Unlike PH_Is_Inside this skips the quick rejection and accepts any kind with a record except
// paint and text.
a_oj_part Calc_Photo_Part(uint16 vx, Point screen, int32 omx) {
  const a_oj_item* item = Obj_Item(omx);
  if (item == nullptr || item->ph == nullptr || item->kind == PAINT_BLOCK || item->kind == TEXT_BLOCK)
    return OUTSIDE_PART;
  Point cells[PH_FRAME_POINTS];
  Frame_Points(*item->ph, cells);
  return Part_At(vx, screen, *item, cells);
}

// part is OUTSIDE_PART whenever FALSE is returned.
bool8 PH_Is_Inside(Point screen, Point cell, int32 omx, a_oj_part& part) {
  part = OUTSIDE_PART;
  const a_oj_item* item = Obj_Item(omx);
  if (item == nullptr || item->ph == nullptr || (item->kind != PHOTO_BLOCK && item->kind != SYMBOL_BLOCK &&
                                                 item->kind != SLOT_BLOCK))
    return false;
  // The view is found from the screen point, so hits in the second view are measured with its own
  // scale.
  const uint16 vx = View_Of(screen);
  Point cells[PH_FRAME_POINTS];
  Frame_Points(*item->ph, cells);
  // Far from the frame (handles and rounding allowed for) nothing is hit:
  // most objects are passed by here, in cells.
  int32 top = cells[0].v, left = cells[0].h, bottom = top, right = left;
  for (int32 i = 1; i < 4; ++i) {
    top = std::min<int32>(top, cells[i].v);
    bottom = std::max<int32>(bottom, cells[i].v);
    left = std::min<int32>(left, cells[i].h);
    right = std::max<int32>(right, cells[i].h);
  }
  // The margin is the handle size in cells plus 2, covering handles that reach past the frame and
  // rounding in the conversions.
  const int32 margin = ScreenToCellInt(vx, PH_HANDLE_SIZE) + 2;
  if (cell.h < left - margin || cell.h > right + margin || cell.v < top - margin || cell.v > bottom + margin)
    return false;
  // Corners are only offered with one object selected, so any hit of a
  // photo among several selected is a drag.
  const a_oj_part p = Part_At(vx, screen, *item, cells);
  if (p == OUTSIDE_PART) return false;
  part = p;
  return true;
}

// The caller's pointer is cleared, so a second dispose through the same variable sees null.
void PH_Dispose(a_ph_rec*& ph) {
  Ptr p = reinterpret_cast<Ptr>(ph);
  Dispose_Ptr(p);
  ph = nullptr;
}

// The outline is solid for a visible object and dashed for a hidden one; handles are drawn only on
// a highlighted frame. The pen is restored afterwards and the foreground set back to black.
void PH_Draw_Frame(uint16 vx, bool8 visible, bool8 hilite, const a_ph_rec* ph) {
  if (ph == nullptr) return;
  a_pointlist_ptr cells = nullptr, screen = nullptr;
  New_Pointlist(PH_FRAME_POINTS, cells);
  New_Pointlist(PH_FRAME_POINTS, screen);
  // Both lists are released at the end whether or not both allocations succeeded.
  if (cells != nullptr && screen != nullptr) {
    PH_Calc_Frame(cells, ph);
    CellToScreen_Pointlist(vx, cells, screen);
    PenState pen;
    GetPenState(pen);
    PenNormal();
    SetForeColor24(hilite ? PH_SELECT_COLOR : PH_FRAME_COLOR);
    if (visible)
      Frame_Pointlist(1, screen);
    else
      Dash_Pointlist(1, screen);
    // The lone selected upright photo: its corner handles, each a bracket
    // round its corner with arms half the handle thick.
    if (hilite && Is_Photo_Corner_Visible(ph) && Selection_Count() == 1) {
      const Point* p = screen->points;
      Rect corners[4];
      Calc_Frame_Corners(Rect{p[0].v, p[0].h, p[2].v, p[2].h}, corners);
      for (int32 k = 0; k < 4; ++k) {
        const Rect& c = corners[k];
        // Arms are half the handle's width and at least 1 pixel: an 8-pixel handle gets 4-pixel
        // arms.
        const int16 arm = int16(std::max<int32>(1, Width(c) / 2));
        const bool top = k < 2, left = k == 0 || k == 3;
        // The upper two handles put their horizontal arm on the top of the handle, the lower two
        // on its bottom; the next call does the same for left and right.
        PaintRect(top ? Rect{c.top, c.left, int16(c.top + arm), c.right} : Rect{int16(c.bottom - arm), c.left, c.bottom, c.right});
        PaintRect(left ? Rect{c.top, c.left, c.bottom, int16(c.left + arm)}
                       : Rect{c.top, int16(c.right - arm), c.bottom, c.right});
      }
    }
    SetPenState(pen);
    SetForeColor(0, 0, 0);
  }
  Dispose_Pointlist(cells);
  Dispose_Pointlist(screen);
}

// --- Drawing ---------------------------------------------------------------------

bool8 Is_Photo_Missing(const a_ph_rec* ph) {
  // A library picture is missing when its key no longer exists; any other source when the render
  // cache holds no basis for its sid. A null record counts as missing.
  if (ph == nullptr) return true;
  const a_source_desc& src = ph->spec.source;
  if (src.kind == SOURCE_DATABASE) return !OP_Exists(src.key);
  int32 ix = 0;
  return !Find_Basis(src.sid, ix);
}

// When no size can be learned, the record's own crop stands in, so the result is empty only when
// that is empty too.
void Photo_Natural_Bounds(const a_ph_rec* ph, Rect& bounds) {
  bounds = Rect{0, 0, 0, 0};
  if (ph == nullptr) return;
  const a_source_desc& src = ph->spec.source;
  if (src.kind == SOURCE_DATABASE) {
    a_pixt pixt{};
    if (OP_Exists(src.key) && KPixt_Load_Checked(src.key, pixt) == PIXT_OK) bounds = pixt.pixmap.bounds;
    Pixt_Unload(pixt);
  } else {
    Basis_Natural(src.sid, bounds);
  }
  if (EmptyRect(bounds)) bounds = ph->spec.subset;
}

// Only the part of the box within dirty is drawn; with no dirty rectangle the whole box is. A
// missing picture draws its pattern on screen and nothing in print.
void PH_Draw(GWorldPtr world, const a_ph_rec* ph, a_cache_purpose purpose, const Rect* dirty) {
  if (ph == nullptr) return;
  const Rect dest = ph->dst_box;
  Rect area = dest;
  if (EmptyRect(dest) || (dirty != nullptr && !SectRect(dest, *dirty, area))) return;
  if (world != nullptr) Push_GWorld(world);
  if (Is_Photo_Missing(ph)) {
    // On paper a missing picture leaves its place blank; on the screen it
    // shows the missing pattern.
    if (purpose != FOR_PRINTING) {
      PushClip(area);
      Fill_Missing_Pattern(dest);
      PopClip();
    }
  } else {
    a_spec spec = ph->spec;
    a_cache_result c;
    Cache_Get(purpose, spec, c);
    const Rect u = c.union_;
    if (c.body.fore != nullptr && !EmptyRect(u)) {
      RgnHandle clip = nullptr;
      if (dirty != nullptr) {
        clip = NewRgn();
        RectRgn(clip, area);
      }
      // The rendering laid on the box its record gives: pieces at their place
      // within the union, scaled when the cache holds the picture at
      // another size (a reduced basis, or the rounding of a conversion).
      const int64 uw = Width(u), uh = Height(u), dw = Width(dest), dh = Height(dest);
      // Maps a piece from the cache's union onto the box. Example: a union 100 wide drawn into a
      // box from 100 to 300 sends a piece spanning 50 to 100 to 200 to 300. The union is non-empty
      // here, so the divisions are safe from zero.
      const auto place = [&](const Rect& piece) {
        return Rect{Clamp16(dest.top + (int64(piece.top) - u.top) * dh / uh),
                    Clamp16(dest.left + (int64(piece.left) - u.left) * dw / uw),
                    Clamp16(dest.top + (int64(piece.bottom) - u.top) * dh / uh),
                    Clamp16(dest.left + (int64(piece.right) - u.left) * dw / uw)};
      };
      const auto draw = [&](const a_masked_gworld& piece) {
        if (piece.fore == nullptr || EmptyRect(piece.bounds)) return;
        Rect to = place(piece.bounds), seen;
        if (!SectRect(to, area, seen)) return;
        Draw_Cached_MWorld(piece, to, clip);
      };
      // The shadow goes first so the body lies over it.
      draw(c.shad);
      draw(c.body);
      if (clip != nullptr) DisposeRgn(clip);
    }
  }
  if (world != nullptr) Pop_GWorld();
}

// --- Placing, moving and scaling ---------------------------------------------------

namespace {
// Both scalings within the size sliders' range.
void Limit_Sizes(a_spec& s) {
  // Each scaling is limited to the size slider of the record's kind.
  s.scalingh = Slider_Limit_Value(Size_Slider_H(s), s.scalingh);
  s.scalingv = Slider_Limit_Value(Size_Slider_V(s), s.scalingv);
}
}  // namespace

// Every slider field is pulled into its slider's range, with the symbol's own sliders for its
// size, angle and opacity.
void PH_Limit_To_Sliders(a_spec& s) {
  Limit_Sizes(s);
  for (const a_spec_slider& row : kSpecSliders) s.*row.field = Slider_Limit_Value(Spec_Slider(row, s), s.*row.field);
}

void PH_Limit_Scalings(a_spec& s) {
  Limit_Sizes(s);
  // The placed size ignores edge and angle; an empty crop leaves only the slider limits applied.
  const double w = double(Width(s.subset)) * s.scalingh / 1000.0;
  const double h = double(Height(s.subset)) * s.scalingv / 1000.0;
  if (w <= 0 || h <= 0) return;
  const double diagonal = std::sqrt(w * w + h * h);
  // Both scalings shrink by the same factor, so the aspect holds. Example: a 4000 by 3000 crop at
  // 1000 has a diagonal of 5000 and is scaled by PH_MAX_PLACED / 5000, floored and at least 1.
  if (diagonal <= PH_MAX_PLACED) return;
  const double f = PH_MAX_PLACED / diagonal;
  s.scalingh = int16(std::max<int32>(1, int32(std::floor(s.scalingh * f))));
  s.scalingv = int16(std::max<int32>(1, int32(std::floor(s.scalingv * f))));
}

// The box is the cache's union at the record's settings; when the picture is missing or the cache
// gives no size, Predicted_Size is used. The box is centred on dst_center.
void Photo_Calc_DstBox(int32 omx) {
  a_ph_rec* ph = PH_Of(omx);
  if (ph == nullptr) return;
  int32 w = 0, h = 0;
  if (!Is_Photo_Missing(ph)) {
    a_spec spec = ph->spec;
    a_cache_result c;
    Cache_Get(FOR_SIZING, spec, c);
    w = Width(c.union_);
    h = Height(c.union_);
  }
  if (w <= 0 || h <= 0) Predicted_Size(ph->spec, w, h);
  ph->dst_box = Box_On(ph->dst_center, w, h);
}

// Posts only the new area: callers post the old area before changing the record.
void Photo_Merge(int32 omx, bool8 select) {
  Photo_Calc_DstBox(omx);
  Obj_PostRender(omx);
  if (select) Selection_Set1(omx);
}

// Slots are only redrawn. For photos and symbols the area is posted before and after the box is
// recomputed, so both what was and what is covered get redrawn; the panel follows when the object
// is the lone selection.
void Photo_Recalc(int32 omx) {
  const a_oj_item* item = Obj_Item(omx);
  if (item == nullptr) return;
  if (item->kind == SLOT_BLOCK) {
    Obj_PostRender(omx);
    return;
  }
  if (item->kind != PHOTO_BLOCK && item->kind != SYMBOL_BLOCK) return;
  Obj_PostRender(omx);
  Photo_Calc_DstBox(omx);
  Obj_PostRender(omx);
  int32 lone = 0;
  if (One_Selected_Of(kTurnKinds, lone) && lone == omx) {
    if (item->kind == PHOTO_BLOCK)
      PH_To_Sliders(item->ph);
    else
      Symbol_To_Sliders(item->ph);
  }
  LayerBar_Inval();
}

// Either coordinate may be kKeepCoordinate to keep the current one. The box moves by the same
// delta, so no resizing is done.
void Photo_Set_Center(int32 omx, Point c) {
  a_ph_rec* ph = PH_Of(omx);
  if (ph == nullptr) return;
  Obj_PostRender(omx);
  if (c.h == kKeepCoordinate) c.h = ph->dst_center.h;
  if (c.v == kKeepCoordinate) c.v = ph->dst_center.v;
  OffsetRect(ph->dst_box, int16(c.h - ph->dst_center.h), int16(c.v - ph->dst_center.v));
  ph->dst_center = c;
  Obj_PostRender(omx);
}

void Photo_Delta_XY1(int32 omx, bool8 constrain, int16 dx, int16 dy) {
  const a_oj_item* item = Obj_Item(omx);
  if (item == nullptr || !Is_Kind_In(item->kind, kPhotoRecKinds) || item->ph == nullptr) return;
  // Constraining keeps the larger movement: dx 5 and dy -3 give dy 0; a tie keeps the horizontal
  // one.
  if (constrain) {
    if (std::abs(int32(dy)) <= std::abs(int32(dx)))
      dy = 0;
    else
      dx = 0;
  }
  Point c{Clamp16(int32(item->ph->dst_center.v) + dy), Clamp16(int32(item->ph->dst_center.h) + dx)};
  // Photos and symbols have their centre kept on the unit; slots are not limited.
  if (item->kind != SLOT_BLOCK) c = Clamp_To_Unit(c);
  Photo_Set_Center(omx, c);
}

namespace {

// FIT_H and FIT_V match one side of the unit and centre along that axis only; COVER_P uses one
// scaling large enough for both sides; COVER_D scales each axis to its side apart.
enum a_fit_kind { FIT_H, FIT_V, COVER_P, COVER_D };

// The scaling that brings length p to u, thousandths (64-bit: a picture a
// few pixels wide on a large unit passes 16 bits).
int32 Ratio_Scaling(int32 u, int32 p) { return int32(std::min<int64>(int64(u) * 1000 / p, 32767)); }

// Example: a 400 by 300 crop on a 1200 by 600 unit gives sx 3000 and sy 2000. FIT_H places it at
// 1200 by 900, COVER_P uses 3000 for both, COVER_D uses 3000 and 2000 for exactly 1200 by 600. The
// ratios take no account of edge or angle, and PH_Limit_Scalings may reduce the result.
void Photo_Fit(a_fit_kind how) {
  int32 omx = 0;
  a_doc_unit* unit = g_doc.up;
  if (unit == nullptr || !One_Selected_Of(kTurnKinds, omx)) {
    Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  a_ph_rec* ph = PH_Of(omx);
  const Rect& b = unit->paintbounds;
  const int32 pw = Width(ph->spec.subset), phh = Height(ph->spec.subset);
  const int32 uw = Width(b), uh = Height(b);
  if (pw <= 0 || phh <= 0 || uw <= 0 || uh <= 0) {
    Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  // Old area posted before the record changes; Photo_Recalc posts the new one.
  Obj_PostRender(omx);
  a_spec& s = ph->spec;
  const int32 sx = Ratio_Scaling(uw, pw), sy = Ratio_Scaling(uh, phh);
  const Point mid = Unit_Center();
  switch (how) {
    case FIT_H:
      s.scalingh = s.scalingv = Clamp16(sx);
      ph->dst_center.h = mid.h;
      break;
    case FIT_V:
      s.scalingh = s.scalingv = Clamp16(sy);
      ph->dst_center.v = mid.v;
      break;
    case COVER_P:
      s.scalingh = s.scalingv = Clamp16(std::max(sx, sy));
      s.constrainf = true;
      ph->dst_center = mid;
      break;
    case COVER_D:
      s.scalingh = Clamp16(sx);
      s.scalingv = Clamp16(sy);
      s.constrainf = false;
      ph->dst_center = mid;
      break;
  }
  // A symbol keeps one size.
  if (s.is_symbol) s.scalingh = s.scalingv = std::max(s.scalingh, s.scalingv);
  PH_Limit_Scalings(s);
  Photo_Recalc(omx);
  Sliders_Follow(omx);
  History_Emit(s.is_symbol ? OP_SYMBOL_SIZE : OP_PHOTO_SIZE);
}

// Angles are tenths of a degree, so 900 is a quarter turn. A result past the slider's range has
// one full turn, 3600, added or taken off: were the range -1800 to 1800, 1500 plus 900 would give
// 2400 and then -1200.
void Photo_Turn(int16 delta) {
  // In the collage the selected slots turn their photos.
  if (gs.curr_phase == COLLAGE_PHASE) {
    bool turned = false;
    for (int32 omx = ENUM_START; Enum(true, true, Kind_Bit(SLOT_BLOCK), omx);) {
      Slot_Rotate(omx, delta);
      turned = true;
    }
    if (!turned) Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  bool any = false;
  // Every selected photo and symbol turns, and one history entry covers them all.
  for (int32 omx = ENUM_START; Enum(true, true, kTurnKinds, omx);) {
    a_ph_rec* ph = PH_Of(omx, kTurnKinds);
    if (ph == nullptr) continue;
    a_spec& s = ph->spec;
    const a_slider_enum slider = Angle_Slider(s);
    int32 a = int32(s.angle) + delta;
    if (a < SLIDER_VALUES[slider].minval) a += 3600;
    if (a > SLIDER_VALUES[slider].maxval) a -= 3600;
    Obj_PostRender(omx);
    s.angle = Clamp16(a);
    Photo_Recalc(omx);
    Sliders_Follow(omx);
    any = true;
  }
  if (!any) {
    Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  History_Emit(OP_PHOTO_ANGLE);
}

enum a_toggle_field { FLIP_X, FLIP_Y, INVERT };

// Every selected photo, symbol or slot has the chosen flag flipped and is redrawn; the box is not
// recomputed.
void Photo_Toggle(a_toggle_field field) {
  bool any = false;
  for (int32 omx = ENUM_START; Enum(true, true, kPhotoRecKinds, omx);) {
    a_ph_rec* ph = PH_Of(omx);
    if (ph == nullptr) continue;
    // A reference to the chosen flag, so one loop serves all three commands.
    bool8& f = field == FLIP_X ? ph->spec.flipx : field == FLIP_Y ? ph->spec.flipy : ph->spec.invert;
    f = !f;
    Obj_PostRender(omx);
    any = true;
  }
  if (!any) {
    Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  History_Emit(field == INVERT ? OP_PHOTO_INVERT : OP_PHOTO_FLIP);
}

}  // namespace

void Photo_Fit_H() { Photo_Fit(FIT_H); }
void Photo_Fit_V() { Photo_Fit(FIT_V); }
void Photo_Cover_P() { Photo_Fit(COVER_P); }
void Photo_Cover_D() { Photo_Fit(COVER_D); }
// A negative quarter turn is clockwise, as positive angles turn counter-clockwise on screen.
void Photo_Rotate_CW() { Photo_Turn(-900); }
void Photo_Rotate_CCW() { Photo_Turn(900); }
void Photo_FlipX() { Photo_Toggle(FLIP_X); }
void Photo_FlipY() { Photo_Toggle(FLIP_Y); }
void Photo_Invert() { Photo_Toggle(INVERT); }

// Object numbers are 1-based. When a text block stands before omx, the object is moved to the
// place of the first such block and the objects between shift back by one. Example: photo, text,
// text, new photo becomes photo, new photo, text, text, and 2 is returned. Out-of-range numbers
// come back unchanged.
int32 Check_Layer_Order(int32 omx) {
  a_oj_master* m = Curr_Obj_List();
  if (m == nullptr || omx < 1 || omx > m->nlist) return omx;
  int32 lowest = 0;
  for (int32 i = 1; i < omx && lowest == 0; ++i)
    if (m->list[i - 1].kind == TEXT_BLOCK) lowest = i;
  if (lowest == 0) return m->nlist == omx ? m->nlist : omx;
  const a_oj_item moved = m->list[omx - 1];
  for (int32 i = omx; i > lowest; --i) m->list[i - 1] = m->list[i - 2];
  m->list[lowest - 1] = moved;
  // Bumped whenever the order changes.
  ++m->seq;
  return lowest;
}

// The unit's centre, or the first free place stepping from it; when the steps leave the unit the
// centre itself is used even if taken.
Point Calc_New_Center() {
  const Point mid = Unit_Center();
  Point c;
  return Free_Center_From(mid, c) ? c : mid;
}

// 1000 unless the crop is larger than the unit on a side; then the ratio that fits it inside.
// Example: 6000 by 4000 on 3000 by 3000 gives min(500, 750), so 500. The slider and placed-size
// limits are then applied.
int16 Calc_Default_Scaling(const Rect& subset, bool8 is_symbol) {
  a_spec s;
  Null_Spec(s);
  s.is_symbol = is_symbol;
  s.subset = subset;
  int32 scaling = 1000;
  const a_doc_unit* u = g_doc.up;
  const int32 pw = Width(subset), phh = Height(subset);
  if (u != nullptr && pw > 0 && phh > 0) {
    const int32 uw = Width(u->paintbounds), uh = Height(u->paintbounds);
    if (pw > uw || phh > uh) scaling = std::min(Ratio_Scaling(uw, pw), Ratio_Scaling(uh, phh));
  }
  s.scalingh = s.scalingv = Clamp16(scaling);
  PH_Limit_Scalings(s);
  return std::min(s.scalingh, s.scalingv);
}

// --- New photos ---------------------------------------------------------------------

void Photo_Import_Error(int16 code) {
  // The reader has shown its own alert for a picture too large.
  if (code == QUIK_ERR_TOO_LARGE || code == QUIK_ERR_NOMEM) return;
  // A depth error has its own alert; every other error shows the cannot-read alert.
  OK_Alert(false, code == QUIK_ERR_DEPTH ? kAlertDepth : kAlertCannotRead);
}

namespace {

// Enough pixels to show a picture fitted to the current unit at 300 dots an
// inch.
a_scan_want Unit_Scan_Want(bool8 report) {
  // With no unit both fit sizes stay zero.
  a_scan_want want{0, 0, 0, report};
  if (const a_doc_unit* u = g_doc.up; u != nullptr) {
    want.fit_w = Width(u->paintbounds);
    want.fit_h = Height(u->paintbounds);
  }
  return want;
}

}  // namespace

bool8 Read_BitMap(bool8 report, const FSSpec& path, a_picture_scan_rec& scan, Rect& natural) {
  // Scan and natural are cleared first, so a failure leaves both empty.
  Clear_Scan_Rec(scan);
  natural = Rect{0, 0, 0, 0};
  // The render cache reads the file again when the picture is shown larger.
  // The reader knows a picture by its bytes, whatever the file's name or type.
  const int16 code = Scan_Quicktime_Reduced(path, Unit_Scan_Want(report), scan, natural);
  if (code == QUIK_OK) return true;
  if (report) Photo_Import_Error(code);
  return false;
}

// Errors are always reported here, unlike Read_BitMap.
bool8 Photo_Read_Pasted_File(const uint8* data, size_t size, a_picture_scan_rec& scan) {
  Clear_Scan_Rec(scan);
  Rect natural;
  const int16 code = Scan_Quicktime_Buf_Reduced(data, size, Unit_Scan_Want(true), scan, natural);
  if (code == QUIK_OK) return true;
  Photo_Import_Error(code);
  return false;
}

// Brings an already read scan to the size wanted for the current unit, without reporting errors.
bool8 Photo_Normalize_Pasted(a_picture_scan_rec& scan) {
  Rect natural;
  return Scan_Normalize(scan, Unit_Scan_Want(false), natural) == QUIK_OK;
}

// Copies the whole file into a new handle owned by the caller. An unreadable or empty file returns
// FALSE without an alert; only a failed allocation shows one. raw stays null on any failure.
bool8 Read_Original(const FSSpec& path, Handle& raw) {
  raw = nullptr;
  std::vector<uint8> bytes;
  if (!Scan_Read_File(path, bytes) || bytes.empty()) return false;
  raw = New_Handle(uint32(bytes.size()));
  if (raw == nullptr) {
    OK_Alert(false, kAlertNoMemory);
    return false;
  }
  std::memcpy(Handle_Lock(raw), bytes.data(), bytes.size());
  Handle_Unlock(raw);
  return true;
}

namespace {

// The picture of scan (read from path with its codec, or pasted) placed as a
// new photo of source kind on the current unit: the render cache takes the
// picture (and raw); FALSE when it has no room (its alert shown) or the list
// is full.
bool New_Photo_From(a_source_desc source, a_masked_gworld body, Handle raw, const Rect& natural,
                    const char (&codec)[4], Point center, a_history_op op) {
  // With the list full, body and raw are released here, as the cache never receives them.
  if (List_Full()) {
    Dispose_MW(body);
    Dispose_Handle(raw);
    return false;
  }
  if (!Cache_Insert_Basis(source, body, raw, natural, codec)) return false;
  Rect bounds;
  Basis_Natural(source.sid, bounds);
  int32 omx = 0;
  a_ph_rec* ph = PH_New(omx, PHOTO_BLOCK);
  // When no object can be made, the picture just given to the cache is cleared from it again.
  if (ph == nullptr) {
    Cache_Clear1(source.sid);
    return false;
  }
  ph->spec.source = source;
  ph->spec.subset = bounds;
  ph->codec = Codec_Of(codec);
  ph->dst_center = center;
  // The default scaling fits a large picture inside the unit; the panel is loaded before
  // Photo_Merge sizes and selects the object.
  ph->spec.scalingh = ph->spec.scalingv = Calc_Default_Scaling(bounds, false);
  PH_To_Sliders(ph);
  Photo_Merge(omx, true);
  History_Emit(op);
  return true;
}

}  // namespace

// With the embed preference set and a known codec the file's bytes are kept as well; their read
// failing does not stop the import.
bool8 Photo_New_External(const FSSpec& path, Point center, bool8 report) {
  if (g_doc.up == nullptr || List_Full()) return false;
  a_picture_scan_rec scan;
  Rect natural;
  if (!Read_BitMap(report, path, scan, natural)) return false;
  a_source_desc source{};
  source.kind = SOURCE_EXTFILE;
  source.path = path;
  Handle raw = nullptr;
  if (gs.pref.embed_option && scan.codec[0] != 0) Read_Original(path, raw);
  return New_Photo_From(source, scan.body, raw, natural, scan.codec, center, OP_PHOTO_NEW);
}

bool8 Photo_NewP(const FSSpec& path, bool8 report) { return Photo_New_External(path, Calc_New_Center(), report); }

// Up to MAX_NEW_PHOTOS files are asked for, each placed at the next free centre. Filling the list
// stops the loop with the refusal sound; a failed file reports its own alert and the rest go on.
void Photo_New() {
  if (g_doc.up == nullptr || List_Full()) {
    Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  std::vector<FSSpec> paths(MAX_NEW_PHOTOS);
  const int16 n = Ask_Get_Path(false, CStrSpan(""), FourCC("????"), Photo_File_Types(), kPhotoDialogKey, nullptr,
                               nullptr, nullptr, nullptr, MAX_NEW_PHOTOS, paths.data());
  bool refused = false;
  for (int16 i = 0; i < n; ++i) {
    if (List_Full()) {
      refused = true;
      break;
    }
    Photo_NewP(paths[size_t(i)], true);
  }
  if (refused) Sound_Effect(SND_OBJ_REFUSED);
}

// On refusal the world is released here. A collage paste goes to the unit's centre, any other to
// the next free centre; no codec and no original bytes are kept.
void Photo_Paste(a_masked_gworld world, a_source_kind kind) {
  if (g_doc.up == nullptr || List_Full() || world.fore == nullptr || EmptyRect(world.bounds)) {
    Sound_Effect(SND_OBJ_REFUSED);
    Dispose_MW(world);
    return;
  }
  a_source_desc source{};
  source.kind = kind;
  const Point center = kind == SOURCE_COLLAGE ? Unit_Center() : Calc_New_Center();
  const char no_codec[4] = {0, 0, 0, 0};
  New_Photo_From(source, world, nullptr, world.bounds, no_codec, center, OP_PHOTO_PASTE);
}

namespace {

// Relinks the lone selected photo to a file asked for (only a missing one
// with missing_only).
void Photo_Relink(bool missing_only) {
  // With missing_only set, only a photo whose picture is missing can be relinked.
  int32 omx = 0;
  if (!One_Selected_Of(Kind_Bit(PHOTO_BLOCK), omx) || (missing_only && !Is_Photo_Missing(PH_Of(omx)))) {
    Sound_Effect(SND_OBJ_REFUSED);
    return;
  }
  FSSpec path{};
  if (Ask_Get_Path(false, CStrSpan(""), FourCC("????"), Photo_File_Types(), kPhotoDialogKey, nullptr, nullptr, nullptr,
                   nullptr, 1, &path) < 1)
    return;
  a_picture_scan_rec scan;
  Rect natural;
  if (!Read_BitMap(true, path, scan, natural)) return;
  a_source_desc source{};
  source.kind = SOURCE_EXTFILE;
  source.path = path;
  Handle raw = nullptr;
  if (gs.pref.embed_option && scan.codec[0] != 0) Read_Original(path, raw);
  // When the cache cannot take the picture the object is left as it was.
  if (!Cache_Insert_Basis(source, scan.body, raw, natural, scan.codec)) return;
  Rect bounds;
  Basis_Natural(source.sid, bounds);
  a_ph_rec* ph = PH_Of(omx);
  Obj_PostRender(omx);
  // The object keeps its place and settings; its crop becomes the whole new picture and its
  // scalings are limited to it.
  ph->spec.source = source;
  ph->spec.subset = bounds;
  ph->codec = Codec_Of(scan.codec);
  PH_Limit_Scalings(ph->spec);
  LayerBar_Inval();
  Photo_Merge(omx, false);
  // The panel follows: a photo whose picture is found again is cropped,
  // not fixed.
  SV_Set_Virtual(SV_CONFIG_LSIDE);
  History_Emit(OP_PHOTO_FIXLINK);
}

}  // namespace

void Photo_Fix() { Photo_Relink(true); }
void Photo_Replace() { Photo_Relink(false); }

// The parameter is unused: the item is enabled only when the lone selection is a photo with a
// missing picture.
int16 Calc_Hilite_PhFix(int16) {
  int32 omx = 0;
  return One_Selected_Of(Kind_Bit(PHOTO_BLOCK), omx) && Is_Photo_Missing(PH_Of(omx)) ? HILITE_ENABLED
                                                                                     : HILITE_DIMMED;
}

// --- Sliders ------------------------------------------------------------------------

void PH_To_Sliders(const a_ph_rec* ph) {
  if (ph == nullptr) return;
  const a_spec& s = ph->spec;
  ph_loading = true;
  // The combined size slider shows the horizontal scaling.
  Load_Slider(PHOTO_SIZE_SLIDER, s.scalingh);
  Load_Slider(PHOTO_SIZEH_SLIDER, s.scalingh);
  Load_Slider(PHOTO_SIZEV_SLIDER, s.scalingv);
  for (const a_spec_slider& row : kSpecSliders) Load_Slider(row.slider, s.*row.field);
  gs.grid_vals[PHOTO_EDGE_GRID] = s.edge_kind;
  Toggle_Blast(PHOTO_TRANSP_TOGGLE, s.wtransp);
  Toggle_Blast(PHOTO_SHAD_TOGGLE, s.shadf);
  Toggle_Blast(PHOTO_CONSTRAIN_TOGGLE, s.constrainf);
  Bar_Blast(EDGE_OUTL_COLORBAR, Find_In_Palette32(s.edge_outl_color));
  Bar_Blast(EDGE_BORD_COLORBAR, Find_In_Palette32(s.edge_bord_color));
  ph_loading = false;
}

void Sliders_To_PH(a_ph_rec* ph) {
  if (ph == nullptr) return;
  a_spec& s = ph->spec;
  // With the constrain toggle on, the combined size slider sets both scalings; otherwise the two
  // size sliders set one each.
  if (gs.toggle_vals[PHOTO_CONSTRAIN_TOGGLE]) {
    s.scalingh = s.scalingv = gs.slider_vals[PHOTO_SIZE_SLIDER];
  } else {
    s.scalingh = gs.slider_vals[PHOTO_SIZEH_SLIDER];
    s.scalingv = gs.slider_vals[PHOTO_SIZEV_SLIDER];
  }
  for (const a_spec_slider& row : kSpecSliders) s.*row.field = gs.slider_vals[row.slider];
  // The edge grid's value is pulled into the valid edge kinds before it is stored.
  s.edge_kind = std::clamp<int16>(gs.grid_vals[PHOTO_EDGE_GRID], PHOTOEDGE_NONE, PHOTOEDGE_ROUGH);
  s.wtransp = gs.toggle_vals[PHOTO_TRANSP_TOGGLE];
  s.shadf = gs.toggle_vals[PHOTO_SHAD_TOGGLE];
  s.constrainf = gs.toggle_vals[PHOTO_CONSTRAIN_TOGGLE];
  s.edge_outl_color = Bar_Color(EDGE_OUTL_COLORBAR);
  s.edge_bord_color = Bar_Color(EDGE_BORD_COLORBAR);
  PH_Limit_Scalings(s);
}

// Nothing happens during a panel load or unless one photo alone is selected; the old area is
// posted, the panel read back, and the object resized and redrawn.
void Delta_Photo() {
  int32 omx = 0;
  if (ph_loading || !One_Selected_Of(Kind_Bit(PHOTO_BLOCK), omx)) return;
  Obj_PostRender(omx);
  Sliders_To_PH(PH_Of(omx));
  Photo_Merge(omx, false);
}

namespace {

// The frame of object omx's record in cells, drawn in exclusive-or in every
// view of the main window.
void XOR_Frame(const a_ph_rec* ph) {
  // Exclusive-or drawing undoes itself when repeated, so Geom_Init draws the frame, each
  // Geom_Track erases and redraws it, and Geom_Stop erases it; any other order leaves a frame on
  // screen.
  if (ph == nullptr || gs.outer_window == nullptr) return;
  a_pointlist_ptr cells = nullptr;
  New_Pointlist(PH_FRAME_POINTS, cells);
  if (cells == nullptr) return;
  PH_Calc_Frame(cells, ph);
  Push_Window(gs.outer_window);
  Draw_XOR_Pointlist(cells);
  Pop_Window();
  Dispose_Pointlist(cells);
}

// The object live slider drags work on (kind photo or symbol), or 0.
int32 g_geom_omx = 0;

}  // namespace

// Cleared first, so a drag started without a lone object of the kind is ignored by the track and
// stop calls.
void Geom_Init(a_oj_kind kind) {
  g_geom_omx = 0;
  int32 omx = 0;
  if (!One_Selected_Of(Kind_Bit(kind), omx)) return;
  g_geom_omx = omx;
  Obj_PostRender(omx);
  XOR_Frame(PH_Of(omx));
}

void Geom_Track(a_oj_kind kind) {
  int32 omx = 0;
  // A step is ignored when the selection is no longer the object the drag began on.
  if (!One_Selected_Of(Kind_Bit(kind), omx) || omx != g_geom_omx) return;
  a_ph_rec* ph = PH_Of(omx);
  XOR_Frame(ph);
  // The label is drawn at every step of the drag: what the object covered
  // and what it covers now are rendered again, before the frame comes back
  // over the view (the drawing would otherwise leave the older sizes, and
  // half of the frame, behind).
  Obj_PostRender(omx);
  if (kind == PHOTO_BLOCK)
    Sliders_To_PH(ph);
  else
    Sliders_To_Symbol(ph);
  Photo_Calc_DstBox(omx);
  Obj_PostRender(omx);
  Current_Unit_UpToDate();
  XOR_Frame(ph);
}

// TRUE only when the drag's object is still the lone selection; the frame is erased then, and the
// object is forgotten either way.
bool8 Geom_Stop(a_oj_kind kind) {
  int32 omx = 0;
  const bool8 ours = One_Selected_Of(Kind_Bit(kind), omx) && omx == g_geom_omx;
  if (ours) XOR_Frame(PH_Of(omx));
  g_geom_omx = 0;
  return ours;
}

void Init_Photo_Geom() { Geom_Init(PHOTO_BLOCK); }
void Track_Photo_Geom() { Geom_Track(PHOTO_BLOCK); }
// The final values are written through Delta_Photo only when the drag was this one's.
void Stop_Photo_Geom() {
  if (Geom_Stop(PHOTO_BLOCK)) Delta_Photo();
}

bool8 One_Selected_Kind(a_oj_kind kind, int32& omx) { return One_Selected_Of(Kind_Bit(kind), omx); }

// Objects of other kinds are deselected, the panel is loaded from a lone object of the kind, and
// the whole unit is redrawn.
void Object_Phase_Enter(a_oj_kind kind) {
  Obj_Select_None_Except(kind);
  int32 omx = 0;
  if (One_Selected_Kind(kind, omx)) {
    if (kind == PHOTO_BLOCK)
      PH_To_Sliders(PH_Of(omx));
    else
      Symbol_To_Sliders(PH_Of(omx));
  }
  if (g_doc.up != nullptr) Doc_InvalCells(g_doc.up->paintbounds);
}

void Photo_Enter() { Object_Phase_Enter(PHOTO_BLOCK); }

// --- The mouse ----------------------------------------------------------------------

void Inside_Photo_Cursor(a_oj_part part, bool8 ctrl, bool8 dragging) {
  // Opposite corners share a cursor; with ctrl, which scales about the centre, every corner shows
  // the four-corner cursor.
  switch (part) {
    case ULCORNER_PART:
    case LRCORNER_PART: Cursor_Set_Shape(ctrl ? FOURCORNERS_CURSOR : LCORNER_CURSOR); break;
    case URCORNER_PART:
    case LLCORNER_PART: Cursor_Set_Shape(ctrl ? FOURCORNERS_CURSOR : RCORNER_CURSOR); break;
    case DRAG_PART:
    case CONTENT_PART: Cursor_Set_Shape(dragging ? GRABBER2_CURSOR : GRABBER_CURSOR); break;
    default: Cursor_Set_Shape(ARROW_CURSOR); break;
  }
}

// Each step is measured from the record at the start of the drag, so steps never accumulate
// rounding. The new size is turned into scalings of the crop: dragging the left corner of a box
// ending at 600 to 300, with no edge and a crop 150 wide, gives w 300 and scalingh 2000.
bool8 Photo_Scale_Step(int32 omx, a_oj_part part, const a_ph_rec& start, Point cell, bool8 ctrl) {
  a_ph_rec* ph = PH_Of(omx, kTurnKinds);
  if (ph == nullptr || part < ULCORNER_PART || part > LLCORNER_PART) return false;
  const a_spec& s0 = start.spec;
  const Rect& b = start.dst_box;
  // Edge added on both sides, taken off so the scaling applies to the picture alone.
  const int32 m = s0.edge_kind != PHOTOEDGE_NONE ? 2 * (int32(s0.edge_border) + s0.edge_outline) : 0;
  int32 w = 0, h = 0;
  if (ctrl) {
    // With ctrl the box grows both ways from the centre: a centre at 500 and a pointer at 650 give
    // width 300.
    w = 2 * std::abs(int32(cell.h) - start.dst_center.h);
    h = 2 * std::abs(int32(cell.v) - start.dst_center.v);
  } else {
    const bool left = part == ULCORNER_PART || part == LLCORNER_PART;
    const bool top = part == ULCORNER_PART || part == URCORNER_PART;
    w = left ? int32(b.right) - cell.h : int32(cell.h) - b.left;
    h = top ? int32(b.bottom) - cell.v : int32(cell.v) - b.top;
  }
  w -= m;
  h -= m;
  const int32 pw = Width(s0.subset), phh = Height(s0.subset);
  if (pw <= 0 || phh <= 0) return false;
  a_spec s = ph->spec;
  s.scalingh = Slider_Limit_Value(Size_Slider_H(s0), Clamp16(int64(w) * 1000 / pw));
  s.scalingv = Slider_Limit_Value(Size_Slider_V(s0), Clamp16(int64(h) * 1000 / phh));
  // A constrained photo or a symbol takes the larger of the two scalings for both.
  if (s0.constrainf || s0.is_symbol) s.scalingh = s.scalingv = std::max(s.scalingh, s.scalingv);
  PH_Limit_Scalings(s);
  // An unchanged result returns FALSE with nothing redrawn.
  if (s.scalingh == ph->spec.scalingh && s.scalingv == ph->spec.scalingv) return false;
  Obj_PostRender(omx);
  ph->spec.scalingh = s.scalingh;
  ph->spec.scalingv = s.scalingv;
  if (!ctrl) {
    // The corner opposite the one dragged stays where it was.
    Photo_Calc_DstBox(omx);
    const int32 nw = Width(ph->dst_box), nh = Height(ph->dst_box);
    const bool left = part == ULCORNER_PART || part == LLCORNER_PART;
    const bool top = part == ULCORNER_PART || part == URCORNER_PART;
    // Places the centre so the new box, split as Box_On splits it, ends on the fixed corner.
    // Example: fixed right 600 and new width 301 give centre 449, so the box runs from 299 to 600.
    const int32 ch = left ? int32(b.right) - (nw - nw / 2) : int32(b.left) + nw / 2;
    const int32 cv = top ? int32(b.bottom) - (nh - nh / 2) : int32(b.top) + nh / 2;
    ph->dst_center = Point{Clamp16(cv), Clamp16(ch)};
  }
  if (s0.is_symbol) {
    Load_Slider(SYMBOL_SIZE_SLIDER, ph->spec.scalingh);
  } else {
    Load_Slider(PHOTO_SIZE_SLIDER, ph->spec.scalingh);
    Load_Slider(PHOTO_SIZEH_SLIDER, ph->spec.scalingh);
    Load_Slider(PHOTO_SIZEV_SLIDER, ph->spec.scalingv);
  }
  Photo_Merge(omx, false);
  return true;
}

// The start record is copied once; each step, and one more at release, scales from it. A drag that
// changed anything makes one history entry.
void Track_Photo_Scaling(uint16 vx, a_oj_part part, Point /*startcell*/, int32 omx) {
  const a_ph_rec* ph = PH_Of(omx, kTurnKinds);
  if (ph == nullptr || !StillDown()) return;
  const a_ph_rec start = *ph;
  bool changed = false;
  TrackMouse_Init(gs.outer_window);
  Point mouse;
  const auto step = [&] {
    const bool8 ctrl = OptionKeyDown();
    Inside_Photo_Cursor(part, ctrl, true);
    Point cell;
    ScreenToCell(vx, mouse, cell);
    if (Photo_Scale_Step(omx, part, start, cell, ctrl)) {
      changed = true;
      Current_Unit_UpToDate();
    }
  };
  while (TrackMouse_StillDown(mouse)) step();
  // Where the button was released counts too.
  step();
  TrackMouse_Stop();
  if (changed) History_Emit(start.spec.is_symbol ? OP_SYMBOL_SIZE : OP_PHOTO_SIZE);
}

// --- The crop screen ------------------------------------------------------------------

namespace {

// Space between the two buttons and below them.
constexpr int16 kCropButtonGap = 12;

int16 Min16(int32 a, int32 b) { return int16(std::min(a, b)); }

// Releases the offscreen window and the picture's world.
void Crop_Free() {
  Dispose_GWorld(g_crop.off);
  Dispose_MW(g_crop.pict);
}

}  // namespace

// The reduction follows the side that overflows more, compared by cross products. Example: a 4000
// by 3000 picture with room 900 by 600 gives 2400000 against 2700000, so height rules: 600 / 3000,
// shown 800 by 600. The picture is centred above the button strip; Cancel sits at the right and OK
// left of it.
void Crop_Layout(const Rect& natural, int16 avail_w, int16 avail_h, a_crop_rec& crop) {
  const int32 nw = std::max<int32>(1, Width(natural)), nh = std::max<int32>(1, Height(natural));
  const int32 maxw = std::max<int32>(1, Min16(int32(avail_w) * 95 / 100, CROP_MAX_W) - 2 * CROP_MARGIN);
  const int32 maxh =
      std::max<int32>(1, Min16(int32(avail_h) * 95 / 100, CROP_MAX_H) - 2 * CROP_MARGIN - CROP_BUTTONS);
  crop.natural = natural;
  if (nw <= maxw && nh <= maxh)
    crop.reduction = a_ratio{1, 1};
  else if (int64(nw) * maxh >= int64(nh) * maxw)
    crop.reduction = a_ratio{int16(maxw), int16(nw)};
  else
    crop.reduction = a_ratio{int16(maxh), int16(nh)};
  const int32 dw = std::max<int32>(1, nw * crop.reduction.num / crop.reduction.den);
  const int32 dh = std::max<int32>(1, nh * crop.reduction.num / crop.reduction.den);
  crop.width = int16(std::max<int32>(CROP_MIN_W, dw + 2 * CROP_MARGIN));
  crop.height = int16(std::max<int32>(CROP_MIN_H, dh + 2 * CROP_MARGIN + CROP_BUTTONS));
  const int16 left = int16((crop.width - dw) / 2);
  const int16 top = int16((crop.height - CROP_BUTTONS - dh) / 2);
  crop.bb_pict = Rect{top, left, int16(top + dh), int16(left + dw)};
  const int16 bottom = int16(crop.height - kCropButtonGap);
  const int16 face_h = ART_FACE_HEIGHT;
  const int16 face_w = int16(ART_FACE_TEXT.right - ART_FACE_TEXT.left);
  const int16 right = int16(crop.width - CROP_MARGIN);
  crop.bb_cancel = Rect{int16(bottom - face_h), int16(right - face_w), bottom, right};
  crop.bb_ok = Rect{int16(bottom - face_h), int16(right - 2 * face_w - kCropButtonGap), bottom,
                    int16(right - face_w - kCropButtonGap)};
}

// Picture pixels to crop-window pixels by the reduction: with 1/5, natural left 0 and picture left
// 40, a pixel at 500 shows at 140. A zero denominator returns the point unchanged.
Point C_To_Screen(Point p) {
  const a_ratio& r = g_crop.reduction;
  if (r.den == 0) return p;
  return Point{Clamp16(g_crop.bb_pict.top + (int64(p.v) - g_crop.natural.top) * r.num / r.den),
               Clamp16(g_crop.bb_pict.left + (int64(p.h) - g_crop.natural.left) * r.num / r.den)};
}

Point Screen_To_C(Point p) {
  const a_ratio& r = g_crop.reduction;
  if (r.num == 0) return p;
  // Rounded to the nearest picture pixel.
  const auto back = [&](int64 d) { return (d * r.den + (d >= 0 ? r.num / 2 : -r.num / 2)) / r.num; };
  // The inverse rounds to nearest, half away from zero: with 2/7, a screen offset of 3 gives (21 +
  // 1) / 2 = 11 for an exact 10.5.
  return Point{Clamp16(g_crop.natural.top + back(int64(p.v) - g_crop.bb_pict.top)),
               Clamp16(g_crop.natural.left + back(int64(p.h) - g_crop.bb_pict.left))};
}

// Each side gets a bar CROP_BAR wide across it, stretched CROP_BAR_OVER past both ends so the
// corners lie in two bars and a corner drag moves two sides.
void Calc_Crop_S() {
  const Point tl = C_To_Screen(Point{g_crop.crop.top, g_crop.crop.left});
  const Point br = C_To_Screen(Point{g_crop.crop.bottom, g_crop.crop.right});
  Rect& s = g_crop.crop_s;
  s = Rect{tl.v, tl.h, br.v, br.h};
  constexpr int16 half = CROP_BAR / 2;
  g_crop.bb_l = Rect{int16(s.top - CROP_BAR_OVER), int16(s.left - half), int16(s.bottom + CROP_BAR_OVER),
                     int16(s.left + half)};
  g_crop.bb_r = Rect{int16(s.top - CROP_BAR_OVER), int16(s.right - half), int16(s.bottom + CROP_BAR_OVER),
                     int16(s.right + half)};
  g_crop.bb_t = Rect{int16(s.top - half), int16(s.left - CROP_BAR_OVER), int16(s.top + half),
                     int16(s.right + CROP_BAR_OVER)};
  g_crop.bb_b = Rect{int16(s.bottom - half), int16(s.left - CROP_BAR_OVER), int16(s.bottom + half),
                     int16(s.right + CROP_BAR_OVER)};
}

// The result is a mask of sides, or one of the button or none codes; the bars are tested before
// the buttons.
int16 Crop_Where(Point pt) {
  a_crop_sides sides = 0;
  if (PtInRect(pt, g_crop.bb_l)) sides |= Crop_Bit(CROP_L);
  if (PtInRect(pt, g_crop.bb_t)) sides |= Crop_Bit(CROP_T);
  if (PtInRect(pt, g_crop.bb_r)) sides |= Crop_Bit(CROP_R);
  if (PtInRect(pt, g_crop.bb_b)) sides |= Crop_Bit(CROP_B);
  // Bars that overlap on a narrow crop: the side nearer the point.
  const auto nearer = [&](a_crop_side a, a_crop_side b, int16 pa, int16 pb, int16 at) {
    // When both opposite bars hold the point, the side nearer it is kept; a tie keeps the left or
    // top one.
    const a_crop_sides both = a_crop_sides(Crop_Bit(a) | Crop_Bit(b));
    if ((sides & both) != both) return;
    sides = a_crop_sides(sides & ~(std::abs(at - pa) <= std::abs(at - pb) ? Crop_Bit(b) : Crop_Bit(a)));
  };
  nearer(CROP_L, CROP_R, g_crop.crop_s.left, g_crop.crop_s.right, pt.h);
  nearer(CROP_T, CROP_B, g_crop.crop_s.top, g_crop.crop_s.bottom, pt.v);
  if (sides != 0) return sides;
  if (PtInRect(pt, g_crop.bb_ok)) return CROP_WHERE_OK;
  if (PtInRect(pt, g_crop.bb_cancel)) return CROP_WHERE_CANCEL;
  return CROP_WHERE_NONE;
}

// Each side stays within the picture and at least CROP_MIN_SIDE picture pixels from its opposite;
// left and top are set first, so the right and bottom limits use the values just set.
void Crop_Move_Sides(a_crop_sides sides, Point pt) {
  const Point c = Screen_To_C(pt);
  Rect& r = g_crop.crop;
  const Rect& n = g_crop.natural;
  if ((sides & Crop_Bit(CROP_L)) != 0) r.left = int16(std::clamp<int32>(c.h, n.left, r.right - CROP_MIN_SIDE));
  if ((sides & Crop_Bit(CROP_R)) != 0) r.right = int16(std::clamp<int32>(c.h, r.left + CROP_MIN_SIDE, n.right));
  if ((sides & Crop_Bit(CROP_T)) != 0) r.top = int16(std::clamp<int32>(c.v, n.top, r.bottom - CROP_MIN_SIDE));
  if ((sides & Crop_Bit(CROP_B)) != 0) r.bottom = int16(std::clamp<int32>(c.v, r.top + CROP_MIN_SIDE, n.bottom));
  Calc_Crop_S();
}

// The crop is cut to the picture; a result smaller than CROP_MIN_SIDE on a side, or none at all,
// changes nothing and returns FALSE.
bool8 Photo_Crop2(const Rect& crop) {
  int32 omx = 0;
  if (!One_Selected_Of(Kind_Bit(PHOTO_BLOCK), omx)) return false;
  a_ph_rec* ph = PH_Of(omx);
  Rect natural, r;
  Photo_Natural_Bounds(ph, natural);
  if (!SectRect(crop, natural, r) || Width(r) < CROP_MIN_SIDE || Height(r) < CROP_MIN_SIDE) return false;
  Obj_PostRender(omx);
  ph->spec.subset = r;
  PH_Limit_Scalings(ph->spec);
  Photo_Recalc(omx);
  History_Emit(OP_PHOTO_CROP);
  return true;
}

// A missing picture or anything but one selected photo is refused. Earlier worlds are released,
// the layout follows the available video area, and the crop starts from the photo's own crop
// within the picture, or the whole picture.
bool8 Crop_Open() {
  int32 omx = 0;
  if (!One_Selected_Of(Kind_Bit(PHOTO_BLOCK), omx) || Is_Photo_Missing(PH_Of(omx))) {
    Sound_Effect(SND_OBJ_REFUSED);
    return false;
  }
  const a_ph_rec* ph = PH_Of(omx);
  Crop_Free();
  g_crop = a_crop_rec{};
  Rect natural;
  Photo_Natural_Bounds(ph, natural);
  Crop_Layout(natural, int16(Width(info_videoavail)), int16(Height(info_videoavail)), g_crop);
  if (!SectRect(ph->spec.subset, natural, g_crop.crop)) g_crop.crop = natural;
  // The whole picture at the display's size, from the render cache.
  a_spec spec;
  Null_Spec(spec);
  spec.source = ph->spec.source;
  spec.subset = natural;
  // One scaling sized to the shown width, in thousandths and at least 1: a 4000 wide picture shown
  // 800 wide gets 200.
  spec.scalingh = spec.scalingv =
      Clamp16(std::max<int64>(1, int64(Width(g_crop.bb_pict)) * 1000 / std::max<int32>(1, Width(natural))));
  a_cache_result c;
  Cache_Get(FOR_SCREEN, spec, c);
  const Rect pict{0, 0, int16(Height(g_crop.bb_pict)), int16(Width(g_crop.bb_pict))};
  New_GWorldF("Photo_Crop", Rect{0, 0, g_crop.height, g_crop.width}, 32, nullptr, g_crop.off);
  Null_MW(g_crop.pict);
  New_GWorldF("Photo_Crop", pict, 32, nullptr, g_crop.pict.fore);
  g_crop.pict.bounds = pict;
  if (g_crop.pict.fore != nullptr) {
    Push_GWorld(g_crop.pict.fore);
    // Painted white first, so a missing or transparent rendering shows white.
    SetForeColor(255, 255, 255);
    PaintRect(pict);
    if (c.body.fore != nullptr) Draw_Cached_MWorld(c.body, pict, nullptr);
    Pop_GWorld();
  }
  Calc_Crop_S();
  return true;
}

void Crop_Close(bool8 okay) {
  // The crop is taken before the state is freed; only an OK applies it.
  const Rect crop = g_crop.crop;
  Crop_Free();
  if (okay) Photo_Crop2(crop);
}


// The table of types and suffixes for the open dialogs.
std::span<const a_type_suffix> Photo_File_Types() { return kPhotoFileTypes; }
