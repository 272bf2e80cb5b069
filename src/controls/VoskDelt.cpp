#include "controls/VoskDelt.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <variant>

#include "controls/VoskItem.h"
#include "controls/VoskNote.h"
#include "platform/SysErr.h"
#include "platform/VoskDef.h"

a_history_op pending_op = OP_NOP;
void (*g_sv_observer)(const char* proc, int32 arg) = nullptr;

namespace {

// --- The table ---------------------------------------------------------------------

// Where a variable's value lives: a field of its own type, or, for the
// preferences (a packed record, whose fields are only used by value), a pair
// of procedures that read and write the field.
template <typename T>
struct a_sv_place {
  T* field;
  T (*get)();
  void (*put)(T value);

  T Get() const { return field != nullptr ? *field : get(); }
  void Put(T value) const {
    if (field != nullptr)
      *field = value;
    else
      put(value);
  }
};

// A change procedure gets the old value; a point by reference.
template <typename T>
using a_sv_delta = std::conditional_t<std::is_same_v<T, Point>, void (*)(const Point&), void (*)(T)>;
using a_sv_recalc = bool8 (*)();
using a_sv_virtual_proc = void (*)();

// A variable with a value.
template <typename T>
struct a_sv_value {
  using value_type = T;
  a_sv_place<T> place;
};

// A virtual variable: no value; its procedure recalculates what it stands
// for.
struct a_sv_virtual {};

// A variable that holds nothing (SV_CUTLINES_OPTION).
struct a_sv_inert {};

// What each entry holds, by the type of its field. The zoom factor is a
// ratio: a point-sized variable that only its recalculation sets.
using a_sv_slot = std::variant<a_sv_inert, a_sv_value<bool8>, a_sv_value<a_phase>, a_sv_value<a_txedit_phase>,
                               a_sv_value<a_tool>, a_sv_value<a_ring_kind>, a_sv_value<a_bar>,
                               a_sv_value<a_fill_kind>, a_sv_value<int16>, a_sv_value<uint16>, a_sv_value<Point>,
                               a_sv_value<a_ratio>, a_sv_virtual>;

struct a_statevar_rec {
  a_statevar_set uses;       // the variables this one depends on
  bool8 changed;             // set by the setters, cleared by the settling pass
  a_statevar_type sv_type;
  a_sv_slot slot;
  a_statevar_link linkage;
  a_toggle_enum togglex;     // TOGGLE_LINK: the toggle that shows the variable
  bool8 has_delta;           // a variable with a value: it has a change procedure
};

template <typename T>
constexpr a_statevar_type Type_Of() {
  if constexpr (std::is_same_v<T, bool8>)
    return BOOL_SVT;
  else if constexpr (std::is_enum_v<T>)
    return ENUM_SVT;
  else if constexpr (std::is_same_v<T, int16>)
    return INT16_SVT;
  else if constexpr (std::is_same_v<T, uint16>)
    return CARD16_SVT;
  else
    return POINT_SVT;
}

constexpr a_statevar_set Uses(std::initializer_list<a_statevar> vars) {
  a_statevar_set set = 0;
  for (const a_statevar v : vars) set |= SV_Bit(v);
  return set;
}

template <typename T>
constexpr a_sv_value<T> Field(T* field) {
  return a_sv_value<T>{a_sv_place<T>{field, nullptr, nullptr}};
}

template <typename T>
constexpr a_sv_value<T> Pref(T (*get)(), void (*put)(T)) {
  return a_sv_value<T>{a_sv_place<T>{nullptr, get, put}};
}

// Whether a variable with a value has a change procedure.
enum a_sv_delta_kind : bool { NO_DELTA = false, WITH_DELTA = true };

template <typename T>
constexpr a_statevar_rec Plain(a_sv_value<T> value, a_sv_delta_kind delta = NO_DELTA) {
  a_statevar_rec r{};
  r.sv_type = Type_Of<T>();
  r.slot = value;
  r.has_delta = delta;
  return r;
}

template <typename T>
constexpr a_statevar_rec Toggled(a_sv_value<T> value, a_toggle_enum togglex) {
  a_statevar_rec r = Plain(value, WITH_DELTA);
  r.linkage = TOGGLE_LINK;
  r.togglex = togglex;
  return r;
}

template <typename T>
constexpr a_statevar_rec Derived(a_sv_value<T> value, a_statevar_set uses) {
  a_statevar_rec r = Plain(value);
  r.linkage = DERIVED_LINK;
  r.uses = uses;
  return r;
}

constexpr a_statevar_rec Virtual(a_statevar_set uses) {
  a_statevar_rec r{};
  r.sv_type = VIRTUAL_SVT;
  r.slot = a_sv_virtual{};
  r.uses = uses;
  return r;
}

using a_sv_table = std::array<a_statevar_rec, NSTATEVARS>;

constexpr a_sv_table SV_Table() {
  // Every entry starts cleared: no uses, not changed, no link, holding
  // nothing (SV_CUTLINES_OPTION stays so).
  a_sv_table t{};
  t[SV_SOUND_OPTION] = Plain(Pref<bool8>([] { return gs.pref.sound_option; },
                                         [](bool8 v) { gs.pref.sound_option = v; }));
  t[SV_SCROLL_OPTION] = Plain(Pref<bool8>([] { return gs.pref.scroll_option; },
                                          [](bool8 v) { gs.pref.scroll_option = v; }));
  t[SV_ECHO_OPTION] = Plain(Pref<bool8>([] { return gs.pref.echo_option; },
                                        [](bool8 v) { gs.pref.echo_option = v; }));
  t[SV_HISTORY_OPTION] = Plain(Pref<bool8>([] { return gs.pref.history_option; },
                                           [](bool8 v) { gs.pref.history_option = v; }));
  t[SV_STATUS_OPTION] = Plain(Pref<bool8>([] { return gs.pref.status_option; },
                                          [](bool8 v) { gs.pref.status_option = v; }));
  t[SV_TINYCURS_OPTION] = Plain(Pref<bool8>([] { return gs.pref.tinycurs_option; },
                                            [](bool8 v) { gs.pref.tinycurs_option = v; }));
  t[SV_PHASE] = Plain(Field(&gs.curr_phase), WITH_DELTA);
  t[SV_TXEDIT_PHASE] = Plain(Field(&gs.txedit_phase), WITH_DELTA);
  t[SV_ZOOM_IX] = Plain(Field(&gs.grid_vals[ZOOM_GRID]), WITH_DELTA);
  t[SV_TOOL_SELECTION] = Plain(Field(&gs.grid_vals[TOOL_GRID]), WITH_DELTA);
  t[SV_TOOL_SELECTION].uses = Uses({SV_PHASE});
  t[SV_SYMMETRY_ENABLED] = Toggled(Field(&gs.toggle_vals[SYMMETRY_TOGGLE]), SYMMETRY_TOGGLE);
  t[SV_STENCIL_ENABLED] = Toggled(Field(&gs.toggle_vals[STENCIL_TOGGLE]), STENCIL_TOGGLE);
  t[SV_TOOL_SHOW] = Plain(Field(&gs.tool_show));
  t[SV_DOC_CHANGED] = Plain(Field(&g_doc.doc_changed));
  t[SV_DOC_OPEN] = Plain(Field(&g_doc.doc_open), WITH_DELTA);
  t[SV_EDIT_FOCUS] = Plain(Field(&gs.view_focus));
  t[SV_LANGUAGE] = Plain(Pref<int16>([] { return int16(gs.pref.language_offset); },
                                     [](int16 v) { gs.pref.language_offset = v; }),
                         WITH_DELTA);
  t[SV_NVIEWS] = Derived(Field(&gs.nviews), Uses({SV_ECHO_OPTION, SV_ZOOM_IX, SV_DOC_OPEN}));
  t[SV_TOOL_NET] = Plain(Field(&gs.tool_net));
  t[SV_CURR_RING] = Plain(Field(&gs.curr_ring), WITH_DELTA);
  t[SV_CURR_BAR] = Plain(Field(&gs.curr_bar), WITH_DELTA);
  t[SV_FILL_KIND] = Plain(Field(&gs.fill_kind), WITH_DELTA);
  t[SV_ZOOMFACTOR] = Derived(Field(&gs.views[0].zoom_factor), Uses({SV_ZOOM_IX}));
  t[SV_MENUBAR_CONFIG] = Virtual(Uses({SV_PHASE, SV_LANGUAGE}));
  t[SV_CONFIG_ALL] = Virtual(Uses({SV_SCROLL_OPTION, SV_ECHO_OPTION, SV_HISTORY_OPTION, SV_STATUS_OPTION, SV_PHASE,
                                   SV_TOOL_SHOW, SV_DOC_OPEN, SV_LANGUAGE, SV_CURR_BAR}));
  t[SV_CONFIG_BSIDE] = Virtual(Uses({SV_CURR_RING}));
  t[SV_CONFIG_LSIDE] = Virtual(Uses({SV_TOOL_NET}));
  t[SV_CONFIG_EDIT] = Virtual(0);
  t[SV_EDIT_ORIGIN] = Virtual(Uses({SV_EDIT_FOCUS, SV_NVIEWS, SV_ZOOMFACTOR, SV_CONFIG_ALL}));
  t[SV_NAV_REDUCTION] = Virtual(Uses({SV_NVIEWS, SV_ZOOMFACTOR, SV_CONFIG_ALL}));
  t[SV_NAV_FRAME] = Virtual(Uses({SV_EDIT_FOCUS}));
  t[SV_MENUBAR_CHECKMARKS] =
      Virtual(Uses({SV_SOUND_OPTION, SV_SCROLL_OPTION, SV_ECHO_OPTION, SV_HISTORY_OPTION, SV_STATUS_OPTION,
                    SV_TINYCURS_OPTION, SV_PHASE, SV_ZOOM_IX, SV_STENCIL_ENABLED, SV_TOOL_SHOW, SV_DOC_CHANGED,
                    SV_DOC_OPEN, SV_LANGUAGE, SV_MENUBAR_CONFIG}));
  t[SV_MENUBAR_TOPLEVEL] = Virtual(Uses({SV_DOC_OPEN, SV_LANGUAGE}));
  return t;
}

// One ascending pass settles everything only while each variable depends on
// variables below it.
constexpr bool Uses_Only_Lower(const a_sv_table& t) {
  for (size_t i = 0; i < t.size(); ++i)
    if ((t[i].uses >> i) != 0) return false;
  return true;
}
// The checks of the table run while compiling where the compiler can build
// the table then: clang before 16 cannot assign its variants in a constant
// expression (the GCC builds check it).
#if !defined(__clang__) || __clang_major__ >= 16
#define VELMOR_SV_TABLE_AT_COMPILE_TIME 1
#endif
#ifdef VELMOR_SV_TABLE_AT_COMPILE_TIME
static_assert(Uses_Only_Lower(SV_Table()));
#endif

// Every entry is whole: a virtual variable has no value, a toggle shows
// only a Boolean that has a change procedure, a derived variable has none of
// its own (its recalculation sets it), the inert entry is left as cleared.
constexpr bool Entries_Whole(const a_sv_table& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    const a_statevar_rec& r = t[i];
    if ((r.sv_type == VIRTUAL_SVT) != std::holds_alternative<a_sv_virtual>(r.slot)) return false;
    if (r.linkage == TOGGLE_LINK && (r.sv_type != BOOL_SVT || !r.has_delta)) return false;
    if ((r.sv_type == VIRTUAL_SVT || r.linkage == DERIVED_LINK) && r.has_delta) return false;
  }
  const a_statevar_rec& inert = t[SV_CUTLINES_OPTION];
  return std::holds_alternative<a_sv_inert>(inert.slot) && inert.uses == 0 && inert.linkage == NO_LINK &&
         !inert.has_delta;
}
#ifdef VELMOR_SV_TABLE_AT_COMPILE_TIME
static_assert(Entries_Whole(SV_Table()));
#endif

// No entry lists the inert one.
constexpr bool Nobody_Uses(const a_sv_table& t, a_statevar svx) {
  for (const a_statevar_rec& r : t)
    if ((r.uses & SV_Bit(svx)) != 0) return false;
  return true;
}
#ifdef VELMOR_SV_TABLE_AT_COMPILE_TIME
static_assert(Nobody_Uses(SV_Table(), SV_CUTLINES_OPTION));
constinit a_sv_table sv = SV_Table();
#else
a_sv_table sv = SV_Table();
#endif
// Grows with every entry marked changed; g_settled is its value when a whole
// pass of SV_Finish marked none, after which another pass has nothing to do
// until an entry is marked (the idle loop calls SV_Finish on every pass).
uint64 g_marks = 1;
uint64 g_settled = 0;

// The procedures installed, by variable (none: a monostate and no name).
std::array<a_sv_proc_row, NSTATEVARS> procs{};

// --- The procedures ----------------------------------------------------------------------

// Whether proc is the kind of procedure entry r takes (none for a variable
// without a procedure).
bool Proc_Fits(const a_statevar_rec& r, const a_sv_proc& proc) {
  if (r.sv_type == VIRTUAL_SVT) return std::holds_alternative<a_sv_virtual_proc>(proc);
  if (r.linkage == DERIVED_LINK) return std::holds_alternative<a_sv_recalc>(proc);
  return std::visit(
      [&](const auto& slot) {
        using S = std::decay_t<decltype(slot)>;
        if constexpr (std::is_same_v<S, a_sv_inert> || std::is_same_v<S, a_sv_virtual>) {
          return false;
        } else {
          return r.has_delta && std::holds_alternative<a_sv_delta<typename S::value_type>>(proc);
        }
      },
      r.slot);
}

bool Wants_Proc(const a_statevar_rec& r) {
  return r.sv_type == VIRTUAL_SVT || r.linkage == DERIVED_LINK || r.has_delta;
}

// --- Setting --------------------------------------------------------------------------

void Observe(const char* proc, int32 arg) { SV_Observe(proc, arg); }

a_statevar_rec* Entry_Of(a_statevar svx) {
  if (svx < 0 || svx >= NSTATEVARS) {
    QUIT();
    return nullptr;
  }
  return &sv[size_t(svx)];
}

template <typename T>
bool Same(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, Point>)
    return a.h == b.h && a.v == b.v;
  else
    return a == b;
}

template <typename T>
int32 Observed_Arg(const T& old) {
  if constexpr (std::is_same_v<T, Point>)
    return int32(uint32(uint16(old.h)) << 16 | uint16(old.v));
  else
    return int32(old);
}

// Compare, store, mark, then the change procedure with the old value. TRUE
// when the value changed.
template <typename T>
bool Store(a_statevar_rec& r, const a_sv_value<T>& value, T new_value) {
  const T old = value.place.Get();
  if (Same(old, new_value)) return false;
  value.place.Put(new_value);
  r.changed = true;
  ++g_marks;
  const a_sv_proc_row& p = procs[size_t(&r - sv.data())];
  if (const auto* delta = std::get_if<a_sv_delta<T>>(&p.proc)) {
    Observe(p.name, Observed_Arg(old));
    (*delta)(old);
  }
  return true;
}

// Sets the entry's value of exactly type T (another type is an internal
// error); the entry when its value changed, else NIL.
template <typename T>
a_statevar_rec* Set_Typed(a_statevar svx, T new_value) {
  a_statevar_rec* r = Entry_Of(svx);
  if (r == nullptr) return nullptr;
  const auto* value = std::get_if<a_sv_value<T>>(&r->slot);
  if (value == nullptr) {
    QUIT();
    return nullptr;
  }
  return Store(*r, *value, new_value) ? r : nullptr;
}

template <typename S>
struct a_sv_enum_slot : std::false_type {};
template <typename T>
struct a_sv_enum_slot<a_sv_value<T>> : std::bool_constant<std::is_enum_v<T>> {};

}  // namespace

void SV_Observe(const char* proc, int32 arg) {
  if (g_sv_observer != nullptr) g_sv_observer(proc, arg);
}

void SV_Init() {
  sv = SV_Table();
  ++g_marks;
}

bool8 SV_Procs_Complete(std::span<const a_sv_proc_row> rows) {
  std::array<bool, NSTATEVARS> named{};
  for (const a_sv_proc_row& row : rows) {
    if (row.svx < 0 || row.svx >= NSTATEVARS || named[size_t(row.svx)] || row.name == nullptr) return false;
    if (!Proc_Fits(sv[size_t(row.svx)], row.proc)) return false;
    named[size_t(row.svx)] = true;
  }
  for (a_statevar i = 0; i < NSTATEVARS; ++i)
    if (Wants_Proc(sv[size_t(i)]) != named[size_t(i)]) return false;
  return true;
}

bool8 SV_Install_Procs(std::span<const a_sv_proc_row> rows) {
  if (!SV_Procs_Complete(rows)) return false;
  procs = {};
  for (const a_sv_proc_row& row : rows) procs[size_t(row.svx)] = row;
  return true;
}

void SV_Uninstall_Procs() { procs = {}; }

void SV_Set_Bool(a_statevar svx, bool8 value) {
  const a_statevar_rec* r = Set_Typed<bool8>(svx, value);
  if (r != nullptr && r->linkage == TOGGLE_LINK) {
    Observe("Toggle_Paint", r->togglex);
    g_notices.toggle_paint(r->togglex);
  }
}

void SV_Set_Enum(a_statevar svx, uint8 value) {
  a_statevar_rec* r = Entry_Of(svx);
  if (r == nullptr) return;
  const bool is_enum = std::visit(
      [&](const auto& slot) {
        using S = std::decay_t<decltype(slot)>;
        if constexpr (a_sv_enum_slot<S>::value) {
          Store(*r, slot, typename S::value_type(value));
          return true;
        } else {
          return false;
        }
      },
      r->slot);
  if (!is_enum) QUIT();
}

void SV_Set_Int(a_statevar svx, int16 value) { Set_Typed<int16>(svx, value); }

void SV_Set_Point(a_statevar svx, const Point& value) { Set_Typed<Point>(svx, value); }

void SV_Set_Virtual(a_statevar svx) {
  a_statevar_rec* r = Entry_Of(svx);
  if (r == nullptr) return;
  if (r->sv_type != VIRTUAL_SVT) {
    QUIT();
    return;
  }
  r->changed = true;
  ++g_marks;
}

bool8 SV_Is_Changed(a_statevar svx) {
  const a_statevar_rec* r = Entry_Of(svx);
  return r != nullptr && r->changed;
}

// --- Settling ------------------------------------------------------------------------

void SV_Finish() {
  const uint64 marks = g_marks;
  if (marks == g_settled) return;
  a_statevar_set changed_now = 0;
  for (a_statevar i = 0; i < NSTATEVARS; ++i) {
    a_statevar_rec& r = sv[size_t(i)];
    const a_sv_proc_row& p = procs[size_t(i)];
    if (r.sv_type == VIRTUAL_SVT) {
      if (r.changed || (r.uses & changed_now) != 0) {
        if (const auto* proc = std::get_if<a_sv_virtual_proc>(&p.proc)) {
          Observe(p.name, 0);
          (*proc)();
        }
        r.changed = false;
        changed_now |= SV_Bit(i);
      }
    } else if (r.linkage == DERIVED_LINK) {
      if ((r.uses & changed_now) != 0) {
        if (const auto* recalc = std::get_if<a_sv_recalc>(&p.proc)) {
          Observe(p.name, 0);
          if ((*recalc)()) changed_now |= SV_Bit(i);
        }
      }
    } else if (r.changed) {
      r.changed = false;
      changed_now |= SV_Bit(i);
    }
  }
  if (g_marks == marks) g_settled = marks;
}
