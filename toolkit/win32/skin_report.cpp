/*
 * Shows a table of rows and columns through a virtual, owner-drawn list view. The list view holds
 * only a row count, and every cell's text and badges live in rows_. Each row's cells are created
 * only when they are first written. Writes to cells note a range of rows and post kRedrawRows to
 * the host, and one redraw of the visible part of that range follows when the message loop reaches
 * it. The header is subclassed so that it is painted here, and large row or cell vectors are freed
 * on a separate thread. Header drags cannot make a column narrower than its minWidth.
 */
#include "toolkit/win32/skin_report.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

#include "toolkit/win32/theme.h"

namespace skinkit {

namespace {
// Left inset of cell and header text in pixels; the text's right edge is inset a fixed 4.
constexpr int kCellPadding = 8;
constexpr size_t kMostDrawnChars = 1024;  // a cell shows one line; longer texts end in "..."
}  // namespace

// Header subclass procedure, installed under id 2 with the owning SkinReport as reference data. It
// swallows background erasing so the buffered PaintHeader alone draws the header.
LRESULT CALLBACK HeaderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* report = reinterpret_cast<SkinReport*>(data);
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      report->PaintHeader(hwnd);
      return 0;
    // On its final message the header removes its own subclass and clears header_, so
    // OnInnerMessage stops comparing notifications against a dead handle.
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, HeaderProc, 2);
      report->header_ = nullptr;
      break;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

void SkinReport::OnCreated() {
  // LVS_OWNERDATA keeps no items in the list view, only a count, and LVS_OWNERDRAWFIXED routes
  // every row to WM_DRAWITEM and its height to WM_MEASUREITEM, both handled in OnMessage.
  MakeInner(WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  Native(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  Native(LVM_SETBKCOLOR, 0, theme::kPanelBack);
  Native(WM_SETFONT, reinterpret_cast<WPARAM>(theme::Font(L"", theme::kTextHeight)), FALSE);
  // The header must be fetched after the list view exists; if there is none, it keeps the system
  // drawing.
  header_ = reinterpret_cast<HWND>(Native(LVM_GETHEADER, 0, 0));
  if (header_) SetWindowSubclass(header_, HeaderProc, 2, reinterpret_cast<DWORD_PTR>(this));
}

void SkinReport::Layout() {
  if (!inner) return;
  RECT r;
  GetClientRect(host, &r);
  // The one-pixel inset on each side leaves the frame that Paint draws around the list view
  // visible; sizes are clamped at 0 for tiny hosts.
  MoveWindow(inner, 1, 1, std::max(0, static_cast<int>(r.right) - 2), std::max(0, static_cast<int>(r.bottom) - 2),
             TRUE);
}

void SkinReport::Paint(HDC dc, const RECT& client) {
  theme::Fill(dc, client, theme::kPanelBack);
  theme::Frame(dc, client, theme::kFieldBorder);
}

void SkinReport::SetRowHeight(int height) {
  // Zero, negative or unchanged heights do nothing, so repeated InsertRows calls with the same
  // height skip the resize below.
  if (height <= 0 || height == rowHeight_) return;
  rowHeight_ = height;
  // The list view asks its owner for the row height again when its font is set
  // (Wine) or when its size changes (Windows).
  Native(WM_SETFONT, reinterpret_cast<WPARAM>(theme::Font(L"", theme::kTextHeight)), FALSE);
  RECT r;
  GetWindowRect(inner, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  // Growing by one pixel and shrinking back leaves the size as it was (for example 300 to 301 to
  // 300) yet counts as two size changes.
  SetWindowPos(inner, nullptr, 0, 0, w, h + 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(inner, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// One row at most is selected and one focused: only those two are cleared.
// Clearing every row at once (-1) costs Wine a notification per row, 12 s for
// 50,000 rows.
void SkinReport::ClearSelection() {
  LVITEMW none = {};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  for (int which : {LVNI_SELECTED, LVNI_FOCUSED}) {
    // LVM_GETNEXTITEM from -1 returns the first matching row or -1, so the state is cleared only
    // when such a row exists.
    LRESULT row = Native(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), which);
    if (row >= 0) Native(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&none));
  }
}

void SkinReport::SyncCount() {
  // Selection is cleared before the count changes, because row indexes held by the list view may
  // no longer point at the same rows.
  ClearSelection();
  // LVSICF_NOSCROLL keeps the scroll position when the count changes.
  Native(LVM_SETITEMCOUNT, RowCount(), LVSICF_NOSCROLL);
  InvalidateRect(inner, nullptr, FALSE);
}

// Returns null for any row or column out of range. Otherwise it grows the row to reach the column,
// so a row with no cells asked for column 3 gets 4 empty cells.
SkinReport::Cell* SkinReport::CellAt(int row, int column) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return nullptr;
  Row& r = rows_[row];
  if (static_cast<int>(r.size()) <= column) r.resize(column + 1);
  return &r[column];
}

// A workbench fills hundreds of thousands of cells in a row: the rows are
// noted and those in view redrawn once, when the loop runs again.
void SkinReport::RedrawRow(int row) {
  // INT_MAX above -1 marks that nothing is pending, so only the first noted row since the last
  // redraw posts kRedrawRows. Noting rows 5, 2 and 9 posts once and leaves the range 2 to 9.
  if (redrawFrom_ > redrawTo_) PostMessageW(host, kRedrawRows, 0, 0);
  redrawFrom_ = std::min(redrawFrom_, row);
  redrawTo_ = std::max(redrawTo_, row);
}

void SkinReport::RedrawNotedRows() {
  const int top = static_cast<int>(Native(LVM_GETTOPINDEX, 0, 0));
  const int last = top + static_cast<int>(Native(LVM_GETCOUNTPERPAGE, 0, 0));
  // The noted range is cut to the rows on the page from the top index; rows outside it are drawn
  // from rows_ anyway when scrolled into view.
  const int from = std::max(redrawFrom_, top), to = std::min(redrawTo_, last);
  // The range is reset before redrawing so that a RedrawRow made afterwards posts a fresh message.
  redrawFrom_ = INT_MAX;
  redrawTo_ = -1;
  if (from <= to) Native(LVM_REDRAWITEMS, from, to);
}

void SkinReport::InsertColumn(int index, const std::wstring& title, int width, int minWidth,
                              const std::wstring& face, const std::wstring& headerFace) {
  // Any index outside 0..ColumnCount appends the column.
  if (index < 0 || index > ColumnCount()) index = ColumnCount();
  LVCOLUMNW lvc = {};
  lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  lvc.pszText = const_cast<wchar_t*>(title.c_str());
  // The starting width is at least minWidth.
  lvc.cx = std::max(width, minWidth);
  lvc.iSubItem = index;
  Native(LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&lvc));
  Column c;
  c.title = title;
  c.minWidth = minWidth;
  c.face = face;
  c.headerFace = headerFace;
  columns_.insert(columns_.begin() + index, c);
  for (Row& r : rows_) {
    // Only rows that already hold a cell at or past index get an empty cell inserted, so their
    // cells move right with their columns. Shorter rows need nothing because cells are created
    // lazily.
    if (static_cast<int>(r.size()) > index) r.insert(r.begin() + index, Cell());
  }
  InvalidateRect(inner, nullptr, FALSE);
}

// Freeing 500,000 rows' cells takes a tenth of a second that a keystroke
// would wait for: they go on a thread of their own.
DWORD WINAPI SkinReport::FreeRows(LPVOID rows) {
  // Takes ownership of the heap vector made in FreeElsewhere and destroys it with all its cells.
  delete static_cast<std::vector<Row>*>(rows);
  return 0;
}

void SkinReport::FreeElsewhere(std::vector<Row>&& rows) {
  if (rows.empty()) return;
  auto* gone = new std::vector<Row>(std::move(rows));
  // The handle is closed at once because nothing waits on the thread. If the thread cannot start,
  // the rows are freed here on the caller's thread instead.
  if (HANDLE thread = CreateThread(nullptr, 0, FreeRows, gone, 0, nullptr)) {
    CloseHandle(thread);
  } else {
    delete gone;
  }
}

void SkinReport::DeleteColumn(int index) {
  // -1 removes every column from the last down, keeping list view columns and columns_ in step.
  if (index == -1) {
    while (ColumnCount() > 0) {
      Native(LVM_DELETECOLUMN, ColumnCount() - 1, 0);
      columns_.pop_back();
    }
    // Row count is kept: rows_ becomes that many empty rows, and the old cells are freed on a
    // separate thread.
    std::vector<Row> emptied(rows_.size());
    rows_.swap(emptied);
    FreeElsewhere(std::move(emptied));
    InvalidateRect(inner, nullptr, FALSE);
    return;
  }
  if (index < 0 || index >= ColumnCount()) return;
  Native(LVM_DELETECOLUMN, index, 0);
  columns_.erase(columns_.begin() + index);
  for (Row& r : rows_) {
    if (static_cast<int>(r.size()) > index) r.erase(r.begin() + index);
  }
  InvalidateRect(inner, nullptr, FALSE);
}

void SkinReport::SetColumnWidth(int index, int width) {
  if (index < 0 || index >= ColumnCount()) return;
  // Negative widths become 0. minWidth is not applied here; OnInnerMessage applies it only to
  // header drags.
  Native(LVM_SETCOLUMNWIDTH, index, std::max(width, 0));
}

void SkinReport::InsertRows(int at, int count, int rowHeight) {
  if (count <= 0) return;
  if (at < 0 || at > RowCount()) at = RowCount();
  // The height is set before the count grows, so the list view measures with the new height.
  SetRowHeight(rowHeight);
  rows_.insert(rows_.begin() + at, count, Row());
  SyncCount();
}

void SkinReport::DeleteRows(int index) {
  if (index == -1) {
    // The moved-from vector is reset explicitly so rows_ is known to be empty before SyncCount.
    FreeElsewhere(std::move(rows_));
    rows_ = {};
  } else if (index >= 0 && index < RowCount()) {
    rows_.erase(rows_.begin() + index);
  } else {
    return;
  }
  SyncCount();
}

void SkinReport::SetCellText(int row, int column, const std::wstring& text) {
  Cell* c = CellAt(row, column);
  if (!c) return;
  c->text = text;
  RedrawRow(row);
}

void SkinReport::InsertElement(int column, int index, int kind) {
  // Column -1 inserts an element of this kind into every column; an out-of-range index appends the
  // element.
  for (int i = 0; i < ColumnCount(); ++i) {
    if (column != -1 && i != column) continue;
    std::vector<Element>& list = columns_[i].elements;
    int at = index < 0 || index > static_cast<int>(list.size()) ? static_cast<int>(list.size()) : index;
    Element e;
    e.kind = kind;
    list.insert(list.begin() + at, e);
  }
}

void SkinReport::SetBadgeBox(int column, int element, const RECT& box, const LabelSkin& skin,
                             const std::wstring& face) {
  if (column < 0 || column >= ColumnCount()) return;
  std::vector<Element>& list = columns_[column].elements;
  // Asking for an element past the end grows the list with button-kind elements up to it; element
  // -1 updates every existing element.
  if (element >= static_cast<int>(list.size())) {
    Element e;
    e.kind = SKIN_ELEMENT_BUTTON;
    list.resize(element + 1, e);
  }
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    if (element != -1 && i != element) continue;
    list[i].box = box;
    list[i].skin = skin;
    list[i].face = face;
  }
  InvalidateRect(inner, nullptr, FALSE);
}

void SkinReport::SetBadge(int row, int column, int element, const std::wstring& text, uint32_t colour) {
  Cell* c = CellAt(row, column);
  if (!c) return;
  // A negative element is treated as the first; the cell's badge list grows to reach the element.
  if (element < 0) element = 0;
  if (static_cast<int>(c->badges.size()) <= element) c->badges.resize(element + 1);
  c->badges[element] = ElementData{text, colour};
  RedrawRow(row);
}

bool SkinReport::Set(int number, intptr_t value) {
  if (number == SKIN_PROP_CURRENT) {
    int row = static_cast<int>(value);
    ClearSelection();
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Out-of-range rows, such as -1, leave no row selected, and the property is still reported as
    // handled.
    if (row >= 0 && row < RowCount()) {
      state.state = LVIS_SELECTED | LVIS_FOCUSED;
      Native(LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
      Native(LVM_ENSUREVISIBLE, row, FALSE);
    }
    return true;
  }
  return Control::Set(number, value);
}

bool SkinReport::Get(int number, intptr_t* value) {
  if (number == SKIN_PROP_CURRENT) {
    *value = Native(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    return true;
  }
  return Control::Get(number, value);
}

void SkinReport::DrawRow(const DRAWITEMSTRUCT& dis) {
  HDC dc = dis.hDC;
  const RECT& row = dis.rcItem;
  int index = static_cast<int>(dis.itemID);
  bool selected = (dis.itemState & ODS_SELECTED) != 0;
  COLORREF back = selected ? theme::kSelectedRow : theme::kPanelBack;
  RECT line = row;
  // The row background and its one-pixel bottom line are drawn even for indexes outside rows_.
  theme::Fill(dc, row, back);
  line.top = line.bottom - 1;
  theme::Fill(dc, line, theme::kRowLine);
  if (index < 0 || index >= RowCount()) return;
  const Row& cells = rows_[index];
  int x = row.left;
  for (int col = 0; col < ColumnCount(); ++col) {
    // Cell edges come from adding up the list view's current column widths, so a dragged header
    // moves the cells too.
    int width = static_cast<int>(Native(LVM_GETCOLUMNWIDTH, col, 0));
    RECT cell = {x, row.top, x + width, row.bottom - 1};
    x += width;
    // Columns past the end of a lazily grown row have no cell and stay blank.
    if (col >= static_cast<int>(cells.size())) continue;
    const Cell& c = cells[col];
    int saved = SaveDC(dc);
    // Clipping per cell stops text and badges from drawing over the next column; SaveDC/RestoreDC
    // undo it per cell.
    IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
    RECT text = cell;
    text.left += kCellPadding;
    text.right -= 4;
    theme::Text(dc, c.text.size() > kMostDrawnChars ? c.text.substr(0, kMostDrawnChars) : c.text, text,
                theme::Font(columns_[col].face, theme::kTextHeight), theme::kText,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_EXPANDTABS);
    const std::vector<Element>& elements = columns_[col].elements;
    // Badges are drawn only for indexes present in both the cell and its column, at positions
    // relative to the cell's top-left corner.
    for (size_t e = 0; e < c.badges.size() && e < elements.size(); ++e) {
      DrawElement(dc, elements[e], c.badges[e], cell.left, cell.top, back);
    }
    RestoreDC(dc, saved);
  }
}

void SkinReport::PaintHeader(HWND header) {
  // Drawing into a buffer avoids flicker, which matters because HeaderProc suppresses background
  // erasing.
  theme::BufferedPaint paint(header);
  HDC dc = paint.dc();
  RECT all = paint.client();
  theme::Fill(dc, all, theme::kHeaderBack);
  RECT bottom = all;
  bottom.top = bottom.bottom - 1;
  theme::Fill(dc, bottom, theme::kHeaderLine);
  int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  // Only items present both in the header and in columns_ are drawn.
  for (int i = 0; i < count && i < ColumnCount(); ++i) {
    RECT item;
    if (!SendMessageW(header, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item))) continue;
    RECT text = item;
    text.left += kCellPadding;
    text.bottom -= 1;
    theme::Text(dc, columns_[i].title, text, theme::Font(columns_[i].headerFace, 13, true), theme::kMutedText,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // Each column ends in a vertical separator inset 7 pixels from the header's top and bottom.
    RECT separator = {item.right - 1, item.top + 7, item.right, item.bottom - 7};
    theme::Fill(dc, separator, theme::kHeaderLine);
  }
}

LRESULT SkinReport::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // Posted by RedrawRow.
    case kRedrawRows:
      RedrawNotedRows();
      return 0;
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (mis->CtlType != ODT_LISTVIEW) break;
      // Every row gets rowHeight_ (38 until SetRowHeight changes it).
      mis->itemHeight = rowHeight_;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (dis->CtlType != ODT_LISTVIEW) break;
      DrawRow(*dis);
      return TRUE;
    }
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lp);
      if (nm->hwndFrom != inner) break;
      if (nm->code == NM_CLICK || nm->code == NM_DBLCLK) {
        LVHITTESTINFO hit = {};
        hit.pt = reinterpret_cast<NMITEMACTIVATE*>(lp)->ptAction;
        // The subitem hit test supplies the clicked column; clicks below the last row do nothing
        // and raise no event.
        Native(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iItem >= 0 && hit.iItem < RowCount()) {
          Set(SKIN_PROP_CURRENT, hit.iItem);
          Raise(SKIN_EVENT_ROW_CLICKED, hit.iSubItem);
        }
        return 0;
      }
      break;
    }
  }
  return Control::OnMessage(msg, wp, lp);
}

bool SkinReport::OnInnerMessage(UINT msg, WPARAM, LPARAM lp, LRESULT*) {
  if (msg == WM_NOTIFY && header_ && reinterpret_cast<NMHDR*>(lp)->hwndFrom == header_) {
    auto* nm = reinterpret_cast<NMHEADERW*>(lp);
    // A column dragged narrower than its least width stops there.
    if ((nm->hdr.code == HDN_ITEMCHANGINGW || nm->hdr.code == HDN_ITEMCHANGINGA) && nm->pitem &&
        (nm->pitem->mask & HDI_WIDTH) && nm->iItem >= 0 && nm->iItem < ColumnCount()) {
      // Returning false below lets the header go on with the raised width.
      nm->pitem->cxy = std::max(nm->pitem->cxy, columns_[nm->iItem].minWidth);
    }
  }
  return false;
}

}  // namespace skinkit
