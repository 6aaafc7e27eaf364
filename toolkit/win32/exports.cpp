// SkinKit.dll's one external interface: every function of SKINKIT_EXPORTS,
// cdecl and undecorated. Each one finds its control by handle and hands over
// to the control's class; a handle of the wrong kind or a stale one does
// nothing and reads as 0.
#include <windows.h>
#include <commctrl.h>

#include "toolkit/skinkit.h"
#include "toolkit/win32/control.h"
#include "toolkit/win32/png_image.h"
#include "toolkit/win32/skin_button.h"
#include "toolkit/win32/skin_edit.h"
#include "toolkit/win32/skin_label.h"
#include "toolkit/win32/skin_list.h"
#include "toolkit/win32/skin_menu.h"
#include "toolkit/win32/skin_picture.h"
#include "toolkit/win32/skin_report.h"
#include "toolkit/win32/skin_rich_edit.h"
#include "toolkit/win32/skin_tabs.h"
#include "toolkit/win32/skin_window.h"
#include "toolkit/win32/text.h"

using namespace skinkit;

extern "C" {
// Inside extern "C" the exports keep undecorated names, and each definition below must have the
// return type and parameters that SKINKIT_EXPORTS gives it.
#define SKINKIT_DECLARE_EXPORT(ret, name, params) __declspec(dllexport) ret SKINKIT_CALL name params;
SKINKIT_EXPORTS(SKINKIT_DECLARE_EXPORT)
#undef SKINKIT_DECLARE_EXPORT
}

namespace {

// Finds a control by handle and casts it only when its kind matches the one asked for. A stale
// handle or a control of another kind yields null, so each export below then does nothing and each
// reader returns 0. The kind check is what makes the static_cast sound, so callers must pass the
// Kind that belongs to T.
template <class T>
T* As(SkinHandle handle, Kind kind) {
  Control* c = Find(handle);
  return c && c->kind == kind ? static_cast<T*>(c) : nullptr;
}

// Every CreateControl_ export runs through here. It starts the toolkit on first use, so a control
// can be made without SkinKit_Startup having been called, and returns the new handle or 0 on
// failure.
template <class T>
SkinHandle Make(SkinHandle parent, int page, int x, int y, int w, int h) {
  if (!Started() && !Startup()) return 0;
  T* c = new T;
  if (!c->Create(CreateArgs{parent, page, x, y, w, h})) {
    // A host that was made is destroyed with its object; otherwise free it here.
    if (c->host) DestroyWindow(c->host);
    else delete c;
    return 0;
  }
  // Handles count from 1, so 0 can only mean that creation failed.
  return c->handle;
}

// Turns the workbench's position and size into corner coordinates: x 10, y 20, w 30, h 40 gives
// {10, 20, 40, 60}.
RECT Box(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

}  // namespace

namespace skinkit {

// Set only after every step of Startup has succeeded, so after a failed rich-edit load it stays
// false and the next call tries again.
bool started = false;

bool Started() { return started; }

bool Startup() {
  if (started) return true;
  // A module already set by DllMain or SkinKit_Startup is kept. Otherwise the module is found from
  // the address of this function, without adding a reference, so there is nothing to release
  // later.
  if (!Module()) {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&Startup), &self);
    SetModule(self);
  }
  // Registers the list-view and standard common control classes before any native inner window of
  // those classes is made.
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  // Without the rich-edit library the whole startup fails, unlike imaging below.
  if (!LoadRichEdit()) return false;
  StartImaging();  // pictures are optional: without WIC they just do not show
  started = true;
  return true;
}

}  // namespace skinkit

// Records the DLL's own instance as the module as soon as it loads; thread attach and detach
// notifications are turned off since nothing here uses them.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    SetModule(instance);
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

// A non-null module from the caller replaces the one DllMain recorded. Returns 1 when the toolkit
// is started and 0 otherwise.
int SKINKIT_CALL SkinKit_Startup(void* module) {
  if (module) SetModule(static_cast<HINSTANCE>(module));
  return Startup() ? 1 : 0;
}

void SKINKIT_CALL SkinKit_SetEventHandler(SkinEventProc handler) { SetEventHandler(handler); }

SkinHandle SKINKIT_CALL CreateControl_SkinWindow(SkinHandle parent, int page, int x, int y, int w, int h) {
  return Make<SkinWindow>(parent, page, x, y, w, h);
}
SkinHandle SKINKIT_CALL CreateControl_SkinTabs(SkinHandle parent, int page, int x, int y, int w, int h) {
  return Make<SkinTabs>(parent, page, x, y, w, h);
}
SkinHandle SKINKIT_CALL CreateControl_SkinPicture(SkinHandle parent, int page, int x, int y, int w, int h) {
  return Make<SkinPicture>(parent, page, x, y, w, h);
}
SkinHandle SKINKIT_CALL CreateControl_SkinLabel(SkinHandle parent, int page, int x, int y, int w, int h) {
  return Make<SkinLabel>(parent, page, x, y, w, h);
}
SkinHandle SKINKIT_CALL CreateControl_SkinButton(SkinHandle parent, int page, int x, int y, int w, int h) {
  return Make<SkinButton>(parent, page, x, y, w, h);
}
SkinHandle SKINKIT_CALL CreateControl_SkinEdit(SkinHandle parent, int page, int x, int y, int w, int h) {
  return Make<SkinEdit>(parent, page, x, y, w, h);
}
SkinHandle SKINKIT_CALL CreateControl_SkinList(SkinHandle parent, int page, int x, int y, int w, int h) {
  return Make<SkinList>(parent, page, x, y, w, h);
}
SkinHandle SKINKIT_CALL CreateControl_SkinReport(SkinHandle parent, int page, int x, int y, int w, int h) {
  return Make<SkinReport>(parent, page, x, y, w, h);
}
SkinHandle SKINKIT_CALL CreateControl_SkinRichEdit(SkinHandle parent, int page, int x, int y, int w, int h) {
  return Make<SkinRichEdit>(parent, page, x, y, w, h);
}

// Moves the host within its container and repaints it, then tells the parent so it can lay out its
// children again; works for every kind.
void SKINKIT_CALL Control_SetRect(SkinHandle c, int x, int y, int w, int h) {
  Control* control = Find(c);
  if (!control) return;
  MoveWindow(control->host, x, y, w, h, TRUE);
  if (control->parent) control->parent->ChildrenChanged();
}

// Reports the host's place relative to its container by mapping its screen rectangle into the
// container's client coordinates. A top-level host has no container and keeps screen coordinates,
// and an unknown handle reports zeros. Each out pointer may be null. Example: a host at screen
// (110,220)-(210,260) in a container whose client origin is at screen (100,200) gives x 10, y 20,
// w 100, h 40.
void SKINKIT_CALL Control_GetRect(SkinHandle c, int* x, int* y, int* w, int* h) {
  RECT r = {0, 0, 0, 0};
  if (Control* control = Find(c)) {
    GetWindowRect(control->host, &r);
    if (HWND container = GetParent(control->host)) MapWindowPoints(nullptr, container, reinterpret_cast<POINT*>(&r), 2);
  }
  if (x) *x = r.left;
  if (y) *y = r.top;
  if (w) *w = r.right - r.left;
  if (h) *h = r.bottom - r.top;
}

// Only SKIN_MSG_SET and SKIN_MSG_GET are handled. A set returns 0 whether or not the kind knows
// the property. A get returns 0 both for a value of 0 and for an unknown property, so the caller
// cannot tell the two apart.
intptr_t SKINKIT_CALL Control_SendMessage(SkinHandle c, int message, int number, intptr_t value) {
  Control* control = Find(c);
  if (!control) return 0;
  if (message == SKIN_MSG_SET) {
    control->Set(number, value);
    return 0;
  }
  if (message == SKIN_MSG_GET) {
    intptr_t out = 0;
    return control->Get(number, &out) ? out : 0;
  }
  return 0;
}

// Returns 0 for a window that no control owns.
SkinHandle SKINKIT_CALL Control_FromWindow(void* hwnd) {
  Control* c = FromWindow(static_cast<HWND>(hwnd));
  return c ? c->handle : 0;
}

// Focuses the inner window where there is one, else the host.
void SKINKIT_CALL Control_SetFocus(SkinHandle c) {
  if (Control* control = Find(c)) SetFocus(control->FocusWindow());
}

// A child host is simply destroyed; only a top-level host takes the hidden-destroy path below.
void SKINKIT_CALL Control_Destroy(SkinHandle c) {
  Control* control = Find(c);
  if (!control) return;
  HWND host = control->host;
  if (GetParent(host)) {
    DestroyWindow(host);
    return;
  }
  // A visible top-level window is hidden first, and under Wine without a window
  // manager hiding waits 2 s for a WM_STATE that never comes. Destroyed as
  // already hidden it goes at once; what was beneath it is then repainted.
  RECT area;
  GetWindowRect(host, &area);
  // The visible bit is cleared in the style itself rather than through ShowWindow, so
  // DestroyWindow finds the window already hidden.
  SetWindowLongPtrW(host, GWL_STYLE, GetWindowLongPtrW(host, GWL_STYLE) & ~WS_VISIBLE);
  DestroyWindow(host);
  // The rectangle was read before destruction; invalidating it with a null window repaints
  // whatever lay beneath.
  InvalidateRect(nullptr, &area, TRUE);
}

// Wide converts the workbench's narrow text, as it does for every text argument below.
void SKINKIT_CALL Tabs_InsertPage(SkinHandle tabs, int index, const char* title) {
  if (auto* t = As<SkinTabs>(tabs, Kind::Tabs)) t->InsertPage(index, Wide(title));
}

void SKINKIT_CALL Picture_SetImage(SkinHandle picture, const void* png, int length) {
  if (auto* p = As<SkinPicture>(picture, Kind::Picture)) p->SetImage(png, length);
}

void SKINKIT_CALL List_DeleteItems(SkinHandle list, int index) {
  if (auto* l = As<SkinList>(list, Kind::List)) l->DeleteItems(index);
}

void SKINKIT_CALL List_InsertItems(SkinHandle list, int at, int count, int rowHeight, uint32_t colour) {
  if (auto* l = As<SkinList>(list, Kind::List)) l->InsertItems(at, count, rowHeight, colour);
}

void SKINKIT_CALL List_SetItemTitle(SkinHandle list, int row, const char* title) {
  if (auto* l = As<SkinList>(list, Kind::List)) l->SetTitle(row, Wide(title));
}

void SKINKIT_CALL List_SetItemIcon(SkinHandle list, int row, const void* png, int length) {
  if (auto* l = As<SkinList>(list, Kind::List)) l->SetIcon(row, png, length);
}

// Only text and button elements are accepted. The handle then goes to List or Report, whichever it
// is; a control has one kind, so at most one of the two casts succeeds.
void SKINKIT_CALL Control_InsertElement(SkinHandle c, int where, int index, int kind) {
  if (kind != SKIN_ELEMENT_TEXT && kind != SKIN_ELEMENT_BUTTON) return;
  if (auto* l = As<SkinList>(c, Kind::List)) l->InsertElement(where, index, kind);
  if (auto* r = As<SkinReport>(c, Kind::Report)) r->InsertElement(where, index, kind);
}

// Only lists take text element attributes; a report handle does nothing here.
void SKINKIT_CALL Control_SetTextElementAttributes(SkinHandle c, int row, int element, int x, int y, int w, int h,
                                                   const char* face) {
  if (auto* l = As<SkinList>(c, Kind::List)) l->SetElementBox(row, element, Box(x, y, w, h), Wide(face));
}

void SKINKIT_CALL Control_SetTextElementData(SkinHandle c, int row, int element, const char* text, uint32_t colour) {
  if (auto* l = As<SkinList>(c, Kind::List)) l->SetElementData(row, element, Wide(text), colour);
}

// Only reports take button elements, called badges there. The skin bytes and the font record are
// decoded before the report sees them.
void SKINKIT_CALL Control_SetButtonElementAttributes(SkinHandle c, int column, int element, int x, int y, int w,
                                                     int h, const void* skin, int skinLength, const void* font) {
  if (auto* r = As<SkinReport>(c, Kind::Report)) {
    r->SetBadgeBox(column, element, Box(x, y, w, h), ReadLabelSkin(skin, skinLength), FaceOfFontRecord(font));
  }
}

void SKINKIT_CALL Control_SetButtonElementData(SkinHandle c, int row, int column, int element, const char* text,
                                               uint32_t colour) {
  if (auto* r = As<SkinReport>(c, Kind::Report)) r->SetBadge(row, column, element, Wide(text), colour);
}

// Menus are numbered by the menu module, not by control handles, and also start the toolkit on
// demand. The unnamed parameters are accepted and ignored.
int SKINKIT_CALL Menu_Create(int, int, const void* skin, const void* font, int, int opacity, SkinMenuProc callback,
                             int) {
  if (!Started() && !Startup()) return 0;
  return MenuCreate(skin, font, opacity, callback);
}

int SKINKIT_CALL Menu_InsertItem(int menu, int index, const char* title, uint32_t colour, int width, int height,
                                 int separator) {
  return MenuInsertItem(menu, index, title, colour, width, height, separator);
}

void SKINKIT_CALL Menu_SetItemDisabled(int menu, int item, int disabled) { MenuSetItemDisabled(menu, item, disabled); }

void SKINKIT_CALL Menu_PopUp(int menu, int, int x, int y) { MenuPopUp(menu, x, y); }

const char* SKINKIT_CALL Menu_GetItemTitle(int menu, int item) { return MenuItemTitle(menu, item); }

void SKINKIT_CALL Menu_Destroy(int menu) { MenuDestroy(menu); }

// These readers return 0 for a handle of the wrong kind, the same value as an empty selection or a
// caret at the start.
int SKINKIT_CALL Edit_GetSelectionLength(SkinHandle edit) {
  auto* e = As<SkinEdit>(edit, Kind::Edit);
  return e ? e->SelectionLength() : 0;
}

int SKINKIT_CALL RichEdit_GetSelectionLength(SkinHandle rich) {
  auto* r = As<SkinRichEdit>(rich, Kind::RichEdit);
  return r ? r->SelectionLength() : 0;
}

int SKINKIT_CALL RichEdit_GetCaret(SkinHandle rich) {
  auto* r = As<SkinRichEdit>(rich, Kind::RichEdit);
  return r ? r->Caret() : 0;
}

void SKINKIT_CALL RichEdit_SetCaret(SkinHandle rich, int pos) {
  if (auto* r = As<SkinRichEdit>(rich, Kind::RichEdit)) r->SetCaret(pos);
}

void SKINKIT_CALL RichEdit_SetSelectionLength(SkinHandle rich, int length) {
  if (auto* r = As<SkinRichEdit>(rich, Kind::RichEdit)) r->SetSelectionLength(length);
}

void SKINKIT_CALL RichEdit_EnsureVisible(SkinHandle rich, int pos) {
  if (auto* r = As<SkinRichEdit>(rich, Kind::RichEdit)) r->EnsureVisible(pos);
}

// Callers build the record byte by byte; Windows lays it out alike in both builds.
static_assert(sizeof(CHARFORMAT2W) == 116, "CHARFORMAT2W as the workbench builds it");

// The record arrives as raw bytes in CHARFORMAT2W layout; the static_assert above pins that layout
// at 116 bytes.
void SKINKIT_CALL RichEdit_SetSelectionFormat(SkinHandle rich, const void* charFormat2W) {
  if (auto* r = As<SkinRichEdit>(rich, Kind::RichEdit)) r->SetSelectionFormat(charFormat2W);
}

// FaceOfFontRecord reduces both font records to face names before the report sees them.
void SKINKIT_CALL Report_InsertColumn(SkinHandle report, int index, const char* title, int width, int minWidth,
                                      const void* font, const void* headerFont) {
  if (auto* r = As<SkinReport>(report, Kind::Report)) {
    r->InsertColumn(index, Wide(title), width, minWidth, FaceOfFontRecord(font), FaceOfFontRecord(headerFont));
  }
}

void SKINKIT_CALL Report_DeleteColumn(SkinHandle report, int index) {
  if (auto* r = As<SkinReport>(report, Kind::Report)) r->DeleteColumn(index);
}

void SKINKIT_CALL Report_SetColumnAttributes(SkinHandle report, int index, int width) {
  // Only a width is passed on here, not the minimum width that Report_InsertColumn takes.
  if (auto* r = As<SkinReport>(report, Kind::Report)) r->SetColumnWidth(index, width);
}

void SKINKIT_CALL Report_InsertRows(SkinHandle report, int at, int count, int rowHeight) {
  if (auto* r = As<SkinReport>(report, Kind::Report)) r->InsertRows(at, count, rowHeight);
}

void SKINKIT_CALL Report_DeleteRows(SkinHandle report, int index) {
  if (auto* r = As<SkinReport>(report, Kind::Report)) r->DeleteRows(index);
}

void SKINKIT_CALL Report_SetCellText(SkinHandle report, int row, int column, const char* text) {
  if (auto* r = As<SkinReport>(report, Kind::Report)) r->SetCellText(row, column, Wide(text));
}

// May be called from any thread. As control.h describes, the event waits for the main window and
// is raised there one posted message at a time.
void SKINKIT_CALL SkinKit_PostEvent(SkinHandle c, int event, intptr_t a, intptr_t b) { PostEvent(c, event, a, b); }

void SKINKIT_CALL RichEdit_SetHighlights(SkinHandle rich, const int* starts, const int* lengths, int count,
                                         const void* oddFormat, const void* evenFormat) {
  // Starts and lengths are parallel arrays of count entries. Entries 0, 2, 4 and so on take
  // oddFormat, and entries 1, 3 and so on take evenFormat.
  if (auto* r = As<SkinRichEdit>(rich, Kind::RichEdit)) r->SetHighlights(starts, lengths, count, oddFormat, evenFormat);
}
